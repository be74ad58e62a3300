#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "tests/gui/drawing/drawer/StretchTestSupport.h"

namespace stretch_arc_test {

namespace {

using namespace StretchTest;

constexpr std::uint32_t kBackground = 0x40506070;
constexpr double kPi = std::numbers::pi;

// Which pixels an angle range draws, by where they lie from the centre (dx, dy in half pixels,
// y down): 0 points down and angles grow clockwise, so left is pi / 2, up pi, right 3 pi / 2,
// down 2 pi, and the centre pixel counts as 3 pi / 2.
struct ArcRow {
  const char* name;
  double start;
  double end;
  bool (*drawn)(std::int32_t dx, std::int32_t dy);
};

void PrintTo(const ArcRow& row, std::ostream* out) { *out << row.name; }

class StretchBltArcAngles : public testing::TestWithParam<ArcRow> {};

TEST_P(StretchBltArcAngles, DrawThePixelsWhoseAngleLiesInTheRange) {
  const ArcRow& row = GetParam();
  const CoordinateBitmap source(11, 11);
  // 11 x 11 has a centre pixel (5, 5); 10 x 10 has its centre between pixels.
  for (const std::int32_t side : {11, 10}) {
    for (const bool swapped : {false, true}) {
      Filled target(side, side, kBackground);
      YDrawerToYBitmap drawer(nullptr, nullptr, &target);
      const YRect square{0, 0, side - 1, side - 1};
      drawer.StretchBltArc(square, source, square, swapped ? row.end : row.start, swapped ? row.start : row.end, 255,
                           kPaintCopy);
      const auto expected = [&](std::int32_t x, std::int32_t y) {
        // Twice the offsets from the centre (side - 1) / 2, so that they stay whole.
        return row.drawn(2 * x - (side - 1), 2 * y - (side - 1)) ? Coordinate(x, y) : kBackground;
      };
      EXPECT_EQ(Differences(target, expected), "") << side << 'x' << side << (swapped ? " swapped" : "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, StretchBltArcAngles,
    testing::Values(
        ArcRow{"FullTurn", 0, 2 * kPi, [](std::int32_t, std::int32_t) { return true; }},
        // The left half and the column straight above; not the column below (2 pi) nor the centre.
        ArcRow{"FirstHalf", 0, kPi, [](std::int32_t dx, std::int32_t dy) { return dx < 0 || (dx == 0 && dy < 0); }},
        // The right half, the columns above and below and the centre; not the row to the left.
        ArcRow{"SecondHalf", kPi, 2 * kPi, [](std::int32_t dx, std::int32_t) { return dx >= 0; }},
        ArcRow{"OneAngle", 1.5 * kPi, 1.5 * kPi,
               [](std::int32_t dx, std::int32_t dy) { return dy == 0 && dx >= 0; }},
        ArcRow{"EmptyBelowTheFirstAngle", -1, 0, [](std::int32_t, std::int32_t) { return false; }}));

// The centre comes from the rectangle as passed, so clipping never moves the arc; with an exact
// step the tiled repaint is the full paint.
TEST(StretchBltArc, ATiledRepaintEqualsTheFullPaint) {
  const RandomBitmap source(11, 11, 9);
  for (const std::int32_t mode : {kPaintAlphaBlend, kPaintCopy, kPaintInvert, kPaintCopyV}) {
    const std::int64_t difference = TiledRepaintDifference(30, 30, YPoint{13, 10}, [&](YBitmap& target) {
      YDrawerToYBitmap(nullptr, nullptr, &target).StretchBltArc(YRect{2, 3, 22, 23}, source, YRect{0, 0, 10, 10}, 0.9,
                                                               4.4, 200, mode);
    });
    EXPECT_EQ(difference, -1) << "mode " << mode;
  }
}

// Nearest sampling by truncation: a source of half the size shows each pixel in a 2 x 2 block.
TEST(StretchBltArc, SamplesByTruncatedPosition) {
  const CoordinateBitmap source(5, 5);
  Filled target(12, 12, kBackground);
  YDrawerToYBitmap(nullptr, nullptr, &target).StretchBltArc(YRect{0, 0, 8, 8}, source, YRect{0, 0, 4, 4}, 0, 2 * kPi,
                                                           255, kPaintAlphaBlend);
  EXPECT_EQ(Differences(target,
                        [](std::int32_t x, std::int32_t y) {
                          if (x > 8 || y > 8) return kBackground;
                          return (Coordinate(x / 2, y / 2) & 0x00FFFFFF) | (kBackground & 0xFF000000);
                        }),
            "");
}

TEST(StretchBltArc, OpacityZeroWritesOnlyInCopyInsideTheRange) {
  const CoordinateBitmap source(11, 11);
  const YRect square{0, 0, 10, 10};
  Filled copied(11, 11, kBackground);
  YDrawerToYBitmap(nullptr, nullptr, &copied).StretchBltArc(square, source, square, kPi, 2 * kPi, 0, kPaintCopy);
  EXPECT_EQ(copied.GetPixel(8, 3), Coordinate(8, 3) & 0x00FFFFFF);
  EXPECT_EQ(copied.GetPixel(2, 5), kBackground);
  Filled blended(11, 11, kBackground);
  YDrawerToYBitmap(nullptr, nullptr, &blended).StretchBltArc(square, source, square, 0, 2 * kPi, 0, kPaintAlphaBlend);
  EXPECT_EQ(Differences(blended, [](std::int32_t, std::int32_t) { return kBackground; }), "");
}

}  // namespace

}  // namespace stretch_arc_test
