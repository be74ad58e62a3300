/*
 * Runs the stretch, rotate and arc blits of a drawer on extreme rectangles, undefined angles, a
 * missing target and a paletted source, then checks the target's pixels or the frame around them.
 * The table from Blits() gives the five calls one signature, so the first and last tests can loop
 * over them with the same arguments. The middle test calls RotatedBlt and StretchBltArc directly,
 * because it varies the angles that the table fixes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "tests/gui/drawing/drawer/StretchTestSupport.h"

namespace {

using namespace StretchTest;

// 2^30 fits in an int32, but the span from -kHuge to kHuge is 2^31, one more than INT32_MAX, so a
// width taken in 32 bits would overflow.
constexpr std::int32_t kHuge = 1 << 30;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Blit = std::function<void(YDrawer&, const YRect&, const YBitmap&, const YRect&, std::int32_t mode)>;

// Opacity 200 is neither 0 nor 255, so the blits have to mix. The arc's range, 0.5 to 5.5, leaves
// out a wedge around straight down.
const std::vector<std::pair<const char*, Blit>>& Blits() {
  static const std::vector<std::pair<const char*, Blit>> blits = {
      {"StretchBlt", [](YDrawer& d, const YRect& r, const YBitmap& s, const YRect& sr, std::int32_t m) { d.StretchBlt(r, s, sr, 200, m); }},
      {"StretchBltH", [](YDrawer& d, const YRect& r, const YBitmap& s, const YRect& sr, std::int32_t m) { d.StretchBltH(r, s, sr, 200, m); }},
      {"StretchBltV", [](YDrawer& d, const YRect& r, const YBitmap& s, const YRect& sr, std::int32_t m) { d.StretchBltV(r, s, sr, 200, m); }},
      {"RotatedBlt", [](YDrawer& d, const YRect& r, const YBitmap& s, const YRect& sr, std::int32_t m) { d.RotatedBlt(r, s, sr, 0.7f, 200, m); }},
      {"StretchBltArc",
       [](YDrawer& d, const YRect& r, const YBitmap& s, const YRect& sr, std::int32_t m) { d.StretchBltArc(r, s, sr, 0.5, 5.5, 200, m); }},
  };
  return blits;
}

// Source rectangles in and far outside the bitmap (up to three bitmap sizes on each side), huge
// and reversed; destinations out to +-2^30 and the int32 limits. Nothing may be read outside the
// source (ASan watches the pixel arrays) or written outside the clip (the guard frame).
TEST(StretchBlitBadInput, ReadOnlyTheSourceAndWriteOnlyTheClip) {
  // Bitmaps one pixel wide or high are sampled by nearest pixel, larger ones bilinearly, so the
  // sizes reach both ways of reading.
  const YSize sizes[] = {YSize{1, 1}, YSize{1, 7}, YSize{7, 1}, YSize{30, 20}};
  // Edges are inclusive: the first rectangle fills the 48 x 40 target exactly, {20, 20, 20, 20} is
  // a single pixel, and the last one is reversed.
  const std::vector<YRect> destinations = {
      YRect{0, 0, 47, 39},     YRect{-kHuge, -kHuge, kHuge, kHuge}, YRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
      YRect{20, 20, 20, 20},   YRect{10, 5, 10, 30},                YRect{-kHuge, 12, 5, 12},
      YRect{kHuge, kHuge, INT32_MAX, INT32_MAX}, YRect{30, 30, -30, -30}};
  for (const YSize size : sizes) {
    const RandomBitmap source(size.width, size.height, 4);
    const std::int32_t w = size.width;
    const std::int32_t h = size.height;
    // With w = 30 the second rectangle covers columns -90 to -30 and the third starts at 30, one
    // past the last column. The final one is reversed only when w > 1; at w = 1 it is the whole
    // bitmap.
    const std::vector<YRect> sources = {
        YRect{0, 0, w - 1, h - 1},        YRect{-3 * w, 0, -w, h - 1},       YRect{w, 0, 4 * w, h - 1},
        YRect{0, -3 * h, w - 1, -1},      YRect{0, h, w - 1, 4 * h},         YRect{-3 * w, -3 * h, 4 * w, 4 * h},
        YRect{w - 1, h - 1, 4 * w, 4 * h}, YRect{-kHuge, -kHuge, kHuge, kHuge}, YRect{INT32_MIN, 0, INT32_MAX, h - 1},
        YRect{w - 1, 0, 0, h - 1}};
    for (const auto& [name, blit] : Blits()) {
      for (const YRect& destination : destinations) {
        for (const YRect& sourceRect : sources) {
          for (const std::int32_t mode : {kPaintAlphaBlend, kPaintCopy, kPaintInvert}) {
            // A fresh frame for each combination ties any damage to the one blit named in the
            // message.
            GuardFrame frame(48, 40);
            YDrawerToYBitmap drawer(nullptr, nullptr, &frame.target);
            blit(drawer, destination, source, sourceRect, mode);
            ASSERT_TRUE(frame.FrameIntact())
                << name << " " << w << 'x' << h << " into (" << destination.left << ',' << destination.top << ','
                << destination.right << ',' << destination.bottom << ") from (" << sourceRect.left << ','
                << sourceRect.top << ',' << sourceRect.right << ',' << sourceRect.bottom << ") mode " << mode;
          }
        }
      }
    }
  }
}

// Angles that are not numbers, infinite angles, and turned destinations one column or one row
// wide (no scale) draw nothing at all.
TEST(StretchBlitBadInput, UndefinedAnglesAndDegenerateTurnsDrawNothing) {
  const RandomBitmap source(9, 9, 8);
  const YRect whole{0, 0, 8, 8};
  for (const std::int32_t mode : {kPaintAlphaBlend, kPaintCopy}) {
    // The calls for one mode share this frame, since a single changed pixel from any of them fails
    // the comparison at the end.
    GuardFrame frame(30, 30);
    YDrawerToYBitmap drawer(nullptr, nullptr, &frame.target);
    for (const double angle : {kNaN, kInfinity, -kInfinity}) {
      drawer.RotatedBlt(YRect{0, 0, 29, 29}, source, whole, static_cast<float>(angle), 255, mode);
      drawer.StretchBltArc(YRect{0, 0, 29, 29}, source, whole, angle, 1.0, 255, mode);
      drawer.StretchBltArc(YRect{0, 0, 29, 29}, source, whole, 0.0, angle, 255, mode);
    }
    // Every finite angle lies between these two limits, so a plain range comparison would draw the
    // full circle here.
    drawer.StretchBltArc(YRect{0, 0, 29, 29}, source, whole, -kInfinity, kInfinity, 255, mode);
    // Here right - left is 12 - 12 = 0, which leaves nothing to divide the source's span of 8 by.
    // StretchBlt, by contrast, does draw a one-column destination.
    drawer.RotatedBlt(YRect{12, 8, 12, 20}, source, whole, 0.3f, 255, mode);
    drawer.RotatedBlt(YRect{8, 12, 20, 12}, source, whole, 0.3f, 255, mode);
    EXPECT_EQ(Differences(frame.target, [](std::int32_t, std::int32_t) { return kSentinel; }), "") << mode;
  }
}

// A drawer without a target draws nothing; a paletted source is drawn in its colours.
TEST(StretchBlitBadInput, MissingTargetsAndOtherSourceFormsAreSafe) {
  const RandomBitmap source(6, 6, 2);
  YDrawerToYBitmap detached(nullptr, nullptr);
  // No expectation follows: the loop passes if each call returns without crashing.
  for (const auto& [name, blit] : Blits()) blit(detached, YRect{0, 0, 9, 9}, source, YRect{0, 0, 5, 5}, kPaintAlphaBlend);
  YBitmap paletted;
  paletted.SetSizePaletted(YSize{4, 4});
  // Only entry 7 is white and all 16 pixels use it, so a colour taken from another entry would
  // leave the black target black.
  for (std::int32_t i = 0; i < 256; ++i)
    YBitmapWriter(paletted).PaletteBlock()->palette[i] = i == 7 ? 0xFFFFFFFF : 0xFF000000;
  for (std::int32_t i = 0; i < 16; ++i) YBitmapWriter(paletted).PaletteBlock()->indexes[i] = 7;
  for (const auto& [name, blit] : Blits()) {
    Filled target(8, 8, 0xFF000000);
    YDrawerToYBitmap drawer(nullptr, nullptr, &target);
    blit(drawer, YRect{0, 0, 7, 7}, paletted, YRect{0, 0, 3, 3}, kPaintAlphaBlend);
    // Pixel (4, 4) lies half a pixel right of and below the centre (3.5, 3.5), at angle 7 pi / 4,
    // about 5.498. That is only just inside the arc's end of 5.5, so a smaller end angle in
    // Blits() would leave this pixel black.
    EXPECT_NE(target.GetPixel(4, 4) & 0x00FFFFFF, 0u) << name;
  }
}

}  // namespace
