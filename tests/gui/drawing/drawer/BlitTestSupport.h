#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"
#include "tests/gui/drawing/fonts/DejaVuSans.h"
#include "tests/gui/drawing/drawer/DrawerTestSupport.h"

// Random pixels whose alphas are often exactly 0 or 255, the two values the blends treat apart.
inline void FillWithEdgeAlphas(YBitmap& bitmap, std::uint32_t seed) {
  std::mt19937 random(seed);
  for (std::int32_t y = 0; y < bitmap.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < bitmap.GetWidth(); ++x) {
      std::uint32_t pixel = static_cast<std::uint32_t>(random());
      const std::uint32_t kind = random() % 4;
      if (kind == 0) pixel &= 0x00FFFFFF;
      if (kind == 1) pixel |= 0xFF000000;
      bitmap.SetPixel(x, y, pixel);
    }
  }
}

inline void FillWithEdgeCoverage(YAlphaMask& mask, std::uint32_t seed) {
  std::mt19937 random(seed);
  const std::int64_t count = std::int64_t{mask.GetWidth()} * mask.GetHeight();
  for (std::int64_t i = 0; i < count; ++i) {
    const std::uint32_t kind = random() % 4;
    YAlphaMaskWriter(mask).Coverage()[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<std::uint8_t>(random());
  }
}

// The tiled repaint: painting once under the whole clip gives the same pixels as painting four
// times, once under each quadrant's clip, over the same background.
inline void ExpectTiledRepaintEqual(std::int32_t width, std::int32_t height, std::uint32_t seed,
                                    const std::function<void(YDrawer&)>& paint) {
  YBitmap whole(YSize{width, height});
  FillWithEdgeAlphas(whole, seed);
  YBitmap tiled(whole);
  YDrawerToYBitmap wholeDrawer(nullptr, nullptr, &whole);
  paint(wholeDrawer);
  YDrawerToYBitmap tiledDrawer(nullptr, nullptr, &tiled);
  const std::int32_t midX = width / 2 - 1;
  const std::int32_t midY = height / 2 + 1;
  for (const YRect& quadrant : {YRect{0, 0, midX, midY}, YRect{midX + 1, 0, width - 1, midY},
                                YRect{0, midY + 1, midX, height - 1}, YRect{midX + 1, midY + 1, width - 1, height - 1}}) {
    tiledDrawer.SetClipRect(quadrant);
    paint(tiledDrawer);
  }
  EXPECT_EQ(FirstDifference(whole, tiled), -1);
}

