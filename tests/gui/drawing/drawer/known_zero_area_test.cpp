// The AlphaBlend blits onto pixels that a fill with 0 left, which they write without reading,
// against the same blits onto the same pixels not known to be 0: every pixel equal; and every
// other write forgets what was known.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>

#include "gui/drawing/drawer/BitmapBlits.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/images/ZeroArea.h"
#include "tests/gui/drawing/drawer/DrawerTestSupport.h"
#include "tests/gui/drawing/drawer/StretchTestSupport.h"

namespace known_zero_area_test {

namespace {

using namespace StretchTest;

// With inclusive edges {0, 0, 0, 0} would be one pixel, so an empty rectangle needs its right and
// bottom edges below its left and top.
constexpr YRect kNone{0, 0, -1, -1};

// area is what is known to be 0, written is the rectangle drawn over it, and expected is the part
// that may still be called known.
struct PieceRow {
  const char* name;
  YRect area;
  YRect written;
  YRect expected;
};

void PrintTo(const PieceRow& row, std::ostream* out) { *out << row.name; }

class LargestPiece : public testing::TestWithParam<PieceRow> {};

TEST_P(LargestPiece, IsTheLargestRectangleOfTheAreaBesideTheWrite) {
  const PieceRow& row = GetParam();
  EXPECT_EQ(LargestPieceBeside(row.area, row.written), row.expected);
}

// In the row where below is largest, the write leaves 100 * 20 = 2000 pixels above, 100 * 27 =
// 2700 below and 10 * 50 = 500 on either side, so rows 23 to 49 win. Where left is largest,
// columns 0 to 59 give 60 * 50 = 3000 against 37 * 50 = 1850 on the right. A write may reach past
// the area, as at the right column, and only the overlap counts.
INSTANTIATE_TEST_SUITE_P(
    Rows, LargestPiece,
    testing::Values(PieceRow{"Missed", {0, 0, 99, 49}, {100, 0, 110, 49}, {0, 0, 99, 49}},
                    PieceRow{"AnEmptyWrite", {0, 0, 99, 49}, {5, 5, 4, 4}, {0, 0, 99, 49}},
                    PieceRow{"NothingKnown", kNone, {0, 0, 9, 9}, kNone},
                    PieceRow{"ARowAcrossPartOfTheTop", {0, 0, 99, 49}, {8, 0, 91, 7}, {0, 8, 99, 49}},
                    PieceRow{"ARowAtTheBottom", {0, 8, 99, 49}, {8, 42, 91, 49}, {0, 8, 99, 41}},
                    PieceRow{"AColumnAtTheLeft", {0, 8, 99, 41}, {0, 8, 7, 41}, {8, 8, 99, 41}},
                    PieceRow{"AColumnAtTheRight", {8, 8, 99, 41}, {92, 0, 120, 60}, {8, 8, 91, 41}},
                    PieceRow{"InTheMiddleBelowIsLargest", {0, 0, 99, 49}, {10, 20, 89, 22}, {0, 23, 99, 49}},
                    PieceRow{"InTheMiddleLeftIsLargest", {0, 0, 99, 49}, {60, 10, 62, 40}, {0, 0, 59, 49}},
                    PieceRow{"AllOfIt", {10, 10, 20, 20}, {0, 0, 30, 30}, kNone}));

// A skin's nine pieces and a few blits beside them, drawn after a fill with 0 across most of the
// target: straddling the filled area's edge, at half opacity, turned and as an arc.
void DrawAfterTheFill(YDrawer& drawer, const YBitmap& skin, const YBitmap& small) {
  // This rectangle starts left of and above the filled area's corner at 20,10, and the next one
  // runs past its far corner at 259,179, so both cross from known to unknown pixels.
  drawer.BitBlt({5, 3, 40, 30}, small, {0, 0}, 255, kPaintAlphaBlend);
  drawer.StretchBlt(YRect{250, 150, 299, 199}, small, {0, 0, 15, 15}, 128, kPaintAlphaBlend);
  // The 24 by 24 skin is cut into thirds of 8 pixels: corners are copied at their size, edges are
  // stretched along one direction and the centre along both.
  drawer.StretchBlt(YRect{28, 10, 251, 17}, skin, {8, 0, 15, 7}, 255, kPaintAlphaBlend);
  drawer.StretchBlt(YRect{28, 172, 251, 179}, skin, {8, 16, 15, 23}, 255, kPaintAlphaBlend);
  drawer.BitBlt({20, 10, 27, 17}, skin, {0, 0}, 255, kPaintAlphaBlend);
  drawer.BitBlt({252, 10, 259, 17}, skin, {16, 0}, 255, kPaintAlphaBlend);
  drawer.BitBlt({20, 172, 27, 179}, skin, {0, 16}, 200, kPaintAlphaBlend);
  drawer.BitBlt({252, 172, 259, 179}, skin, {16, 16}, 255, kPaintAlphaBlend);
  drawer.StretchBlt(YRect{20, 18, 27, 171}, skin, {0, 8, 7, 15}, 255, kPaintAlphaBlend);
  drawer.StretchBlt(YRect{252, 18, 259, 171}, skin, {16, 8, 23, 15}, 255, kPaintAlphaBlend);
  drawer.StretchBlt(YRect{28, 18, 251, 171}, skin, {8, 8, 15, 15}, 255, kPaintAlphaBlend);
  // This and the arc lie inside the centre just drawn, so they blend onto its pixels and no longer
  // onto zeros.
  drawer.RotatedBlt({60, 40, 119, 99}, small, {0, 0, 15, 15}, 0.7f, 255, kPaintAlphaBlend);
  drawer.StretchBltArc({130, 40, 189, 99}, small, {0, 0, 15, 15}, 0.5, 4.0, 255, kPaintAlphaBlend);
}

// Each blit of the skin keeps what it left beside it known, up to the centre, which covers the
// rest; the pixels are those of the same blits onto pixels not known to be 0.
TEST(KnownZeroArea, BlitsOntoTheFilledAreaLeaveWhatTheyLeaveOntoAnyZeroPixels) {
  for (const std::uint32_t seed : {1u, 2u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const RandomBitmap skin(24, 24, 10 + seed);
    const RandomBitmap small(16, 16, 20 + seed);
    YBitmap known(YSize{300, 200});
    FillRandomly(known, seed);
    YDrawerToYBitmap onKnown(nullptr, nullptr, &known);
    // Copy mode puts the 0 itself into the pixels, and the area around the fill keeps its random
    // values.
    onKnown.FillRectangle({20, 10, 259, 179}, 0, kPaintCopy);
    ASSERT_EQ(known.GetKnownZeroArea(), (YRect{20, 10, 259, 179}));
    // The copy has the same pixels but not the knowledge about them, which makes it the reference:
    // blits onto it have to read what they blend with.
    YBitmap unknown(known);
    ASSERT_TRUE(unknown.GetKnownZeroArea().IsEmpty());
    onKnown.StretchBlt(YRect{28, 10, 251, 17}, skin, {8, 0, 15, 7}, 255, kPaintAlphaBlend);
    // The write covers columns 28 to 251 of rows 10 to 17. Below it 240 * 162 pixels remain, far
    // more than the 8 * 170 at either side, so the known area now starts at row 18.
    EXPECT_EQ(known.GetKnownZeroArea(), (YRect{20, 18, 259, 179}));
    DrawAfterTheFill(onKnown, skin, small);
    EXPECT_TRUE(known.GetKnownZeroArea().IsEmpty());
    YDrawerToYBitmap onUnknown(nullptr, nullptr, &unknown);
    // The reference gets the same stretch ahead of the shared sequence, since both bitmaps must go
    // through the same blits in the same order.
    onUnknown.StretchBlt(YRect{28, 10, 251, 17}, skin, {8, 0, 15, 7}, 255, kPaintAlphaBlend);
    DrawAfterTheFill(onUnknown, skin, small);
    EXPECT_EQ(FirstDifference(known, unknown), -1);
  }
}

// The parameter is a write made between the fill with 0 and the blit that could profit from it.
class KnownZeroAreaForgotten : public testing::TestWithParam<BitmapChangeRow> {};

// After any other write, a blit blends onto the pixels as they are.
TEST_P(KnownZeroAreaForgotten, AfterAnyOtherWriteABlitBlendsOntoThePixels) {
  YBitmap target(YSize{120, 80});
  FillRandomly(target, 5);
  YDrawerToYBitmap drawer(nullptr, nullptr, &target);
  drawer.FillRectangle({10, 10, 109, 69}, 0, kPaintCopy);
  GetParam().change(target);
  // The whole area must be forgotten, even if the write touched a single pixel. Otherwise the blit
  // would write without reading and lose what the change left there.
  EXPECT_TRUE(target.GetKnownZeroArea().IsEmpty());
  // Taken after the change and before the blit, so it holds the pixels the blit has to blend with.
  YBitmap expected(target);
  const RandomBitmap source(100, 60, 8);
  for (std::int32_t y = 0; y < 60; ++y) {
    for (std::int32_t x = 0; x < 100; ++x) {
      // The source is exactly as large as the filled area, 100 by 60, so source pixel x,y meets
      // target pixel 10 + x,10 + y and each formerly known pixel is checked.
      std::uint32_t pixel = expected.GetPixel(10 + x, 10 + y);
      PaintBlend::BlendSample<PaintBlend::AlphaBlend>(pixel, source.GetPixel(x, y), 255);
      expected.SetPixel(10 + x, 10 + y, pixel);
    }
  }
  drawer.BitBlt({10, 10, 109, 69}, source, {0, 0}, 255, kPaintAlphaBlend);
  EXPECT_EQ(FirstDifference(target, expected), -1);
}

// The writes go through the drawer, through single pixels, through a writer and through a change
// of size. Unlike the AlphaBlend blits, which leave the largest piece beside them known, these
// leave nothing known.
INSTANTIATE_TEST_SUITE_P(
    Writes, KnownZeroAreaForgotten,
    testing::Values(BitmapChangeRow{"FilledWithAColour",
                              [](YBitmap& target) {
                                YDrawerToYBitmap(nullptr, nullptr, &target).FillRectangle({30, 20, 60, 40}, 0x80FF2000,
                                                                                          kPaintAlphaBlend);
                              }},
                    BitmapChangeRow{"CopiedInto",
                              [](YBitmap& target) {
                                YDrawerToYBitmap(nullptr, nullptr, &target)
                                    .BitBlt({15, 15, 40, 40}, RandomBitmap(30, 30, 3), {0, 0}, 255, kPaintCopy);
                              }},
                    BitmapChangeRow{"SampledByAStretchOfAnotherMode",
                              [](YBitmap& target) {
                                YDrawerToYBitmap(nullptr, nullptr, &target)
                                    .StretchBlt(YRect{15, 15, 90, 60}, RandomBitmap(9, 9, 4), {0, 0, 8, 8}, 255, kPaintAdd);
                              }},
                    BitmapChangeRow{"SetPixelByPixel", [](YBitmap& target) { target.SetPixel(50, 30, 0xFF123456); }},
                    BitmapChangeRow{"WrittenThroughAWriter",
                              [](YBitmap& target) {
                                const YBitmapWriter write(target);
                                // Every seventh of the 120 * 80 = 9600 pixels is set directly in
                                // memory, both inside and outside the filled area.
                                for (std::int32_t i = 0; i < 120 * 80; i += 7) write.Pixels()[i] = 0xFF00FF00;
                              }},
                    BitmapChangeRow{"ResizedAndRefilled",
                              [](YBitmap& target) {
                                // The bitmap gets its old size back, so the blit's rectangle still
                                // fits although the storage was given up in between.
                                target.Clear();
                                target.SetSize(YSize{120, 80});
                              }}));

}  // namespace

}  // namespace known_zero_area_test
