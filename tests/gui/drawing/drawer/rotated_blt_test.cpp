#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "tests/gui/drawing/drawer/StretchTestSupport.h"

namespace rotated_blt_test {

namespace {

using namespace StretchTest;

constexpr std::uint32_t kBackground = 0x40506070;
const YRect kDestination{5, 5, 13, 13};
const YRect kWhole9{0, 0, 8, 8};

// The source pixel each destination pixel of the 9 x 9 square shows, when drawn.
struct TurnRow {
  const char* name;
  float angle;
  YPoint (*from)(std::int32_t, std::int32_t);  // offsets in the destination to the source pixel
  bool edgesMayBeSkipped;
};

// At angle 0 every pixel is the source pixel at its own offset, unmixed. A quarter turn counter-
// clockwise puts the source's top row along the left column; single-precision cos(pi / 2) is not
// quite 0, so edge pixels whose point lands a hair outside the source are skipped (hard edges).
TEST(RotatedBlt, IsExactAtAngleZeroAndAQuarterTurn) {
  const CoordinateBitmap source(9, 9);
  const TurnRow rows[] = {
      {"Zero", 0.0f, [](std::int32_t u, std::int32_t v) { return YPoint{u, v}; }, false},
      {"QuarterTurn", static_cast<float>(std::numbers::pi / 2), [](std::int32_t u, std::int32_t v) { return YPoint{8 - v, u}; },
       true},
  };
  for (const TurnRow& row : rows) {
    for (const std::int32_t mode : {kPaintAlphaBlend, kPaintCopy}) {
      Filled target(20, 20, kBackground);
      YDrawerToYBitmap drawer(nullptr, nullptr, &target);
      drawer.RotatedBlt(kDestination, source, kWhole9, row.angle, 255, mode);
      for (std::int32_t y = 0; y < 20; ++y) {
        for (std::int32_t x = 0; x < 20; ++x) {
          const std::uint32_t pixel = target.GetPixel(x, y);
          const std::int32_t u = x - kDestination.left;
          const std::int32_t v = y - kDestination.top;
          const bool inside = u >= 0 && u <= 8 && v >= 0 && v <= 8;
          const bool edge = u == 0 || u == 8 || v == 0 || v == 8;
          if (!inside || (row.edgesMayBeSkipped && edge && pixel == kBackground)) {
            ASSERT_EQ(pixel, inside ? pixel : kBackground) << row.name << " (" << x << ',' << y << ')';
            continue;
          }
          const YPoint from = row.from(u, v);
          const std::uint32_t sample = Coordinate(from.x, from.y);
          ASSERT_EQ(pixel, mode == kPaintCopy ? sample : (sample & 0x00FFFFFF) | (kBackground & 0xFF000000))
              << row.name << " mode " << mode << " (" << x << ',' << y << ')';
        }
      }
    }
  }
}

// The mapping is anchored at the rectangle as passed: a repaint in four clipped passes gives the
// full paint's pixels exactly, in every path (Copy has its own).
TEST(RotatedBlt, ATiledRepaintEqualsTheFullPaint) {
  const RandomBitmap source(23, 17, 3);
  for (const std::int32_t mode : {kPaintAlphaBlend, kPaintCopy, kPaintAdd, kPaintColor}) {
    for (const float angle : {0.5235988f, -2.0f, 3.0f}) {
      const std::int64_t difference = TiledRepaintDifference(48, 40, YPoint{17, 21}, [&](YBitmap& target) {
        YDrawerToYBitmap(nullptr, nullptr, &target).RotatedBlt(YRect{-4, 3, 40, 37}, source, YRect{1, 1, 21, 15}, angle, 190,
                                                              mode);
      });
      EXPECT_EQ(difference, -1) << "mode " << mode << " angle " << angle;
    }
  }
}

// A square turned by 45 degrees leaves the destination's corners alone; opacity 0 changes nothing
// in AlphaBlend, and in Copy gives every drawn pixel its sample with alpha 0.
TEST(RotatedBlt, TurnedCornersStayUntouchedAndOpacityZeroWritesOnlyInCopy) {
  const CoordinateBitmap source(9, 9);
  const float eighth = static_cast<float>(std::numbers::pi / 4);
  Filled blended(20, 20, kBackground);
  YDrawerToYBitmap(nullptr, nullptr, &blended).RotatedBlt(kDestination, source, kWhole9, eighth, 0, kPaintAlphaBlend);
  EXPECT_EQ(Differences(blended, [](std::int32_t, std::int32_t) { return kBackground; }), "");
  Filled copied(20, 20, kBackground);
  YDrawerToYBitmap(nullptr, nullptr, &copied).RotatedBlt(kDestination, source, kWhole9, eighth, 0, kPaintCopy);
  for (const YPoint corner : {YPoint{5, 5}, YPoint{13, 5}, YPoint{5, 13}, YPoint{13, 13}}) {
    EXPECT_EQ(copied.GetPixel(corner.x, corner.y), kBackground) << corner.x << ',' << corner.y;
  }
  // The centre turns onto itself.
  EXPECT_EQ(copied.GetPixel(9, 9), Coordinate(4, 4) & 0x00FFFFFF);
}

}  // namespace

}  // namespace rotated_blt_test
