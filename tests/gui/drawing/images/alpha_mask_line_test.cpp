#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

void Prepare(YAlphaMask& mask, std::int32_t width, std::int32_t height, std::uint8_t value) {
  mask.SetSize(YSize{width, height});
  mask.Fill(value);
}

// The mask gains each sample's coverage the way the bitmap drawer's Add mode does with a full blue
// over black: the blue channel of that picture is the mask, samples that meet included.
TEST(AlphaMaskLineF, AddsTheCoverageOfTheDrawersLine) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> position(-4.0, 36.0);
  for (int i = 0; i < 100; ++i) {
    YAlphaMask mask;
    Prepare(mask, 32, 24, 0);
    mask.SetClipRect(YRect{2, 1, 29, 20});
    YBitmap bitmap(YSize{32, 24});
    bitmap.Fill(0xFF000000);
    bitmap.SetClipRect(YRect{2, 1, 29, 20});
    YDrawerToYBitmap drawer(nullptr, nullptr, &bitmap);
    for (int segment = 0; segment < 3; ++segment) {
      const YPointF from{position(random), position(random)};
      const YPointF to{position(random), position(random)};
      YPointF a = from, b = to;
      mask.LineF(a, b, 255);
      drawer.LineToF(from, to, YPen{0xFF0000FF, 1, kPaintAdd});
    }
    for (std::int32_t y = 0; y < 24; ++y) {
      for (std::int32_t x = 0; x < 32; ++x) {
        ASSERT_EQ(mask.GetCoverage()[y * 32 + x], bitmap.GetPixel(x, y) & 0xFF) << i << ": " << x << "," << y;
      }
    }
  }
}

TEST(AlphaMaskLineF, ScalesByTheValueAndSaturates) {
  YAlphaMask mask;
  Prepare(mask, 6, 3, 10);
  YPointF from{0, 0.5}, to{3, 0.5};
  mask.LineF(from, to, 127);
  // Coverage 128 on row 0 and 127 on row 1, scaled by (127 + 1) / 256.
  EXPECT_EQ(mask.GetCoverage()[0], 10 + 64);
  EXPECT_EQ(mask.GetCoverage()[6], 10 + 63);
  EXPECT_EQ(mask.GetCoverage()[4], 10);

  YAlphaMask full;
  Prepare(full, 6, 3, 255);
  YPointF a{0, 0.5}, b{5, 1.5};
  full.LineF(a, b, 255);
  for (std::int32_t i = 0; i < 18; ++i) ASSERT_EQ(full.GetCoverage()[i], 255);

  YAlphaMask empty;
  YPointF c{0, 0}, d{5, 5};
  empty.LineF(c, d, 255);  // no storage: nothing happens
}

}  // namespace
