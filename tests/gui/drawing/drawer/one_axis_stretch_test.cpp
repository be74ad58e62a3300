#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "tests/gui/drawing/drawer/StretchTestSupport.h"

namespace one_axis_stretch_test {

namespace {

using namespace StretchTest;

constexpr std::uint32_t kBackground = 0x40506070;

enum class Axis { kH, kV };

void Draw(Axis axis, YBitmap& target, const YRect& rect, const YBitmap& source, const YRect& sourceRect,
          std::uint32_t opacity = 255, std::int32_t mode = kPaintCopy) {
  YDrawerToYBitmap drawer(nullptr, nullptr, &target);
  if (axis == Axis::kH) {
    drawer.StretchBltH(rect, source, sourceRect, opacity, mode);
  } else {
    drawer.StretchBltV(rect, source, sourceRect, opacity, mode);
  }
}

// The source rows (H) or columns (V) that the destination rows or columns show; -1 untouched.
std::vector<std::int32_t> RepeatedLine(Axis axis, const YBitmap& target, std::int32_t from, std::int32_t to) {
  std::vector<std::int32_t> lines;
  for (std::int32_t i = from; i <= to; ++i) {
    const std::uint32_t pixel = axis == Axis::kH ? target.GetPixel(0, i) : target.GetPixel(i, 0);
    lines.push_back(pixel == kBackground ? -1 : static_cast<std::int32_t>(axis == Axis::kH ? pixel >> 8 & 0xFF : pixel & 0xFF));
  }
  return lines;
}

// Source rows 2 to 4 down rows 10 to 16 (H), or columns across (V): the repetition is anchored at
// the unclipped edge, also when the clip starts at row 12.
TEST(StretchBltOneAxis, RepeatsFromTheUnclippedEdge) {
  const CoordinateBitmap source(8, 8);
  for (const Axis axis : {Axis::kH, Axis::kV}) {
    for (const std::int32_t mode : {kPaintCopy, kPaintAlphaBlend}) {
      const bool h = axis == Axis::kH;
      const YRect rect = h ? YRect{0, 10, 7, 16} : YRect{10, 0, 16, 7};
      const YRect sourceRect = h ? YRect{0, 2, 7, 4} : YRect{2, 0, 4, 7};
      Filled whole(20, 20, kBackground);
      Draw(axis, whole, rect, source, sourceRect, 255, mode);
      EXPECT_EQ(RepeatedLine(axis, whole, 9, 17), (std::vector<std::int32_t>{-1, 2, 3, 4, 2, 3, 4, 2, -1}));
      Filled clipped(20, 20, kBackground);
      clipped.SetClipRect(h ? YRect{0, 12, 19, 19} : YRect{12, 0, 19, 19});
      Draw(axis, clipped, rect, source, sourceRect, 255, mode);
      EXPECT_EQ(RepeatedLine(axis, clipped, 9, 17), (std::vector<std::int32_t>{-1, -1, -1, 4, 2, 3, 4, 2, -1}));
      // The stretched axis has the source's extent here: each pixel its own source pixel.
      const std::uint32_t corner = h ? clipped.GetPixel(7, 13) : clipped.GetPixel(13, 7);
      EXPECT_EQ(corner & 0x00FFFFFF, (h ? Coordinate(7, 2) : Coordinate(2, 7)) & 0x00FFFFFF);
    }
  }
}

// The stretched axis, read in the first row (H) or column (V): which source column (row) each
// destination column (row) shows at whole positions, -1 where untouched.
struct StretchedRow {
  const char* name;
  Axis axis;
  YSize bitmap;
  YRect rect;
  YRect source;
  std::vector<std::pair<std::int32_t, std::int32_t>> shows;  // destination index, source index
};

void PrintTo(const StretchedRow& row, std::ostream* out) { *out << row.name; }

class StretchedAxis : public testing::TestWithParam<StretchedRow> {};

TEST_P(StretchedAxis, NarrowsAndSamplesLikeStretchBlt) {
  const StretchedRow& row = GetParam();
  const CoordinateBitmap source(row.bitmap.width, row.bitmap.height);
  Filled target(40, 40, kBackground);
  Draw(row.axis, target, row.rect, source, row.source);
  for (const auto& [index, from] : row.shows) {
    const bool h = row.axis == Axis::kH;
    const std::uint32_t pixel = h ? target.GetPixel(index, row.rect.top) : target.GetPixel(row.rect.left, index);
    const std::int32_t shown = pixel == kBackground ? -1 : static_cast<std::int32_t>(h ? pixel & 0xFF : pixel >> 8 & 0xFF);
    EXPECT_EQ(shown, from) << "at " << index;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StretchedAxis,
    testing::Values(
        // Source columns -4..11 over 31 columns: step 0.5, so the left edge moves 8 columns.
        StretchedRow{"NegativeStartMovesTheEdge", Axis::kH, YSize{12, 4}, YRect{0, 0, 30, 0}, YRect{-4, 0, 11, 0},
                     {{7, -1}, {8, 0}, {10, 1}, {30, 11}}},
        StretchedRow{"NegativeStartRow", Axis::kV, YSize{4, 12}, YRect{0, 0, 0, 30}, YRect{0, -4, 0, 11},
                     {{7, -1}, {8, 0}, {10, 1}, {30, 11}}},
        // Columns 0..15 of a 10-wide bitmap over 31 columns: drawn up to position 9, column 18.
        StretchedRow{"SourcePastTheEndIsCut", Axis::kH, YSize{10, 4}, YRect{0, 0, 30, 0}, YRect{0, 0, 15, 0},
                     {{0, 0}, {18, 9}, {19, -1}, {30, -1}}},
        StretchedRow{"SourcePastTheBottomIsCut", Axis::kV, YSize{4, 10}, YRect{0, 0, 0, 30}, YRect{0, 0, 0, 15},
                     {{0, 0}, {18, 9}, {19, -1}}},
        StretchedRow{"OneColumnDestinationSamplesTheStart", Axis::kH, YSize{10, 4}, YRect{5, 0, 5, 0},
                     YRect{3, 0, 9, 0}, {{5, 3}}},
        StretchedRow{"OneSourceColumnFillsTheWidth", Axis::kH, YSize{10, 4}, YRect{0, 0, 20, 0}, YRect{6, 0, 6, 0},
                     {{0, 6}, {13, 6}, {20, 6}}},
        // A bitmap one pixel high is read by rounding, halves to even: 2.5 reads 2, 3.5 reads 4.
        StretchedRow{"OnePixelHighRoundsHalfToEven", Axis::kH, YSize{8, 1}, YRect{0, 0, 14, 0}, YRect{0, 0, 7, 0},
                     {{5, 2}, {7, 4}}},
        StretchedRow{"OnePixelWideRoundsHalfToEven", Axis::kV, YSize{1, 8}, YRect{0, 0, 0, 14}, YRect{0, 0, 0, 7},
                     {{5, 2}, {7, 4}}},
        StretchedRow{"StartBeyondTheLastColumn", Axis::kH, YSize{10, 4}, YRect{0, 0, 9, 0}, YRect{10, 0, 19, 0},
                     {{0, -1}, {9, -1}}}));

// The repeated range: a negative start counts as 0, an end past the bitmap as the last line, and
// a range wholly outside draws nothing.
TEST(StretchBltOneAxis, TheRepeatedRangeIsKeptInsideTheBitmap) {
  struct Row {
    std::int32_t start;
    std::int32_t end;
    std::vector<std::int32_t> lines;  // destination lines 0..5
  };
  const Row rows[] = {
      {-3, 1, {0, 1, 0, 1, 0, 1}},
      {6, 20, {6, 7, 6, 7, 6, 7}},
      {8, 10, {-1, -1, -1, -1, -1, -1}},
      {-5, -1, {-1, -1, -1, -1, -1, -1}},
      {3, 2, {-1, -1, -1, -1, -1, -1}},
  };
  const CoordinateBitmap source(8, 8);
  for (const Row& row : rows) {
    for (const Axis axis : {Axis::kH, Axis::kV}) {
      Filled target(8, 8, kBackground);
      const bool h = axis == Axis::kH;
      Draw(axis, target, YRect{0, 0, 5, 5}, source, h ? YRect{0, row.start, 7, row.end} : YRect{row.start, 0, row.end, 7});
      EXPECT_EQ(RepeatedLine(axis, target, 0, 5), row.lines) << (h ? "H " : "V ") << row.start << ".." << row.end;
    }
  }
}

// Clipping removes pixels without moving the picture: exact where the step is exact.
TEST(StretchBltOneAxis, ATiledRepaintEqualsTheFullPaint) {
  const RandomBitmap source(9, 7, 5);
  for (const Axis axis : {Axis::kH, Axis::kV}) {
    for (const std::int32_t mode : {kPaintAlphaBlend, kPaintCopy, kPaintScreen}) {
      // Steps 0.5 and 2 along the stretched axis.
      for (const YRect& rect : {YRect{3, 2, 19, 18}, YRect{8, 6, 12, 9}}) {
        const std::int64_t difference = TiledRepaintDifference(40, 40, YPoint{11, 9}, [&](YBitmap& target) {
          Draw(axis, target, rect, source, YRect{0, 0, 8, 6}, 180, mode);
        });
        EXPECT_EQ(difference, -1) << (axis == Axis::kH ? "H" : "V") << " mode " << mode;
      }
    }
  }
}

TEST(StretchBltOneAxis, OpacityZeroWritesOnlyInCopyAndOnTransparentPixels) {
  const CoordinateBitmap source(4, 4);
  for (const Axis axis : {Axis::kH, Axis::kV}) {
    for (std::int32_t mode = 1; mode <= 26; ++mode) {
      Filled target(4, 4, 0x00102030);
      target.SetPixel(1, 1, 0x80102030);
      Draw(axis, target, YRect{0, 0, 3, 3}, source, YRect{0, 0, 3, 3}, 0, mode);
      const bool writes = mode == kPaintCopy || mode == kPaintOverlay || mode == kPaintAverage;
      EXPECT_EQ(target.GetPixel(2, 3), writes ? Coordinate(2, 3) & 0x00FFFFFF : 0x00102030u) << mode;
      EXPECT_EQ(target.GetPixel(1, 1), mode == kPaintCopy ? Coordinate(1, 1) & 0x00FFFFFF : 0x80102030u) << mode;
    }
  }
}

TEST(StretchBltOneAxis, NothingForBadModesOrAnEmptySource) {
  const CoordinateBitmap source(4, 4);
  const YBitmap empty;
  for (const Axis axis : {Axis::kH, Axis::kV}) {
    Filled target(8, 8, kBackground);
    for (const std::int32_t mode : {0, 27, -3}) Draw(axis, target, YRect{0, 0, 7, 7}, source, YRect{0, 0, 3, 3}, 255, mode);
    Draw(axis, target, YRect{0, 0, 7, 7}, empty, YRect{0, 0, 3, 3});
    Draw(axis, target, YRect{7, 0, 0, 7}, source, YRect{0, 0, 3, 3});
    EXPECT_EQ(Differences(target, [](std::int32_t, std::int32_t) { return kBackground; }), "");
  }
}

}  // namespace

}  // namespace one_axis_stretch_test
