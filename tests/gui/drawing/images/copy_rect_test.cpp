#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

constexpr std::uint32_t kSentinel = 0xDEADBEEF;
constexpr YRect kClip{2, 2, 9, 7};

struct CopyRow {
  const char* name;
  YRect rect;
  std::int32_t sourceX;
  std::int32_t sourceY;
};

class CopyRect : public testing::TestWithParam<CopyRow> {};

// A 12 x 10 destination of sentinels clipped to (2, 2, 9, 7), and a 5 x 4 source whose pixels name
// their positions: every pixel is compared with a per-pixel reference of the copy.
TEST_P(CopyRect, CopiesWhatTheReferenceCopiesAndNothingElse) {
  const CopyRow& row = GetParam();
  YBitmap target(YSize{12, 10});
  target.Fill(kSentinel);
  target.SetClipRect(kClip);
  const std::unique_ptr<YBitmap> source(MakePositionBitmap(5, 4, 0x7F));
  YRect rect = row.rect;
  target.ClearChanged();
  target.CopyRect(rect, *source, row.sourceX, row.sourceY);

  YRect written{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (std::int32_t y = 0; y < 10; ++y) {
    for (std::int32_t x = 0; x < 12; ++x) {
      const std::int64_t sx = std::int64_t{x} - row.rect.left + row.sourceX;
      const std::int64_t sy = std::int64_t{y} - row.rect.top + row.sourceY;
      const bool copied = x >= kClip.left && x <= kClip.right && y >= kClip.top && y <= kClip.bottom &&
                          x >= row.rect.left && x <= row.rect.right && y >= row.rect.top && y <= row.rect.bottom &&
                          sx >= 0 && sx < 5 && sy >= 0 && sy < 4;
      const std::uint32_t expected = copied ? source->GetPixel(static_cast<int>(sx), static_cast<int>(sy)) : kSentinel;
      ASSERT_EQ(target.GetPixel(x, y), expected) << "at " << x << ", " << y;
      if (copied) written = YRect{std::min(written.left, x), std::min(written.top, y), std::max(written.right, x),
                                  std::max(written.bottom, y)};
    }
  }
  if (written.left == INT32_MAX) {
    EXPECT_TRUE(rect.IsEmpty());
    EXPECT_FALSE(target.IsChanged());
  } else {
    EXPECT_EQ(rect, written);
    EXPECT_TRUE(target.IsChanged());
  }

  // The clip helper itself gives the same rectangle and source origin.
  YRect clipped = row.rect;
  std::int32_t sx = row.sourceX;
  std::int32_t sy = row.sourceY;
  const bool nothing = target.ClipBlitRects(clipped, *source, sx, sy);
  EXPECT_EQ(nothing, written.left == INT32_MAX);
  if (!nothing) {
    EXPECT_EQ(clipped, written);
    EXPECT_EQ(sx, written.left - row.rect.left + row.sourceX);
    EXPECT_EQ(sy, written.top - row.rect.top + row.sourceY);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyRect,
    testing::Values(CopyRow{"Inside", {3, 3, 5, 5}, 1, 1}, CopyRow{"CutLeftAndTop", {0, 0, 4, 3}, 0, 0},
                    CopyRow{"CutRightAndBottom", {8, 6, 11, 9}, 0, 0},
                    CopyRow{"NegativeSourceX", {3, 3, 8, 5}, -2, 0}, CopyRow{"NegativeSourceY", {3, 3, 5, 6}, 0, -3},
                    CopyRow{"NegativeOriginAndClip", {0, 1, 8, 7}, -3, -2},
                    CopyRow{"SourceSmallerThanRect", {2, 2, 9, 7}, 0, 0},
                    CopyRow{"SourceOffsetPastItsRight", {3, 3, 9, 4}, 3, 2},
                    CopyRow{"SourceBeyond", {3, 3, 5, 5}, 5, 0}, CopyRow{"WhollyOutsideClip", {10, 8, 11, 9}, 0, 0},
                    CopyRow{"Empty", {5, 5, 4, 6}, 0, 0}, CopyRow{"FarNegative", {INT32_MIN, INT32_MIN, 4, 4}, 0, 0},
                    CopyRow{"FarOrigin", {3, 3, 5, 5}, INT32_MIN, INT32_MAX}),
    [](const testing::TestParamInfo<CopyRow>& info) { return std::string(info.param.name); });

TEST(CopyRectWithinOneBitmap, MovesOverlappingRowsDownIntact) {
  std::unique_ptr<YBitmap> bitmap(MakePositionBitmap(4, 6, 1));
  YBitmap original(*bitmap);
  YRect rect{0, 2, 3, 5};
  bitmap->CopyRect(rect, *bitmap, 0, 0);
  for (std::int32_t y = 2; y < 6; ++y) EXPECT_EQ(bitmap->GetPixel(1, y), original.GetPixel(1, y - 2));
}

// Rows long enough for the copy's vector steps, at every start within a 16-byte line of the
// destination and lengths around whole steps, each pixel against the source and its neighbours
// left alone.
TEST(CopyRectLongRows, CopiesEveryStartAndLengthExactly) {
  const std::unique_ptr<YBitmap> source(MakePositionBitmap(80, 3, 0x5A));
  for (const std::int32_t left : {0, 1, 2, 3}) {
    for (const std::int32_t length : {15, 16, 17, 33, 64, 71}) {
      YBitmap target(YSize{80, 3});
      target.Fill(kSentinel);
      YRect rect{left, 1, left + length - 1, 2};
      target.CopyRect(rect, *source, 5, 0);
      for (std::int32_t y = 0; y < 3; ++y) {
        for (std::int32_t x = 0; x < 80; ++x) {
          const bool copied = y >= 1 && x >= left && x < left + length;
          ASSERT_EQ(target.GetPixel(x, y), copied ? source->GetPixel(x - left + 5, y - 1) : kSentinel)
              << "start " << left << ", length " << length << ", at " << x << ", " << y;
        }
      }
    }
  }
}

// The copy as one pixel at a time from a picture of the source taken before it: what a copy
// within one bitmap must give whichever way its rows and pixels overlap.
std::unique_ptr<YBitmap> ReferenceCopy(const YBitmap& target, const YBitmap& source, const YRect& rect,
                                       std::int32_t sourceX, std::int32_t sourceY, const YRect& clip) {
  auto expected = std::make_unique<YBitmap>(target);
  for (std::int32_t y = std::max(rect.top, clip.top); y <= std::min(rect.bottom, clip.bottom); ++y) {
    for (std::int32_t x = std::max(rect.left, clip.left); x <= std::min(rect.right, clip.right); ++x) {
      const std::int32_t sx = x - rect.left + sourceX;
      const std::int32_t sy = y - rect.top + sourceY;
      if (sx >= 0 && sy >= 0 && sx < source.GetWidth() && sy < source.GetHeight() && x < target.GetWidth() &&
          y < target.GetHeight()) {
        expected->SetPixel(x, y, source.GetPixel(sx, sy));
      }
    }
  }
  return expected;
}

void ExpectSamePixels(const YBitmap& actual, const YBitmap& expected, const std::string& what) {
  for (std::int32_t y = 0; y < expected.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < expected.GetWidth(); ++x) {
      ASSERT_EQ(actual.GetPixel(x, y), expected.GetPixel(x, y)) << what << ", at " << x << ", " << y;
    }
  }
}

struct Shift {
  const char* name;
  std::int32_t dx;  // source position minus target position
  std::int32_t dy;
};

// Within one 72 x 8 bitmap, rectangles of every width from 1 to 70 and the whole width, moved
// each way by less than their size so source and target overlap, unclipped and clipped.
TEST(CopyRectWithinOneBitmap, EveryOverlapMatchesACopyFromBefore) {
  constexpr std::int32_t kWidth = 72;
  constexpr Shift kShifts[] = {{"up", 0, 2},    {"down", 0, -2},    {"left", 3, 0},       {"right", -3, 0},
                               {"up-left", 5, 1}, {"down-right", -1, -3}, {"onto itself", 0, 0}, {"one right", -1, 0}};
  const YRect kClips[] = {{0, 0, kWidth - 1, 7}, {1, 2, kWidth - 3, 6}};
  std::vector<std::int32_t> widths;
  for (std::int32_t w = 1; w <= 70; ++w) widths.push_back(w);
  widths.push_back(kWidth);
  for (const YRect& clip : kClips) {
    for (const Shift& shift : kShifts) {
      for (const std::int32_t w : widths) {
        const std::int32_t left = std::min(w % 3, kWidth - w);
        const YRect rect{left, 3, left + w - 1, 6};
        const std::unique_ptr<YBitmap> bitmap(MakePositionBitmap(kWidth, 8, 0x3C));
        bitmap->SetClipRect(clip);
        const std::unique_ptr<YBitmap> expected =
            ReferenceCopy(*bitmap, *bitmap, rect, left + shift.dx, rect.top + shift.dy, clip);
        YRect area = rect;
        bitmap->CopyRect(area, *bitmap, left + shift.dx, rect.top + shift.dy);
        ExpectSamePixels(*bitmap, *expected,
                         std::string(shift.name) + ", width " + std::to_string(w) + ", clip left " +
                             std::to_string(clip.left));
      }
    }
  }
}

struct Layout {
  const char* name;
  std::int32_t targetWidth;
  std::int32_t sourceWidth;
  YRect rect;
  std::int32_t sourceX;
  std::int32_t sourceY;
  YRect clip;
};

// Between two bitmaps, whole rows that lie end to end in both and rows that lie end to end in
// one only, cut by the clip or by the source.
TEST(CopyRectBetweenBitmaps, WholeRowsMatchThePerPixelCopy) {
  const Layout kLayouts[] = {
      {"same widths", 40, 40, {0, 0, 39, 9}, 0, 0, {0, 0, 39, 9}},
      {"same widths, clipped rows", 40, 40, {0, 0, 39, 9}, 0, 1, {0, 2, 39, 7}},
      {"same widths, clipped column", 40, 40, {0, 0, 39, 9}, 0, 0, {1, 0, 39, 9}},
      {"wider source", 40, 45, {0, 0, 39, 9}, 3, 0, {0, 0, 39, 9}},
      {"narrower source", 40, 35, {0, 0, 39, 9}, 0, 0, {0, 0, 39, 9}},
      {"source cut at the bottom", 40, 40, {0, 2, 39, 9}, 0, 0, {0, 0, 39, 9}},
      {"single column", 1, 1, {0, 0, 0, 9}, 0, 0, {0, 0, 0, 9}},
  };
  for (const Layout& layout : kLayouts) {
    const std::unique_ptr<YBitmap> source(MakePositionBitmap(layout.sourceWidth, 10, 0x61));
    YBitmap target(YSize{layout.targetWidth, 10});
    target.Fill(kSentinel);
    target.SetClipRect(layout.clip);
    const std::unique_ptr<YBitmap> expected =
        ReferenceCopy(target, *source, layout.rect, layout.sourceX, layout.sourceY, layout.clip);
    YRect area = layout.rect;
    target.CopyRect(area, *source, layout.sourceX, layout.sourceY);
    ExpectSamePixels(target, *expected, layout.name);
  }
}

// Rows of every width to 70 from every start within a 64-byte line of the target (whatever
// line the storage starts on) and four starts in the source: the aligning head, the line steps
// and the tails each end where the row does.
TEST(CopyRectBetweenBitmaps, EveryStartInALineAndEveryWidthMatchesThePerPixelCopy) {
  const std::unique_ptr<YBitmap> source(MakePositionBitmap(90, 2, 0x4B));
  const YRect clip{0, 0, 89, 1};
  for (std::int32_t left = 0; left < 16; ++left) {
    for (std::int32_t sourceX = 0; sourceX < 4; ++sourceX) {
      for (std::int32_t w = 1; w <= 70; ++w) {
        YBitmap target(YSize{90, 2});
        target.Fill(kSentinel);
        const YRect rect{left, 1, left + w - 1, 1};
        const std::unique_ptr<YBitmap> expected = ReferenceCopy(target, *source, rect, sourceX, 0, clip);
        YRect area = rect;
        target.CopyRect(area, *source, sourceX, 0);
        ExpectSamePixels(target, *expected, "start " + std::to_string(left) + ", source " + std::to_string(sourceX) +
                                                ", width " + std::to_string(w));
      }
    }
  }
}

TEST(FillRect, FillsTheClippedRectangleAndReportsIt) {
  YBitmap bitmap(YSize{12, 10});
  bitmap.Fill(kSentinel);
  bitmap.SetClipRect(kClip);
  YRect rect{-4, 5, 3, 40};
  bitmap.FillRect(rect, 0x11223344);
  EXPECT_EQ(rect, (YRect{2, 5, 3, 7}));
  for (std::int32_t y = 0; y < 10; ++y) {
    for (std::int32_t x = 0; x < 12; ++x) {
      const bool inside = x >= 2 && x <= 3 && y >= 5 && y <= 7;
      ASSERT_EQ(bitmap.GetPixel(x, y), inside ? 0x11223344u : kSentinel);
    }
  }
  YRect outside{20, 20, 30, 30};
  bitmap.FillRect(outside, 0);
  EXPECT_TRUE(outside.IsEmpty());
}

TEST(Fill, APalettedBitmapChangesItsPaletteNotItsIndexes) {
  YBitmap bitmap;
  bitmap.SetSizePaletted(YSize{2, 2});
  for (int i = 0; i < 4; ++i) YBitmapWriter(bitmap).PaletteBlock()->indexes[i] = static_cast<std::uint8_t>(i * 7);
  bitmap.Fill(0xFF00FF00);
  for (std::uint32_t entry : bitmap.GetPaletteBlock()->palette) EXPECT_EQ(entry, 0xFF00FF00u);
  EXPECT_EQ(bitmap.GetPaletteBlock()->indexes[3], 21);
}

}  // namespace
