/*
 * Checks the operations that move or mix whole pixels of a YBitmap: rotated copies, a blended
 * vertical line, the flip, the quarter turn and the colours given to transparent pixels. A case
 * builds a few pixels by hand, runs one operation and reads the result through GetPixel, or
 * through the palette block for paletted bitmaps. Grid and Pixels turn a flat vector into a bitmap
 * and back, so the bleeding cases compare whole images in one step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ImageTestSupport.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

TEST(RotatedCopy, AZeroAngleCopiesAndOnePixelWideDrawsNothing) {
  const std::unique_ptr<YBitmap> source(MakePositionBitmap(5, 5, 0xFF));
  YBitmap target(YSize{7, 7});
  target.Fill(0);
  // Rectangle edges are inclusive: columns 1 to 5 are five pixels for source columns 0 to 4, so
  // source (x, y) lands on (x + 1, y + 1).
  YRect rect{1, 1, 5, 5};
  target.RotatedCopy(rect, *source, 0, 0, 4, 4, 0, 0xFF000000);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) ASSERT_EQ(target.GetPixel(x + 1, y + 1), source->GetPixel(x, y));
  }
  EXPECT_EQ(target.GetPixel(0, 0), 0u);
  // Left equals right, a span of zero, so even with a turn of half a radian column 2 must stay at
  // 0.
  YRect thin{2, 0, 2, 6};
  target.Fill(0);
  target.RotatedCopy(thin, *source, 0, 0, 4, 4, 0.5f, 0xFF000000);
  for (int y = 0; y < 7; ++y) EXPECT_EQ(target.GetPixel(2, y), 0u);
}

TEST(RotatedCopy, AQuarterTurnMovesCornersAndKeepsPixelsOutsideTheSource) {
  YBitmap source(YSize{3, 3});
  source.Fill(0xFF000000);
  source.SetPixel(1, 0, 0xFFFF0000);
  YBitmap target(YSize{3, 3});
  target.Fill(0x12345678);
  YRect rect{0, 0, 2, 2};
  target.RotatedCopy(rect, source, 0, 0, 2, 2, float(M_PI / 2), 0x80000000);
  // Destination (0, 1) reads source (1, 0) after a quarter turn about the centre.
  EXPECT_EQ(target.GetPixel(0, 1), 0x80FF0000u);
  // The centre maps to itself, and its opaque black takes alpha 0x80 from the opacity instead of
  // blending with the old 0x12345678.
  EXPECT_EQ(target.GetPixel(1, 1), 0x80000000u);
  // A wide source rectangle turned leaves corners whose position falls outside it.
  YBitmap wide(YSize{5, 1});
  YBitmap out(YSize{5, 5});
  // A new bitmap is white, so 7 cannot come from the source: a pixel still holding it was skipped.
  out.Fill(7);
  YRect all{0, 0, 4, 4};
  out.RotatedCopy(all, wide, 0, 0, 4, 0, 0.25f, 0xFF000000);
  EXPECT_EQ(out.GetPixel(0, 0), 7u);
}

TEST(OverlayVerticalLine, BlendsByTheRule) {
  YBitmap bitmap(YSize{3, 4});
  bitmap.SetPixel(1, 0, 0x00445566);
  bitmap.SetPixel(1, 1, Argb(255, 100, 0, 200));
  bitmap.SetPixel(1, 2, Argb(40, 100, 0, 200));
  bitmap.SetPixel(1, 3, 0x99999999);
  // The clip keeps rows 0 to 2. The line below is asked for from 5 up to -2, so its ends have to
  // be put in order and cut to the clip, and row 3 keeps its old value.
  bitmap.SetClipRect(YRect{0, 0, 2, 2});
  bitmap.OverlayVerticalLine(1, 5, -2, Argb(128, 0, 200, 100));
  EXPECT_EQ(bitmap.GetPixel(1, 0), Argb(128, 0, 200, 100));
  // An opaque pixel mixes with weights 128 and 127 and stays opaque: red 12700 >> 8 = 49, green
  // 25600 >> 8 = 100, blue 38200 >> 8 = 149.
  EXPECT_EQ(bitmap.GetPixel(1, 1), Argb(255, (100 * 127) >> 8, (200 * 128) >> 8, (100 * 128 + 200 * 127) >> 8));
  EXPECT_EQ(bitmap.GetPixel(1, 2) >> 24, 168u);
  EXPECT_EQ(bitmap.GetPixel(1, 3), 0x99999999u);
  bitmap.OverlayVerticalLine(3, 0, 2, 0xFF000000);
  bitmap.OverlayVerticalLine(0, 0, 2, 0xFF0000FF);
  // The >> 8 mix would give blue 255 * 255 >> 8 = 254; the full 0xFF shows that an opaque colour
  // replaces the pixel.
  EXPECT_EQ(bitmap.GetPixel(0, 1), 0xFF0000FFu);
}

TEST(FlipVertical, SwapsRowsOfEitherForm) {
  std::unique_ptr<YBitmap> bitmap(MakePositionBitmap(2, 3, 1));
  YBitmap original(*bitmap);
  bitmap->FlipVertical();
  EXPECT_EQ(bitmap->GetPixel(1, 0), original.GetPixel(1, 2));
  EXPECT_EQ(bitmap->GetPixel(1, 1), original.GetPixel(1, 1));
  YBitmap paletted;
  paletted.SetSizePaletted(YSize{2, 2});
  const std::uint8_t indexes[4] = {1, 2, 3, 4};
  std::copy_n(indexes, 4, YBitmapWriter(paletted).PaletteBlock()->indexes);
  paletted.FlipVertical();
  EXPECT_EQ(paletted.GetPaletteBlock()->indexes[0], 3);
  EXPECT_EQ(paletted.GetPaletteBlock()->indexes[3], 2);
}

TEST(RotateClockwise, TurnsPixelsAndIndexes) {
  YBitmap pair(YSize{2, 1});
  pair.SetPixel(0, 0, 0xAAAAAAAA);
  pair.SetPixel(1, 0, 0xBBBBBBBB);
  pair.RotateClockwise();
  ASSERT_EQ(pair.GetWidth(), 1);
  ASSERT_EQ(pair.GetHeight(), 2);
  EXPECT_EQ(pair.GetPixel(0, 0), 0xAAAAAAAAu);
  EXPECT_EQ(pair.GetPixel(0, 1), 0xBBBBBBBBu);

  std::unique_ptr<YBitmap> bitmap(MakePositionBitmap(4, 3, 2));
  YBitmap original(*bitmap);
  bitmap->SetClipRect(YRect{1, 1, 1, 1});
  bitmap->RotateClockwise();
  // Width and height trade places, so the old clip is dropped for the whole of the new 3 x 4
  // bitmap.
  EXPECT_EQ(bitmap->GetClipRect(), (YRect{0, 0, 2, 3}));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 3; ++x) ASSERT_EQ(bitmap->GetPixel(x, y), original.GetPixel(y, 2 - x));
  }
  // The old top-left pixel ends top right.
  EXPECT_EQ(bitmap->GetPixel(2, 0), original.GetPixel(0, 0));

  YBitmap paletted;
  paletted.SetSizePaletted(YSize{3, 2});
  for (int i = 0; i < 6; ++i) YBitmapWriter(paletted).PaletteBlock()->indexes[i] = static_cast<std::uint8_t>(i);
  YBitmapWriter(paletted).PaletteBlock()->palette[4] = 0xFF444444;
  paletted.RotateClockwise();
  ASSERT_TRUE(paletted.IsPaletted());
  ASSERT_EQ(paletted.GetWidth(), 2);
  // The rows 0 1 2 and 3 4 5 are read column by column from the bottom up: 3 0, 4 1, 5 2. Indexes
  // move while the palette entries stay where they are.
  const std::uint8_t expected[6] = {3, 0, 4, 1, 5, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(paletted.GetPaletteBlock()->indexes[i], expected[i]);
  EXPECT_EQ(paletted.GetPaletteBlock()->palette[4], 0xFF444444u);
}

// The vector has to hold whole rows: the height is size / width, and the copy writes all of the
// pixels whatever that height is.
YBitmap Grid(const std::vector<std::uint32_t>& pixels, std::int32_t width) {
  YBitmap bitmap(YSize{width, static_cast<std::int32_t>(pixels.size()) / width});
  std::copy(pixels.begin(), pixels.end(), YBitmapWriter(bitmap).Pixels());
  return YBitmap(bitmap);
}

std::vector<std::uint32_t> Pixels(const YBitmap& bitmap) {
  return std::vector<std::uint32_t>(bitmap.GetPixels(), bitmap.GetPixels() + bitmap.GetWidth() * bitmap.GetHeight());
}

struct BleedRow {
  const char* name;
  std::vector<std::uint32_t> before;
  std::vector<std::uint32_t> after;
};

class BleedTransparentColors : public testing::TestWithParam<BleedRow> {};

TEST_P(BleedTransparentColors, GivesTransparentPixelsTheirNeighboursColours) {
  YBitmap bitmap = Grid(GetParam().before, 3);
  // Cleared so that the flag seen below comes from the bleeding. It is expected even for the
  // "Opaque" row, where no pixel changes.
  bitmap.ClearChanged();
  bitmap.BleedTransparentColors();
  EXPECT_EQ(Pixels(bitmap), GetParam().after);
  EXPECT_TRUE(bitmap.IsChanged());
}

constexpr std::uint32_t T = 0x00123456;   // a transparent pixel of any colour
constexpr std::uint32_t M = 0x00FF0000;   // the marker
// With its alpha taken away pure red would equal the marker M, so pixels coloured from R are
// expected as 0x00FE0000.
constexpr std::uint32_t R = 0xFFFF0000;   // opaque pure red
constexpr std::uint32_t G = 0xFF00FF00;
// The alpha 0x80 is below that of G, so a transparent pixel touching both turns green.
constexpr std::uint32_t B = 0x800000FF;

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BleedTransparentColors,
    testing::Values(
        BleedRow{"Opaque", {R, G, R, G, R, G, R, G, R}, {R, G, R, G, R, G, R, G, R}},
        BleedRow{"Transparent", {T, T, T, T, T, T, T, T, T}, {M, M, M, M, M, M, M, M, M}},
        BleedRow{"RedCentre", {T, T, T, T, R, T, T, T, T},
                 {0x00FE0000, 0x00FE0000, 0x00FE0000, 0x00FE0000, R, 0x00FE0000, 0x00FE0000, 0x00FE0000, 0x00FE0000}},
        // The greater alpha wins; a tie keeps the first neighbour in column order.
        BleedRow{"GreatestAlphaWins", {B, T, G, T, T, T, T, T, T},
                 {B, 0x0000FF00, G, 0x000000FF, 0x0000FF00, 0x0000FF00, 0x0000FF00, 0x000000FF, 0x0000FF00}},
        BleedRow{"TieKeepsTheFirst", {G, T, 0xFF0000FF, T, T, T, T, T, T},
                 {G, 0x0000FF00, 0xFF0000FF, 0x0000FF00, 0x0000FF00, 0x000000FF, 0x0000FF00, 0x0000FF00, 0x0000FF00}}),
    [](const testing::TestParamInfo<BleedRow>& info) { return std::string(info.param.name); });

TEST(BleedTransparentColorsWalk, GoesOnAlongDiagonalsOnly) {
  YBitmap square(YSize{5, 5});
  square.Fill(T);
  square.SetPixel(0, 0, G);
  square.BleedTransparentColors();
  for (std::int32_t y = 0; y < 5; ++y) {
    for (std::int32_t x = 0; x < 5; ++x) {
      if (x != 0 || y != 0) {
        ASSERT_EQ(square.GetPixel(x, y), 0x0000FF00u) << x << ", " << y;
      }
    }
  }
  // In one row no diagonal leads on: beyond the first neighbour the marker stays.
  YBitmap row(YSize{5, 1});
  row.Fill(T);
  row.SetPixel(0, 0, G);
  row.BleedTransparentColors();
  EXPECT_EQ(Pixels(row), (std::vector<std::uint32_t>{G, 0x0000FF00, M, M, M}));
}

}  // namespace
