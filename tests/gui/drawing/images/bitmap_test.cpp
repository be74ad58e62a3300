/*
 * Checks how YBitmap handles its storage, palette, clip rectangle, flags and texture as it is
 * sized, copied and drawn on. Plain tests build a bitmap, change it and read it back. One
 * parameterized suite feeds unusable sizes to the true color and paletted sizing calls. Another
 * runs one operation per table row on a 4 x 4 bitmap that starts with a clear changed flag and a
 * fake texture. Its deleter must be installed before its tests run, and they read a shared counter
 * as differences, so earlier deletions don't matter.
 */
#include "gui/drawing/images/YBitmap.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ImageTestSupport.h"
#include "foundation/system/YException.h"

namespace {

TEST(YBitmap, ANewSizeIsOpaqueWhiteWithTheWholeClip) {
  YBitmap bitmap(YSize{3, 2});
  EXPECT_EQ(bitmap.GetWidth(), 3);
  EXPECT_EQ(bitmap.GetHeight(), 2);
  // Right and bottom are inclusive, so a 3 x 2 bitmap has its last column at 2 and its last row at
  // 1.
  EXPECT_EQ(bitmap.GetClipRect(), (YRect{0, 0, 2, 1}));
  EXPECT_EQ(bitmap.GetFlags(), YImage::kDisplayScaled | YImage::kChanged);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bitmap.GetPixels()[i], 0xFFFFFFFFu);
}

TEST(YBitmap, TheSameSizeKeepsThePixelsAndSetsTheChangedFlag) {
  YBitmap bitmap(YSize{2, 2});
  bitmap.Fill(0x12345678);
  // A new bitmap already carries the changed flag, so without this the last check would pass even
  // if SetSize left the flag alone.
  bitmap.ClearChanged();
  bitmap.SetSize(YSize{2, 2});
  EXPECT_EQ(bitmap.GetPixel(1, 1), 0x12345678u);
  EXPECT_TRUE(bitmap.IsChanged());
}

// Constant pixels are read where they lie, and never written or freed: a copy owns its own, and the
// same size asked again gets new white pixels instead of keeping them to be written over. The
// pixels here lie in read-only memory, so that a write or a free would stop the test.
TEST(YBitmap, ConstantPixelsAreReadInPlaceAndNeverWrittenOrFreed) {
  static const std::uint32_t kPixels[6] = {1, 2, 3, 4, 5, 6};
  YBitmap bitmap;
  bitmap.SetSizeOverConstantPixels(YSize{3, 2}, kPixels);
  ASSERT_EQ(bitmap.GetPixels(), kPixels);
  EXPECT_EQ(bitmap.GetWidth(), 3);
  EXPECT_EQ(bitmap.GetPixel(2, 1), 6u);
  const YBitmap copy(bitmap);
  EXPECT_NE(copy.GetPixels(), kPixels);
  EXPECT_EQ(copy.GetPixel(2, 1), 6u);
  bitmap.SetSize(YSize{3, 2});
  EXPECT_NE(bitmap.GetPixels(), kPixels);
  EXPECT_EQ(bitmap.GetPixel(2, 1), 0xFFFFFFFFu);
  // SetSize has just replaced the constant array with the bitmap's own pixels, so it is put back
  // to give the next call the same starting point.
  bitmap.SetSizeOverConstantPixels(YSize{3, 2}, kPixels);
  bitmap.SetSizeToOverwrite(YSize{3, 2});
  EXPECT_NE(bitmap.GetPixels(), kPixels);
  bitmap.SetSizeOverConstantPixels(YSize{3, 2}, kPixels);
  bitmap.Clear();
  EXPECT_EQ(bitmap.GetPixels(), nullptr);
  // Read after Clear, when the bitmap has let go of the array, to show that its last element kept
  // its value.
  EXPECT_EQ(kPixels[5], 6u);
}

