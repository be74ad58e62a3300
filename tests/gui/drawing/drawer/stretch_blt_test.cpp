#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "tests/gui/drawing/drawer/DrawerTestSupport.h"
#include "tests/gui/drawing/drawer/StretchTestSupport.h"

namespace stretch_blt_test {

namespace {

using namespace StretchTest;

constexpr std::uint32_t kBackground = 0x40506070;

// Destinations that sample whole source positions, read back through the coordinate bitmap: each
// drawn pixel shows the source pixel (x - shiftX, y - shiftY), every other pixel is untouched.
struct CoordinateRow {
  const char* name;
  YRect destination;
  YRect source;
  YRect clip;
  YRect drawn;
  std::int32_t shiftX;
  std::int32_t shiftY;
};

void PrintTo(const CoordinateRow& row, std::ostream* out) { *out << row.name; }

class StretchBltCoordinates : public testing::TestWithParam<CoordinateRow> {};

TEST_P(StretchBltCoordinates, SampleTheUnclippedMappingAndStayInsideTheSource) {
  const CoordinateRow& row = GetParam();
  const CoordinateBitmap source(10, 10);
  // AlphaBlend over an opaque source copies the colour and keeps the target's alpha; Copy writes all.
  for (const std::int32_t mode : {kPaintAlphaBlend, kPaintCopy}) {
    Filled target(24, 24, kBackground);
    target.SetClipRect(row.clip);
    YDrawerToYBitmap drawer(nullptr, nullptr, &target);
    drawer.StretchBlt(row.destination, source, row.source, 255, mode);
    const auto expected = [&](std::int32_t x, std::int32_t y) {
      const YRect& d = row.drawn;
      if (x < d.left || x > d.right || y < d.top || y > d.bottom) return kBackground;
      const std::uint32_t sample = Coordinate(x - row.shiftX, y - row.shiftY);
      return mode == kPaintCopy ? sample : (sample & 0x00FFFFFF) | (kBackground & 0xFF000000);
    };
    EXPECT_EQ(Differences(target, expected), "") << "mode " << mode;
  }
}

const YRect kAll{0, 0, 23, 23};

INSTANTIATE_TEST_SUITE_P(
    Cases, StretchBltCoordinates,
    testing::Values(
        CoordinateRow{"ScaleOne", YRect{0, 0, 9, 9}, YRect{0, 0, 9, 9}, kAll, YRect{0, 0, 9, 9}, 0, 0},
        CoordinateRow{"ScaleOneUnderAClip", YRect{2, 3, 11, 12}, YRect{0, 0, 9, 9}, YRect{5, 4, 8, 20},
                      YRect{5, 4, 8, 12}, 2, 3},
        // The first five columns lie left of the source: skipped, the next samples column 0.
        CoordinateRow{"NegativeSourceStart", YRect{0, 0, 14, 9}, YRect{-5, 0, 9, 9}, kAll, YRect{5, 0, 14, 9}, 5, 0},
        CoordinateRow{"SourceAboveTheTop", YRect{0, 0, 9, 13}, YRect{0, -4, 9, 9}, kAll, YRect{0, 4, 9, 13}, 0, 4},
        CoordinateRow{"ClipAndNegativeStart", YRect{0, 0, 14, 9}, YRect{-5, 0, 9, 9}, YRect{7, 0, 23, 23},
                      YRect{7, 0, 14, 9}, 5, 0},
        // Cut where the position would pass the last column; the columns beyond stay untouched.
        CoordinateRow{"SourcePastTheRightEdge", YRect{0, 0, 19, 9}, YRect{0, 0, 19, 9}, kAll, YRect{0, 0, 9, 9}, 0,
                      0},
        CoordinateRow{"SourcePastBothEdgesUnderAClip", YRect{-3, -2, 20, 21}, YRect{-3, -2, 20, 21},
                      YRect{1, 1, 22, 22}, YRect{1, 1, 9, 9}, 0, 0},
        // The clip moves the start to position 10, past the last column: nothing is left.
        CoordinateRow{"ClipMovesTheStartPastTheSource", YRect{0, 0, 9, 9}, YRect{0, 0, 18, 9}, YRect{5, 0, 23, 23},
                      YRect{}, 0, 0},
        CoordinateRow{"SourceWhollyRightOfTheBitmap", YRect{0, 0, 9, 9}, YRect{10, 0, 19, 9}, kAll, YRect{}, 0, 0},
        CoordinateRow{"ReversedSource", YRect{0, 0, 9, 9}, YRect{9, 0, 0, 9}, kAll, YRect{}, 0, 0},
        CoordinateRow{"ReversedDestination", YRect{9, 0, 0, 9}, YRect{0, 0, 9, 9}, kAll, YRect{}, 0, 0}));

// A double-precision bilinear over the corner-to-corner mapping, for an opaque source.
std::uint32_t ReferenceSample(const YBitmap& source, double x, double y, int shift) {
  x = std::clamp(x, 0.0, source.GetWidth() - 1.0);
  y = std::clamp(y, 0.0, source.GetHeight() - 1.0);
  const int x0 = std::min(static_cast<int>(x), source.GetWidth() - 2);
  const int y0 = std::min(static_cast<int>(y), source.GetHeight() - 2);
  const double fx = x - x0;
  const double fy = y - y0;
  const auto channel = [&](int cx, int cy) { return double((source.GetPixel(cx, cy) >> shift) & 0xFF); };
  const double top = channel(x0, y0) * (1 - fx) + channel(x0 + 1, y0) * fx;
  const double bottom = channel(x0, y0 + 1) * (1 - fx) + channel(x0 + 1, y0 + 1) * fx;
  return static_cast<std::uint32_t>(std::lround(top * (1 - fy) + bottom * fy));
}

// The sampler mixes with 8-bit weights summing to 255 and a shift by 8 (halfway between two 255s
// gives 254), then truncates: each axis loses up to two units, so a sample lies 0 to 4 below the
// exact value. A sample off by half a pixel or from a wrong step lies far outside that.
// The other modes' kernels take the same samples (the family tests hold them to Copy's).
TEST(StretchBlt, AgreesWithADoublePrecisionBilinearReference) {
  YBitmap source(YSize{13, 11});
  std::mt19937 random(7);
  for (std::int32_t y = 0; y < 11; ++y) {
    for (std::int32_t x = 0; x < 13; ++x) source.SetPixel(x, y, static_cast<std::uint32_t>(random()) | 0xFF000000);
  }
  struct Row {
    YRect destination;
    YRect source;
    YRect clip;
  };
  const Row rows[] = {
      {YRect{0, 0, 63, 47}, YRect{0, 0, 12, 10}, YRect{0, 0, 63, 63}},
      {YRect{3, 2, 9, 6}, YRect{0, 0, 12, 10}, YRect{0, 0, 63, 63}},
      {YRect{-20, -9, 70, 50}, YRect{2, 1, 11, 9}, YRect{5, 6, 50, 40}},
      {YRect{0, 0, 40, 40}, YRect{1, 2, 15, 14}, YRect{0, 0, 63, 63}},
      {YRect{10, 10, 10, 30}, YRect{4, 1, 4, 9}, YRect{0, 0, 63, 63}},
  };
  for (const Row& row : rows) {
    // Copy writes each sample whole: a drawn pixel is one that is no longer transparent.
    Filled target(64, 64, 0);
    target.SetClipRect(row.clip);
    YDrawerToYBitmap drawer(nullptr, nullptr, &target);
    drawer.StretchBlt(row.destination, source, row.source, 255, kPaintCopy);
    const YRect& d = row.destination;
    const YRect& s = row.source;
    const double stepX = d.right == d.left ? 0 : double(s.right - s.left) / (d.right - d.left);
    const double stepY = d.bottom == d.top ? 0 : double(s.bottom - s.top) / (d.bottom - d.top);
    std::int64_t drawn = 0;
    for (std::int32_t y = 0; y < 64; ++y) {
      for (std::int32_t x = 0; x < 64; ++x) {
        if (target.GetPixel(x, y) == 0) continue;
        ++drawn;
        const double fx = s.left + (x - d.left) * stepX;
        const double fy = s.top + (y - d.top) * stepY;
        ASSERT_TRUE(fx > -1e-3 && fx < source.GetWidth() - 1 + 1e-3 && fy > -1e-3 && fy < source.GetHeight() - 1 + 1e-3)
            << x << ',' << y << " drawn from outside the source";
        for (int shift = 0; shift < 24; shift += 8) {
          const int actual = static_cast<int>((target.GetPixel(x, y) >> shift) & 0xFF);
          const int wanted = static_cast<int>(ReferenceSample(source, fx, fy, shift));
          ASSERT_TRUE(actual - wanted <= 0 && wanted - actual <= 4)
              << "(" << x << ',' << y << ") channel " << shift << ": " << actual << " against " << wanted;
        }
      }
    }
    EXPECT_GT(drawn, 0);
  }
}

// Wider than one strip of columns, enlarged (row pairs kept and moved on) and reduced (pairs
// skipped): every pixel is the scalar sampler's value at the pixel's single-precision position.
TEST(StretchBlt, EveryPixelIsTheSamplersValueAtItsPosition) {
  const RandomBitmap source(37, 23, 12);
  for (const YRect& destination : {YRect{2, 1, 601, 40}, YRect{0, 3, 700, 9}}) {
    Filled target(710, 44, 0);
    YDrawerToYBitmap drawer(nullptr, nullptr, &target);
    drawer.StretchBlt(destination, source, YRect{0, 0, 36, 22}, 255, kPaintCopy);
    const float stepX = 36.0f / static_cast<float>(destination.right - destination.left);
    const float stepY = 22.0f / static_cast<float>(destination.bottom - destination.top);
    for (std::int32_t y = destination.top; y <= destination.bottom; ++y) {
      for (std::int32_t x = destination.left; x <= destination.right; ++x) {
        const std::uint32_t sample = source.SampleBilinear(static_cast<float>(x - destination.left) * stepX,
                                                           static_cast<float>(y - destination.top) * stepY);
        ASSERT_EQ(target.GetPixel(x, y), sample) << x << ',' << y;
      }
    }
  }
}

// Ten columns into twenty: column 0 samples position 0.0 and column 19 position 9.0 exactly.
TEST(StretchBlt, UpscalingMapsCornerPixelsOntoCornerPixels) {
  const CoordinateBitmap source(10, 2);
  Filled target(20, 2, kBackground);
  YDrawerToYBitmap drawer(nullptr, nullptr, &target);
  drawer.StretchBlt(YRect{0, 0, 19, 1}, source, YRect{0, 0, 9, 1}, 255, kPaintCopy);
  EXPECT_EQ(target.GetPixel(0, 0), Coordinate(0, 0));
  EXPECT_EQ(target.GetPixel(19, 0), Coordinate(9, 0));
  EXPECT_EQ(target.GetPixel(19, 1), Coordinate(9, 1));
  for (std::int32_t x = 1; x < 20; ++x) EXPECT_LE(target.GetPixel(x - 1, 0) & 0xFF, target.GetPixel(x, 0) & 0xFF);
}

// Bitmaps one pixel wide or high are read by nearest pixel, halves to even, on both axes.
TEST(StretchBlt, NarrowBitmapsAreSampledByNearestPixel) {
  struct Row {
    YSize bitmap;
    YRect destination;
    YRect source;
    YPoint at;    // a destination pixel
    YPoint from;  // the source pixel it shows
  };
  const Row rows[] = {
      // Positions 0, 2.33, 4.67 and 7.
      {YSize{8, 1}, YRect{0, 0, 3, 0}, YRect{0, 0, 7, 0}, YPoint{1, 0}, YPoint{2, 0}},
      {YSize{8, 1}, YRect{0, 0, 3, 0}, YRect{0, 0, 7, 0}, YPoint{2, 0}, YPoint{5, 0}},
      // Step 0.5: positions 0.5 and 1.5 go to the even columns 0 and 2.
      {YSize{8, 1}, YRect{0, 0, 14, 0}, YRect{0, 0, 7, 0}, YPoint{1, 0}, YPoint{0, 0}},
      {YSize{8, 1}, YRect{0, 0, 14, 0}, YRect{0, 0, 7, 0}, YPoint{3, 0}, YPoint{2, 0}},
      {YSize{1, 7}, YRect{0, 0, 0, 3}, YRect{0, 0, 0, 6}, YPoint{0, 1}, YPoint{0, 2}},
      {YSize{1, 7}, YRect{0, 0, 0, 12}, YRect{0, 0, 0, 6}, YPoint{0, 5}, YPoint{0, 2}},
      {YSize{7, 1}, YRect{0, 0, 3, 2}, YRect{0, 0, 6, 0}, YPoint{1, 2}, YPoint{2, 0}},
      {YSize{1, 1}, YRect{0, 0, 3, 3}, YRect{0, 0, 0, 0}, YPoint{3, 3}, YPoint{0, 0}},
  };
  for (const Row& row : rows) {
    const CoordinateBitmap source(row.bitmap.width, row.bitmap.height);
    for (const std::int32_t mode : {kPaintAlphaBlend, kPaintCopy}) {
      Filled target(16, 16, kBackground);
      YDrawerToYBitmap drawer(nullptr, nullptr, &target);
      drawer.StretchBlt(row.destination, source, row.source, 255, mode);
      EXPECT_EQ(target.GetPixel(row.at.x, row.at.y) & 0x00FFFFFF, Coordinate(row.from.x, row.from.y) & 0x00FFFFFF)
          << row.bitmap.width << 'x' << row.bitmap.height << " at " << row.at.x << ',' << row.at.y << " mode " << mode;
    }
  }
}

TEST(StretchBlt, OneColumnOrOneSourceColumnRepeatsThatColumn) {
  const CoordinateBitmap source(10, 10);
  Filled target(20, 12, kBackground);
  YDrawerToYBitmap drawer(nullptr, nullptr, &target);
  // A one-column destination samples the source's first column; a one-column source fills the width.
  drawer.StretchBlt(YRect{0, 0, 0, 9}, source, YRect{3, 0, 8, 9}, 255, kPaintCopy);
  drawer.StretchBlt(YRect{5, 0, 19, 9}, source, YRect{6, 0, 6, 9}, 255, kPaintCopy);
  for (std::int32_t y = 0; y < 10; ++y) {
    EXPECT_EQ(target.GetPixel(0, y), Coordinate(3, y));
    for (std::int32_t x = 5; x < 20; ++x) ASSERT_EQ(target.GetPixel(x, y), Coordinate(6, y)) << x << ',' << y;
  }
}

// Opacity 0 leaves most modes' targets alone, but Copy writes the colours with alpha 0 and
// Overlay and Average do so where the target is transparent.
TEST(StretchBlt, OpacityZeroStillWritesInCopyOverlayAndAverage) {
  const CoordinateBitmap source(4, 4);
  for (std::int32_t mode = 1; mode <= 26; ++mode) {
    Filled target(4, 4, 0x00102030);
    target.SetPixel(0, 0, 0x80102030);
    YDrawerToYBitmap drawer(nullptr, nullptr, &target);
    drawer.StretchBlt(YRect{0, 0, 3, 3}, source, YRect{0, 0, 3, 3}, 0x100, mode);
    const bool writes = mode == kPaintCopy || mode == kPaintOverlay || mode == kPaintAverage;
    EXPECT_EQ(target.GetPixel(2, 1), writes ? Coordinate(2, 1) & 0x00FFFFFF : 0x00102030u) << mode;
    EXPECT_EQ(target.GetPixel(0, 0), mode == kPaintCopy ? Coordinate(0, 0) & 0x00FFFFFF : 0x80102030u) << mode;
  }
}

TEST(StretchBlt, ModesOutsideOneToTwentySixDrawNothing) {
  const CoordinateBitmap source(4, 4);
  Filled target(8, 8, kBackground);
  YDrawerToYBitmap drawer(nullptr, nullptr, &target);
  for (const std::int32_t mode : {0, 27, -1, 1000}) drawer.StretchBlt(YRect{0, 0, 7, 7}, source, YRect{0, 0, 3, 3}, 255, mode);
  EXPECT_EQ(Differences(target, [](std::int32_t, std::int32_t) { return kBackground; }), "");
}

// The double rectangle rounds halves to even and then draws as the integer call.
TEST(StretchBlt, DoubleRectangleDrawsAsItsRoundedRectangle) {
  const CoordinateBitmap source(6, 6);
  Filled rounded(16, 16, kBackground);
  Filled direct(16, 16, kBackground);
  YDrawerToYBitmap(nullptr, nullptr, &rounded).StretchBlt(YRectF{2.5, 2.5, 9.5, 9.5}, source, YRect{0, 0, 5, 5}, 200, 1);
  YDrawerToYBitmap(nullptr, nullptr, &direct).StretchBlt(YRect{2, 2, 10, 10}, source, YRect{0, 0, 5, 5}, 200, 1);
  EXPECT_EQ(FirstDifference(rounded, direct), -1);
  EXPECT_NE(rounded.GetPixel(10, 10), kBackground);
}

}  // namespace

}  // namespace stretch_blt_test