TEST(YBitmap, APalettedBitmapOfTheSameSizeBecomesWhiteTrueColor) {
  YBitmap bitmap;
  bitmap.SetSizePaletted(YSize{2, 2});
  // Equal width and height are not enough to keep the storage: the format differs, so this call
  // has to replace the indexes and palette with white pixels.
  bitmap.SetSize(YSize{2, 2});
  EXPECT_FALSE(bitmap.IsPaletted());
  EXPECT_EQ(bitmap.GetPixel(0, 0), 0xFFFFFFFFu);
}

struct BadSizeRow {
  YSize size;
  // True for sizes too large to allocate, which raise an exception. Zero and negative sides give
  // an empty bitmap without one.
  bool raises;
};

class YBitmapBadSize : public testing::TestWithParam<BadSizeRow> {};

TEST_P(YBitmapBadSize, LeavesAnEmptyBitmapAndTheChangedFlag) {
  // Starts with real pixels, so the checks below show that a refused size drops the old contents
  // instead of keeping them.
  YBitmap bitmap(YSize{4, 4});
  bitmap.ClearChanged();
  bool raised = false;
  try {
    bitmap.SetSize(GetParam().size);
  } catch (const YException& e) {
    raised = true;
    EXPECT_EQ(e.GetMessage(), YString("Out of memory."));
  }
  // The checks from here on run whether or not SetSize raised, so both outcomes must leave the
  // same empty state.
  EXPECT_EQ(raised, GetParam().raises);
  EXPECT_TRUE(bitmap.IsEmpty());
  EXPECT_EQ(bitmap.GetHeight(), 0);
  EXPECT_EQ(bitmap.GetPixels(), nullptr);
  EXPECT_EQ(bitmap.GetClipRect(), YRect{});
  EXPECT_FALSE(bitmap.IsChanged());
  // The paletted form refuses the same sizes.
  YBitmap paletted;
  // The lambda turns an exception into a bool, so one comparison covers the rows that raise and
  // those that don't.
  EXPECT_EQ(
      [&] {
        try {
          paletted.SetSizePaletted(GetParam().size);
        } catch (const YException&) {
          return true;
        }
        return false;
      }(),
      GetParam().raises);
  EXPECT_TRUE(paletted.IsEmpty());
}

// 70000 x 70000 is 4,900,000,000 pixels, more than 32 bits can count; a wrapped product of
// 605,032,704 would look like a possible size. INT32_MAX x 2 is 4,294,967,294, which still fits in
// 32 unsigned bits but not in a signed int.
INSTANTIATE_TEST_SUITE_P(Sizes, YBitmapBadSize,
                         testing::Values(BadSizeRow{{0, 5}, false}, BadSizeRow{{5, 0}, false},
                                         BadSizeRow{{-1, 5}, false}, BadSizeRow{{5, -1}, false},
                                         BadSizeRow{{70000, 70000}, true}, BadSizeRow{{INT32_MAX, 2}, true}));

TEST(YBitmap, ACopyStartsFromNewFlagsAndAssignKeepsItsOwn) {
  YBitmap source(YSize{2, 1});
  source.Fill(0x80112233);
  // Both flags and the density are moved off their defaults, so a copy that took them over would
  // differ from a new bitmap.
  source.SetFlag(YImage::kDisplayScaled, false);
  source.SetFlag(YImage::kNearestNeighbour, true);
  source.SetPixelDensity(2);

  const YBitmap copy(source);
  EXPECT_EQ(copy.GetFlags(), YImage::kDisplayScaled | YImage::kChanged);
  EXPECT_EQ(copy.GetPixelDensity(), 1);
  EXPECT_EQ(copy.GetPixel(1, 0), 0x80112233u);

  YBitmap target(YSize{5, 5});
  target.SetFlag(YImage::kDisplayScaled, false);
  target.SetPixelDensity(3);
  target.ClearChanged();
  target.Assign(source);
  // The target had turned kDisplayScaled off and it stays off, while the source's
  // kNearestNeighbour is not taken over; only the changed flag is added.
  EXPECT_EQ(target.GetFlags(), YImage::kChanged);
  EXPECT_EQ(target.GetPixelDensity(), 3);
  EXPECT_EQ(target.GetWidth(), 2);
  // The clip follows the new 2 x 1 size; the old 5 x 5 clip would reach past the pixels.
  EXPECT_EQ(target.GetClipRect(), (YRect{0, 0, 1, 0}));
  // Assigning a bitmap to itself must keep its pixels: freeing the old storage before copying
  // would lose them.
  target.Assign(target);
  EXPECT_EQ(target.GetPixel(0, 0), 0x80112233u);
}

TEST(YBitmap, ACopyOfAPalettedBitmapOwnsItsIndexes) {
  auto source = std::make_unique<YBitmap>();
  source->SetSizePaletted(YSize{3, 1});
  for (int i = 0; i < 256; ++i)
    YBitmapWriter(*source).PaletteBlock()->palette[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
  for (int i = 0; i < 3; ++i) YBitmapWriter(*source).PaletteBlock()->indexes[i] = static_cast<std::uint8_t>(10 + i);
  YBitmap copy(*source);
  // The source is destroyed before the copy is read, so a copy that shared its block would be left
  // pointing at freed memory.
  source.reset();
  ASSERT_TRUE(copy.IsPaletted());
  EXPECT_EQ(copy.GetPaletteBlock()->indexes[2], 12);
  EXPECT_EQ(copy.GetPaletteBlock()->palette[200], 0xFF0000C8u);
  copy.ConvertToTrueColor();
  EXPECT_FALSE(copy.IsPaletted());
  // Pixel 1 has index 10 + 1 = 11, and palette entry 11 is 0xFF00000B.
  EXPECT_EQ(copy.GetPixel(1, 0), 0xFF00000Bu);
}

TEST(YBitmap, SetAlphaChangesOnlyAlphaOfPixelsOrPalette) {
  YBitmap bitmap(YSize{2, 1});
  bitmap.Fill(0xFF123456);
  bitmap.SetAlpha(0x40);
  EXPECT_EQ(bitmap.GetPixel(0, 0), 0x40123456u);
  YBitmap paletted;
  paletted.SetSizePaletted(YSize{2, 1});
  paletted.Fill(0xFF654321);
  paletted.SetAlpha(7);
  // The alpha goes into the palette, not the indexes, and the last entry shows that the change
  // reaches the palette's end.
  EXPECT_EQ(paletted.GetPaletteBlock()->palette[255], 0x07654321u);
}

TEST(YBitmap, SetClipRectIsClampedToTheBitmap) {
  YBitmap bitmap(YSize{10, 8});
  bitmap.SetClipRect(YRect{-3, 2, 40, 5});
  // Left -3 rises to 0 and right 40 drops to 9, the last column of ten; 2 and 5 already lie within
  // the eight rows.
  EXPECT_EQ(bitmap.GetClipRect(), (YRect{0, 2, 9, 5}));
  YRect rect{-5, -5, 3, 20};
  // Cuts the rectangle in place and returns true when nothing is left of it. Here the top goes
  // from -5 to 2 and the bottom from 20 to 5, the edges of the clip set above.
  EXPECT_FALSE(bitmap.ClipToClipRect(rect));
  EXPECT_EQ(rect, (YRect{0, 2, 3, 5}));
  YRect outside{20, 0, 30, 1};
  EXPECT_TRUE(bitmap.ClipToClipRect(outside));
}

// Every operation either sets the changed flag or leaves it; those that free the pixels delete the
// texture with them.
struct FlagRow {
  // Becomes part of the test's name, so it must be unique in the table and free of spaces and
  // punctuation.
  const char* name;
  bool paletted;
  std::function<void(YBitmap&)> operation;
  bool changed;
  // Also decides whether GetTexture must return null afterwards.
  bool textureDeleted;
};

class YBitmapChangedFlag : public testing::TestWithParam<FlagRow> {
 protected:
  // Runs once before the suite's first test, so that deletions are counted and the fake textures
  // never reach a real deleter.
  static void SetUpTestSuite() { SetTextureDeleter(&TextureCount::Delete); }
};

TEST_P(YBitmapChangedFlag, FollowsTheRule) {
  const FlagRow& row = GetParam();
  YBitmap bitmap;
  if (row.paletted) {
    bitmap.SetSizePaletted(YSize{4, 4});
    bitmap.Fill(0xFF808080);
  } else {
    bitmap.SetSize(YSize{4, 4});
  }
  // Sizing and filling set the flag, so it is cleared last; what is read later comes from the
  // row's operation alone.
  bitmap.ClearChanged();
  bitmap.SetTexture(TextureCount::Fake());
  const int before = TextureCount::deleted;
  row.operation(bitmap);
  EXPECT_EQ(bitmap.IsChanged(), row.changed);
  EXPECT_EQ(TextureCount::deleted - before, row.textureDeleted ? 1 : 0);
  EXPECT_EQ(bitmap.GetTexture() == nullptr, row.textureDeleted);
  // A bitmap that is destroyed while holding a texture deletes it too: the temporary below ends
  // with its statement and must add exactly one.
  const int beforeDestruction = TextureCount::deleted;
  { YBitmap().SetTexture(TextureCount::Fake()); }
  EXPECT_EQ(TextureCount::deleted - beforeDestruction, 1);
}

// Made on first use and never deleted, so the rows can share it. Its 6 x 6 size differs from the 4
// x 4 target, which makes Assign replace the storage and drop the texture.
YBitmap& Source() {
  static YBitmap* source = MakePositionBitmap(6, 6, 0xFF);
  return *source;
}

INSTANTIATE_TEST_SUITE_P(
    Operations, YBitmapChangedFlag,
    testing::Values(
        FlagRow{"SetSizeSame", false, [](YBitmap& b) { b.SetSize(YSize{4, 4}); }, true, false},
        FlagRow{"SetSizeNew", false, [](YBitmap& b) { b.SetSize(YSize{5, 4}); }, true, true},
        FlagRow{"SetSizeZero", false, [](YBitmap& b) { b.SetSize(YSize{0, 0}); }, false, true},
        FlagRow{"SetSizePaletted", false, [](YBitmap& b) { b.SetSizePaletted(YSize{4, 4}); }, true, true},
        FlagRow{"Clear", false, [](YBitmap& b) { b.Clear(); }, false, true},
        FlagRow{"Assign", false, [](YBitmap& b) { b.Assign(Source()); }, true, true},
        FlagRow{"SetAlpha", false, [](YBitmap& b) { b.SetAlpha(3); }, true, false},
        FlagRow{"ConvertToTrueColor", true, [](YBitmap& b) { b.ConvertToTrueColor(); }, true, true},
        FlagRow{"ConvertTrueColorAgain", false, [](YBitmap& b) { b.ConvertToTrueColor(); }, false, false},
        FlagRow{"Fill", false, [](YBitmap& b) { b.Fill(1); }, true, false},
        FlagRow{"FillRect",
                false,
                [](YBitmap& b) {
                  // A named variable is needed because the call writes the clipped rectangle back
                  // into it.
                  YRect r{1, 1, 2, 2};
                  b.FillRect(r, 1);
                },
                true, false},
        FlagRow{"FillRectOutside",
                false,
                [](YBitmap& b) {
                  // Starts at 10 while the clip ends at 3, so no pixel is written and the flag
                  // must stay clear.
                  YRect r{10, 10, 12, 12};
                  b.FillRect(r, 1);
                },
                false, false},
        FlagRow{"CopyRect",
                false,
                [](YBitmap& b) {
                  YRect r{0, 0, 1, 1};
                  b.CopyRect(r, Source(), 0, 0);
                },
                true, false},
        FlagRow{"RotatedCopy",
                false,
                [](YBitmap& b) {
                  YRect r{0, 0, 3, 3};
                  b.RotatedCopy(r, Source(), 0, 0, 5, 5, 0.3f, 0xFF000000);
                },
                true, false},
        FlagRow{"StretchCopy",
                false,
                [](YBitmap& b) {
                  YRect r{0, 0, 3, 3};
                  b.StretchCopy(r, Source(), 0, 0, 5, 5, 0xFF000000, 1);
                },
                true, false},
        FlagRow{"StretchCopyOutside",
                false,
                [](YBitmap& b) {
                  YRect r{10, 10, 13, 13};
                  b.StretchCopy(r, Source(), 0, 0, 5, 5, 0xFF000000, 1);
                },
                false, false},
        FlagRow{"OverlayVerticalLine", false, [](YBitmap& b) { b.OverlayVerticalLine(1, 0, 3, 0x80FF0000); }, true,
                false},
        FlagRow{"OverlayVerticalLineOutside", false, [](YBitmap& b) { b.OverlayVerticalLine(9, 0, 3, 0x80FF0000); },
                false, false},
        FlagRow{"NearestNeighbourOn", false, [](YBitmap& b) { b.SetFlag(YImage::kNearestNeighbour, true); }, true,
                false},
        FlagRow{"NearestNeighbourOffAlready", false,
                [](YBitmap& b) { b.SetFlag(YImage::kNearestNeighbour, false); }, false, false},
        FlagRow{"DisplayScaledOff", false, [](YBitmap& b) { b.SetFlag(YImage::kDisplayScaled, false); }, false, false},
        FlagRow{"SetPixel", false, [](YBitmap& b) { b.SetPixel(1, 2, 0xFF102030); }, true, false},
        FlagRow{"Writer", false, [](YBitmap& b) { YBitmapWriter(b).Pixels()[5] = 0xFF102030; }, true, false},
        FlagRow{"WriterPalette", true, [](YBitmap& b) { YBitmapWriter(b).PaletteBlock()->palette[9] = 0xFF102030; },
                true, false},
        FlagRow{"FlipVertical", false, [](YBitmap& b) { b.FlipVertical(); }, true, false},
        FlagRow{"RotateClockwise", false, [](YBitmap& b) { b.RotateClockwise(); }, true, true},
        FlagRow{"BleedTransparentColors", false, [](YBitmap& b) { b.BleedTransparentColors(); }, true, false},
        FlagRow{"Halve", false, [](YBitmap& b) { b.Halve(Source()); }, true, true},
        FlagRow{"Resample", false, [](YBitmap& b) { b.Resample(Source(), YSize{5, 5}, 1); }, true, true},
        FlagRow{"RescaleSame", false, [](YBitmap& b) { b.Rescale(YSize{4, 4}, 1); }, false, false},
        FlagRow{"Rescale", false, [](YBitmap& b) { b.Rescale(YSize{7, 3}, 1); }, true, true},
        FlagRow{"AdjustBrightnessContrast", false, [](YBitmap& b) { b.AdjustBrightnessContrast(1, 0); }, true,
                false},
        FlagRow{"AdjustHSV", false, [](YBitmap& b) { b.AdjustHSV(0, 0, 0); }, true, false},
        FlagRow{"ChangeSaturation", false, [](YBitmap& b) { b.ChangeSaturation(0, 1); }, true, false},
        FlagRow{"InvertBrightness", false, [](YBitmap& b) { b.InvertBrightness(); }, true, false},
        FlagRow{"Invert", false, [](YBitmap& b) { b.Invert(); }, true, false},
        FlagRow{"SetSizeWithSystemBitmapSame", false, [](YBitmap& b) { b.SetSizeWithSystemBitmap(YSize{4, 4}); },
                false, false},
        FlagRow{"SetSizeWithSystemBitmapNew", false, [](YBitmap& b) { b.SetSizeWithSystemBitmap(YSize{3, 4}); },
                false, true},
        FlagRow{"SetSizePalettedWithSystemBitmap", false,
                [](YBitmap& b) { b.SetSizePalettedWithSystemBitmap(YSize{4, 4}, nullptr); }, true, true}),
    [](const testing::TestParamInfo<FlagRow>& info) { return std::string(info.param.name); });

}  // namespace
