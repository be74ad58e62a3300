/*
 * Checks how lines reach a bitmap: clipping, the integer line, the anti-aliased walk, runs of
 * LineTo calls and polylines whose walk is kept between paints. A typical test fills a Canvas with
 * the background, draws with the probe pen and compares the coverage map read back with a known
 * one. The paint mode tests draw over random pixels instead and repeat the blending by hand on a
 * copy. Runs depend on call order, because a counter and a last position carry over between calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/drawer/YKeptLineVisits.h"
#include "gui/drawing/drawer/YOffsetDrawer.h"
#include "gui/drawing/images/LineClipping.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/LineWalk.h"
#include "tests/gui/drawing/drawer/CoverageCapture.h"
#include "tests/gui/drawing/drawer/DrawerTestSupport.h"

namespace line_test {

namespace {

using CoverageCapture::kBackground;
using CoverageCapture::kProbe;
using CoverageCapture::CoverageMap;

// The bitmap is declared ahead of the drawer because members are built in that order and the
// drawer takes its address.
struct Canvas {
  explicit Canvas(std::int32_t width = 16, std::int32_t height = 12) : bitmap(YSize{width, height}) {
    bitmap.Fill(kBackground);
  }
  // Pixels still at the background are left out of the map, so an untouched canvas reads as empty
  // and the map's size counts the pixels reached.
  CoverageMap Coverage() const { return CoverageCapture::ReadCoverage(bitmap); }
  YBitmap bitmap;
  YDrawerToYBitmap drawer{nullptr, nullptr, &bitmap};
};

const YPen kProbePen{kProbe, 1, kPaintCopy};

// ---- ClipLine

struct ClipCase {
  // Both corners are inclusive: {0, 0, 11, 8} keeps column 11 and row 8, and {0, 0, -1, -1} holds
  // no pixel.
  YRect rect;
  YPoint first, second;
  bool visible;
  YPoint clippedFirst, clippedSecond;
};

// The ends come back ordered left to right, even when nothing is cut: (7,7)-(2,1) returns as
// (2,1)-(7,7). A vertical segment keeps its direction. As for the rounding, (2,-2)-(3,11) meets
// row 0 at x = 2 + 2/13, which becomes 2, the x of the end cut off there; it meets row 8 at x = 2
// + 10/13, which becomes 3, the x of the other end.
TEST(ClipLine, CutsToTheRectangleRoundingTowardTheReplacedEnd) {
  const YRect r{0, 0, 11, 8};
  // In the extreme rows the extent from INT_MIN to INT_MAX is 2^32 - 1, so even the difference of
  // two coordinates overflows 32 bits.
  const ClipCase cases[] = {
      {r, {2, -2}, {3, 11}, true, {2, 0}, {3, 8}},
      {r, {-3, -4}, {11, 10}, true, {1, 0}, {9, 8}},
      {r, {14, 10}, {10, 3}, true, {10, 3}, {11, 5}},
      {r, {12, 0}, {20, 8}, false, {}, {}},
      {r, {3, 4}, {5, 6}, true, {3, 4}, {5, 6}},
      {r, {7, 7}, {2, 1}, true, {2, 1}, {7, 7}},
      {YRect{0, 0, -1, -1}, {1, 1}, {2, 2}, false, {}, {}},
      // Extents whose products leave 32 bits.
      {r, {-50000, -50000}, {50000, 50000}, true, {0, 0}, {8, 8}},
      {r, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, true, {0, 0}, {8, 8}},
      {r, {INT_MIN, 5}, {INT_MAX, 5}, true, {0, 5}, {11, 5}},
      {r, {3, INT_MAX}, {3, INT_MIN}, true, {3, 8}, {3, 0}},
      // x + y = -1 passes above the rectangle's corner.
      {r, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, false, {}, {}},
      {r, {INT_MIN, INT_MIN}, {INT_MIN + 1, INT_MAX}, false, {}, {}},
  };
  for (const ClipCase& c : cases) {
    YPoint first = c.first;
    YPoint second = c.second;
    SCOPED_TRACE(testing::Message() << "(" << c.first.x << "," << c.first.y << ")-(" << c.second.x << ","
                                    << c.second.y << ")");
    ASSERT_EQ(ClipLine(c.rect, first, second), c.visible);
    if (!c.visible) continue;
    EXPECT_EQ(first, c.clippedFirst);
    EXPECT_EQ(second, c.clippedSecond);
  }
}

// ---- The integer kernel

TEST(Line, SplitsCoverageBetweenTheLinePixelAndOneNeighbour) {
  // The slope is 1/3. At x = 1 the line is at y = 1/3, so row 0 gets two thirds of 255, which is
  // 170, and row 1 the other 85. At x = 2 it is at y = 2/3 and the shares swap rows. At x = 3 it
  // meets a pixel exactly and has no neighbour.
  Canvas canvas;
  canvas.drawer.Line(YPoint{0, 0}, YPoint{6, 2}, kProbePen);
  const CoverageMap expected = {{{0, 0}, 255}, {{1, 0}, 170}, {{1, 1}, 85}, {{2, 1}, 170}, {{2, 0}, 85},
                        {{3, 1}, 255}, {{4, 1}, 170}, {{4, 2}, 85}, {{5, 2}, 170}, {{5, 1}, 85},
                        {{6, 2}, 255}};
  EXPECT_EQ(canvas.Coverage(), expected);

  Canvas reversed;
  reversed.drawer.Line(YPoint{6, 2}, YPoint{0, 0}, kProbePen);
  EXPECT_EQ(reversed.Coverage(), expected);
}

// The expected count is the longer extent plus one: (1,0)-(9,8) covers 8 + 1 = 9 pixels, a single
// point 1. A stray neighbour would raise the count however faint it is.
TEST(Line, AxisAndDiagonalLinesAreSolidWithoutNeighbours) {
  struct Case {
    YPoint from, to;
    std::int32_t pixels;
  } cases[] = {{{1, 0}, {9, 8}, 9}, {{2, 3}, {12, 3}, 11}, {{4, 10}, {4, 1}, 10}, {{9, 1}, {1, 9}, 9}, {{5, 5}, {5, 5}, 1}};
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.drawer.Line(c.from, c.to, kProbePen);
    const CoverageMap coverage = canvas.Coverage();
    EXPECT_EQ(static_cast<std::int32_t>(coverage.size()), c.pixels) << c.from.x << "," << c.from.y;
    for (const auto& [pixel, k] : coverage) EXPECT_EQ(k, 255);
  }
}

// Unclipped lines: the coverages of each step along the major axis add up to 255, a segment and
// its reverse draw alike, and moving the ends by whole pixels moves the picture.
TEST(Line, RandomLinesKeepTheirWeightAndSymmetry) {
  std::mt19937 random(5);
  for (int i = 0; i < 200; ++i) {
    // Coordinates run from 2 to 41 and, once moved by (3, 2), reach at most 44 and 43. Even with a
    // neighbour pixel nothing leaves the 48 by 48 canvas, so clipping plays no part.
    const YPoint a{static_cast<std::int32_t>(random() % 40) + 2, static_cast<std::int32_t>(random() % 40) + 2};
    const YPoint b{static_cast<std::int32_t>(random() % 40) + 2, static_cast<std::int32_t>(random() % 40) + 2};
    Canvas forward(48, 48), backward(48, 48), moved(48, 48);
    forward.drawer.Line(a, b, kProbePen);
    backward.drawer.Line(b, a, kProbePen);
    moved.drawer.Line(YPoint{a.x + 3, a.y + 2}, YPoint{b.x + 3, b.y + 2}, kProbePen);
    const CoverageMap coverage = forward.Coverage();
    ASSERT_EQ(coverage, backward.Coverage());
    CoverageMap shifted;
    for (const auto& [pixel, k] : coverage) shifted[{pixel.first + 3, pixel.second + 2}] = k;
    ASSERT_EQ(moved.Coverage(), shifted);
    // An exact diagonal counts as y-major here, which makes no difference: it has one full pixel
    // per row and per column.
    const bool xMajor = std::abs(b.x - a.x) > std::abs(b.y - a.y);
    std::map<std::int32_t, std::int32_t> perStep;
    for (const auto& [pixel, k] : coverage) perStep[xMajor ? pixel.first : pixel.second] += k;
    for (const auto& [step, sum] : perStep) ASSERT_EQ(sum, 255) << "step " << step;
  }
}

// Every mode's kernel blends each reached pixel by the mode's coverage form, as the probe shows
// the coverage.
TEST(Line, EveryModeBlendsThePixelsTheProbeShows) {
  const YPoint from{1, 9}, to{14, 2};
  Canvas probe;
  probe.drawer.Line(from, to, kProbePen);
  const CoverageMap coverage = probe.Coverage();
  for (std::int32_t mode = 1; mode <= 26; ++mode) {
    YBitmap drawn(YSize{16, 12});
    FillRandomly(drawn, 11);
    YBitmap expected(drawn);
    const std::uint32_t color = 0xA0C05030;
    YDrawerToYBitmap(nullptr, nullptr, &drawn).Line(from, to, YPen{color, 1, mode});
    // VisitPaintMode turns the runtime mode into a Blend type and calls the lambda with it. The
    // map's order need not match the drawing order, because the integer line reaches a pixel only
    // once.
    PaintBlend::VisitPaintMode(mode, [&]<class Blend>() {
      for (const auto& [pixel, k] : coverage) {
        PaintBlend::BlendCoverage<Blend>(color, expected, pixel.first, pixel.second, static_cast<std::uint8_t>(k));
      }
    });
    EXPECT_EQ(FirstDifference(drawn, expected), -1) << "mode " << mode;
  }
}

// Same segment and rectangle as the first ClipLine case. The line is drawn anew between the
// rounded ends, not cut out of the long line: on row 0 the long line would be at x = 2 + 2/13 and
// spill into column 3, while the clipped one starts at exactly 2.
TEST(Line, ClippedLinesDrawTheClippedSegmentOnly) {
  Canvas canvas;
  canvas.bitmap.SetClipRect(YRect{0, 0, 11, 8});
  canvas.drawer.Line(YPoint{2, -2}, YPoint{3, 11}, kProbePen);
  Canvas unclipped;
  unclipped.drawer.Line(YPoint{2, 0}, YPoint{3, 8}, kProbePen);
  EXPECT_EQ(canvas.Coverage(), unclipped.Coverage());

  // Nothing outside the clip, from ends anywhere in the int32 plane.
  const std::int32_t extremes[] = {INT_MIN, -40000, -1, 0, 7, 40000, INT_MAX};
  // The clip sits inside a larger bitmap, so a pixel painted outside the clip would still land in
  // the bitmap and show up in the map.
  Canvas framed(24, 24);
  framed.bitmap.SetClipRect(YRect{8, 8, 15, 15});
  for (std::int32_t ax : extremes) {
    for (std::int32_t ay : extremes) {
      for (std::int32_t bx : extremes) {
        framed.drawer.Line(YPoint{ax, ay}, YPoint{bx, 12}, kProbePen);
        framed.drawer.Line(YPoint{12, ay}, YPoint{bx, ay}, kProbePen);
      }
    }
  }
  for (const auto& [pixel, k] : framed.Coverage()) {
    ASSERT_TRUE(pixel.first >= 8 && pixel.first <= 15 && pixel.second >= 8 && pixel.second <= 15);
  }
}

TEST(Line, ModesOutsideTheRangeDrawNothing) {
  for (std::int32_t mode : {0, 27, -1, INT_MIN}) {
    Canvas canvas;
    canvas.drawer.Line(YPoint{0, 0}, YPoint{5, 5}, YPen{kProbe, 1, mode});
    canvas.drawer.LineToF(YPointF{0, 0}, YPointF{5, 5}, YPen{kProbe, 1, mode});
    EXPECT_TRUE(canvas.Coverage().empty()) << mode;
  }
}

// ---- Runs

TEST(LineTo, RunsRecordCountAndDrawFromThePosition) {
  Canvas canvas;
  YDrawerToYBitmap& drawer = canvas.drawer;
  drawer.LineTo(YPoint{1, 1}, YPen{kProbe, 1, 0});  // the first call only records, whatever the mode
  EXPECT_EQ(drawer.GetLineRunCount(), 1);
  EXPECT_EQ(canvas.bitmap.GetLinePosition(), (YPoint{1, 1}));
  EXPECT_TRUE(canvas.Coverage().empty());

  drawer.LineTo(YPoint{5, 1}, kProbePen);
  EXPECT_EQ(canvas.Coverage().size(), 5u);
  EXPECT_EQ(canvas.bitmap.GetLinePosition(), (YPoint{5, 1}));

  drawer.LineTo(YPoint{5, 1}, kProbePen);  // to the position itself: counted, nothing drawn
  drawer.LineTo(YPoint{9, 9}, YPen{kProbe, 1, 27});  // invalid mode: counted, not recorded
  EXPECT_EQ(drawer.GetLineRunCount(), 4);
  EXPECT_EQ(canvas.bitmap.GetLinePosition(), (YPoint{5, 1}));
  EXPECT_EQ(canvas.Coverage().size(), 5u);

  // (5,1) to (5,4) is 4 pixels, one of them already painted, so the map grows from 5 to 8. Had the
  // invalid call recorded (9,9), the line would have started there.
  drawer.LineTo(YPoint{5, 4}, kProbePen);  // continues from the older position
  EXPECT_EQ(canvas.Coverage().size(), 8u);

  // The overload without arguments resets the counter for integer runs too. It is the zero counter
  // that makes the next call record only; an old position may still be stored.
  drawer.LineToF();
  EXPECT_EQ(drawer.GetLineRunCount(), 0);
  drawer.LineTo(YPoint{0, 10}, kProbePen);  // a new run: recorded, not drawn from (5, 4)
  EXPECT_EQ(canvas.Coverage().size(), 8u);
  EXPECT_EQ(canvas.bitmap.GetLinePosition(), (YPoint{0, 10}));
}

// The counter is shared, the positions are not: each kind continues from its own.
TEST(LineTo, MixedRunsShareTheCounterButNotThePosition) {
  Canvas canvas;
  YDrawerToYBitmap& drawer = canvas.drawer;
  drawer.LineTo(YPoint{1, 1}, kProbePen);
  drawer.LineToF(YPointF{3, 3}, kProbePen);  // counter 1: draws from the double position, unset
  // The call above is needed to record (3,3), but what it drew began at a position this test never
  // set, so it is wiped.
  canvas.bitmap.Fill(kBackground);
  drawer.LineToF(YPointF{6, 3}, kProbePen);
  EXPECT_EQ(canvas.Coverage().size(), 4u);  // (3,3) to (6,3)
  drawer.LineTo(YPoint{1, 4}, kProbePen);   // from (1, 1), not from (6, 3)
  EXPECT_EQ(canvas.Coverage().size(), 8u);
  EXPECT_EQ(drawer.GetLineRunCount(), 4);
}

TEST(LineTo, InnerVerticesOfARunBlendTwice) {
  YBitmap bitmap(YSize{12, 3});
  bitmap.Fill(0xFF000000);
  YDrawerToYBitmap drawer(nullptr, nullptr, &bitmap);
  const YPen pen{0x80FFFFFF, 1, kPaintAlphaBlend};
  // Only records. The next two calls draw (0,1)-(5,1) and (5,1)-(10,1), both including their ends,
  // so pixel 5 belongs to both.
  drawer.LineTo(YPoint{0, 1}, pen);
  drawer.LineTo(YPoint{5, 1}, pen);
  drawer.LineTo(YPoint{10, 1}, pen);
  std::uint32_t once = 0xFF000000, twice = 0xFF000000;
  // At full coverage the blend strength is the pen's own alpha, 0x80 = 128. The second application
  // must start from the result of the first.
  PaintBlend::AlphaBlend::Apply(once, pen.color, 128);
  twice = once;
  PaintBlend::AlphaBlend::Apply(twice, pen.color, 128);
  EXPECT_EQ(bitmap.GetPixel(4, 1), once);
  EXPECT_EQ(bitmap.GetPixel(5, 1), twice);
  EXPECT_EQ(bitmap.GetPixel(6, 1), once);
}

// ---- ClipLineF

TEST(ClipLineF, CutsToTheRectangleAndRefusesThinOnes) {
  // A right-to-left segment comes back left to right: (12,2)-(2,12) lies on x + y = 14 and returns
  // as (4,10), (10,4). Vertical ones keep their direction. (-4,2)-(2,-4) lies on x + y = -2 and
  // misses the corner (0,0), although its bounding box overlaps the rectangle. Rectangles with no
  // width or height, or a width of 1e-10, are refused.
  struct Case {
    YRectF rect;
    YPointF first, second;
    bool visible;
    YPointF clippedFirst, clippedSecond;
  } cases[] = {
      {{0, 0, 10, 10}, {-5, 5}, {15, 5}, true, {0, 5}, {10, 5}},
      {{0, 0, 10, 10}, {12, 2}, {2, 12}, true, {4, 10}, {10, 4}},
      {{0, 0, 10, 10}, {5, -10}, {5, 20}, true, {5, 0}, {5, 10}},
      {{0, 0, 10, 10}, {5, 20}, {5, -10}, true, {5, 10}, {5, 0}},
      {{0, 0, 10, 10}, {-4, 2}, {2, -4}, false, {}, {}},
      {{0, 0, 10, 10}, {11, 0}, {20, 5}, false, {}, {}},
      {{5, 0, 5, 10}, {0, 3}, {9, 3}, false, {}, {}},
      {{0, 3, 10, 3}, {1, 0}, {1, 9}, false, {}, {}},
      {{0, 0, 1e-10, 10}, {0, 1}, {0, 2}, false, {}, {}},
      {{0, 0, 10, 10}, {-1e300, 5}, {1e300, 5}, true, {0, 5}, {10, 5}},
  };
  for (const auto& c : cases) {
    YPointF first = c.first, second = c.second;
    SCOPED_TRACE(testing::Message() << "(" << c.first.x << "," << c.first.y << ")-(" << c.second.x << ","
                                    << c.second.y << ")");
    ASSERT_EQ(ClipLineF(c.rect, first, second), c.visible);
    if (!c.visible) continue;
    EXPECT_DOUBLE_EQ(first.x, c.clippedFirst.x);
    EXPECT_DOUBLE_EQ(first.y, c.clippedFirst.y);
    EXPECT_DOUBLE_EQ(second.x, c.clippedSecond.x);
    EXPECT_DOUBLE_EQ(second.y, c.clippedSecond.y);
  }
}

// ---- The anti-aliased kernel

struct LineFCase {
  const char* name;
  YPointF from, to;
  CoverageMap expected;
};

// Samples lie one unit of length apart and are shared among the 2 by 2 pixels around them. For
// (2.5,2.5) both fractions truncate to 127, so (2,2) gets (129 * 128) >> 8 = 64 and (3,3) gets
// (128 * 127) >> 8 = 63. From (1,2) to (4.5,2) the samples fall at x = 1, 2, 3 and 4; the next, 5,
// is past the end.
TEST(LineToF, SamplesSpreadOverFourPixels) {
  const LineFCase cases[] = {
      {"whole positions", {2, 3}, {2, 3}, {{{2, 3}, 255}}},
      {"half row", {0, 0.5}, {3, 0.5},
       {{{0, 0}, 128}, {{1, 0}, 128}, {{2, 0}, 128}, {{3, 0}, 128},
        {{0, 1}, 127}, {{1, 1}, 127}, {{2, 1}, 127}, {{3, 1}, 127}}},
      {"same right to left", {3, 0.5}, {0, 0.5},
       {{{0, 0}, 128}, {{1, 0}, 128}, {{2, 0}, 128}, {{3, 0}, 128},
        {{0, 1}, 127}, {{1, 1}, 127}, {{2, 1}, 127}, {{3, 1}, 127}}},
      {"one dot", {2.5, 2.5}, {2.5, 2.5}, {{{2, 2}, 64}, {{3, 2}, 64}, {{2, 3}, 63}, {{3, 3}, 63}}},
      {"whole length: far end drawn", {1, 2}, {5, 2}, {{{1, 2}, 255}, {{2, 2}, 255}, {{3, 2}, 255}, {{4, 2}, 255}, {{5, 2}, 255}}},
      {"broken length: far end not drawn", {1, 2}, {4.5, 2}, {{{1, 2}, 255}, {{2, 2}, 255}, {{3, 2}, 255}, {{4, 2}, 255}}},
      {"vertical", {7, 1}, {7, 4}, {{{7, 1}, 255}, {{7, 2}, 255}, {{7, 3}, 255}, {{7, 4}, 255}}},
  };
  for (const LineFCase& c : cases) {
    Canvas canvas;
    canvas.drawer.LineToF(c.from, c.to, kProbePen);
    EXPECT_EQ(canvas.Coverage(), c.expected) << c.name;
  }
}

TEST(LineToF, AlphaBlendAtFullCoverageKeepsTheAlpha) {
  YBitmap bitmap(YSize{8, 3});
  bitmap.Fill(0x40102030);
  // Five whole samples, x = 0 to 4. The colour channels become the pen's, but the alpha stays the
  // bitmap's 0x40 and not the pen's 0xFF.
  YDrawerToYBitmap(nullptr, nullptr, &bitmap).LineToF(YPointF{0, 0}, YPointF{4, 0}, YPen{0xFFA0B0C0, 1, 1});
  for (std::int32_t x = 0; x < 8; ++x) EXPECT_EQ(bitmap.GetPixel(x, 0), x <= 4 ? 0x40A0B0C0u : 0x40102030u) << x;
  EXPECT_EQ(bitmap.GetPixel(0, 1), 0x40102030u);
}

// A segment within 0.06 degrees of vertical is walked from its upper end, and its samples stay
// on it: from x = 1.9 at the top to x = 1 at the bottom, never reaching column 3. Drawn in Add,
// so the blue channel sums every sample's coverage.
TEST(LineToF, NearVerticalSegmentsAreWalkedAlongTheSegment) {
  // The segment moves 0.9 sideways over 1000 rows, a horizontal step of 0.0009, just under the
  // 0.001 below which the walk is guided by y and not by x.
  YBitmap bitmap(YSize{4, 1002});
  bitmap.Fill(0xFF000000);
  YDrawerToYBitmap(nullptr, nullptr, &bitmap).LineToF(YPointF{1, 1000}, YPointF{1.9, 0}, YPen{0xFF0000FF, 1, kPaintAdd});
  for (std::int32_t y = 0; y < 1002; ++y) ASSERT_EQ(bitmap.GetPixel(3, y), 0xFF000000u) << y;
  // On row 1 the segment is at x = 1.8991, so column 2 takes about nine tenths of 255. By row 999
  // it is near 1.0009 and column 1 takes nearly everything.
  EXPECT_GT(bitmap.GetPixel(2, 1) & 0xFF, 200u);
  EXPECT_GT(bitmap.GetPixel(1, 999) & 0xFF, 250u);
}

TEST(LineToF, ThinClipsAndEdgesLetNothingBeyondThrough) {
  // The clips are one pixel wide or high. As real rectangles their edges coincide, 5 to 5 and 4 to
  // 4, and ClipLineF refuses them, so nothing is drawn although both lines cross them.
  for (const YRect clip : {YRect{5, 0, 5, 11}, YRect{0, 4, 15, 4}}) {
    Canvas canvas;
    canvas.bitmap.SetClipRect(clip);
    canvas.drawer.LineToF(YPointF{0, 3}, YPointF{15, 5}, kProbePen);
    canvas.drawer.LineToF(YPointF{5, 0}, YPointF{5.5, 11}, kProbePen);
    EXPECT_TRUE(canvas.Coverage().empty());
  }
  Canvas canvas;
  canvas.bitmap.SetClipRect(YRect{0, 0, 6, 6});
  canvas.drawer.LineToF(YPointF{0.5, 6}, YPointF{6, 6}, kProbePen);
  canvas.drawer.LineToF(YPointF{6, 0.5}, YPointF{6, 6}, kProbePen);
  for (const auto& [pixel, k] : canvas.Coverage()) ASSERT_TRUE(pixel.first <= 6 && pixel.second <= 6);
}

// Points that are not finite would never end the walk: such segments are dropped, by every entry.
TEST(LineToF, SegmentsThatAreNotFiniteAreDropped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const YPointF bad[] = {{nan, 1}, {1, nan}, {inf, 1}, {-inf, -inf}, {1, inf}};
  Canvas canvas;
  YAlphaMask mask;
  mask.SetSize(YSize{16, 12});
  mask.Fill(0);
  for (const YPointF& point : bad) {
    canvas.drawer.LineToF(point, YPointF{3, 3}, kProbePen);
    canvas.drawer.LineToF(YPointF{3, 3}, point, kProbePen);
    // Puts the bad point in the middle of a run. Whether or not it becomes the position, the step
    // back to (2,2) draws nothing: it either goes nowhere or starts from a point that is not
    // finite.
    canvas.drawer.LineToF(YPointF{2, 2}, kProbePen);
    canvas.drawer.LineToF(point, kProbePen);
    canvas.drawer.LineToF(YPointF{2, 2}, kProbePen);
    canvas.drawer.LineToF();
    const YPointF polyline[] = {{2, 2}, point, {2, 2}};
    canvas.drawer.PolyLineF(polyline, kProbePen, YPoint{});
    YPointF from = point, to{4, 4};
    mask.LineF(from, to, 255);
  }
  EXPECT_TRUE(canvas.Coverage().empty());
  for (std::int32_t i = 0; i < 16 * 12; ++i) ASSERT_EQ(mask.GetCoverage()[i], 0);
  // Huge finite ends are clipped like any others.
  canvas.drawer.LineToF(YPointF{-1e300, 3}, YPointF{1e300, 3}, kProbePen);
  EXPECT_EQ(canvas.Coverage().size(), 16u);
}

TEST(LineToF, OnePointRunsSkipTinyStepsAndInvalidModes) {
  Canvas canvas;
  YDrawerToYBitmap& drawer = canvas.drawer;
  drawer.LineToF(YPointF{1, 1}, YPen{kProbe, 1, 0});  // recorded whatever the mode
  EXPECT_EQ(canvas.bitmap.GetLinePositionF(), (YPointF{1, 1}));
  // A step this small counts toward the run but neither draws nor moves the position, so later
  // steps are still measured from (1,1).
  drawer.LineToF(YPointF{1 + 5e-11, 1 - 5e-11}, kProbePen);
  drawer.LineToF(YPointF{9, 9}, YPen{kProbe, 1, 27});
  EXPECT_EQ(drawer.GetLineRunCount(), 3);
  EXPECT_EQ(canvas.bitmap.GetLinePositionF(), (YPointF{1, 1}));
  EXPECT_TRUE(canvas.Coverage().empty());
  drawer.LineToF(YPointF{4, 1}, kProbePen);
  EXPECT_EQ(canvas.Coverage().size(), 4u);
  EXPECT_EQ(canvas.bitmap.GetLinePositionF(), (YPointF{4, 1}));
}

// Each sample blends on its own, so a pixel that two samples reach is blended twice: the walk's
// visits in order, blended by the mode's coverage form, give every mode's picture.
TEST(LineToF, EveryModeBlendsEachVisitOfTheWalk) {
  const YPointF from{0.3, 9.7}, to{14.6, 1.2};
  struct Visit {
    std::int32_t x, y;
    std::uint8_t k;
  };
  // A list and not a map, since both the order of the visits and repeated pixels affect the
  // blended result.
  std::vector<Visit> visits;
  // WalkLineF leaves the clipped ends in its arguments, so it gets copies and the drawer below
  // gets the original points.
  YPointF a = from, b = to;
  WalkLineF(YRect{0, 0, 15, 11}, a, b, [&](std::int32_t x, std::int32_t y, std::uint8_t k) { visits.push_back({x, y, k}); });
  ASSERT_GT(visits.size(), 30u);
  for (std::int32_t mode = 1; mode <= 26; ++mode) {
    YBitmap drawn(YSize{16, 12});
    FillRandomly(drawn, 12);
    YBitmap expected(drawn);
    const std::uint32_t color = 0xC030A0F0;
    YDrawerToYBitmap(nullptr, nullptr, &drawn).LineToF(from, to, YPen{color, 1, mode});
    PaintBlend::VisitPaintMode(mode, [&]<class Blend>() {
      for (const Visit& v : visits) PaintBlend::BlendCoverage<Blend>(color, expected, v.x, v.y, v.k);
    });
    EXPECT_EQ(FirstDifference(drawn, expected), -1) << "mode " << mode;
  }
}

// The walk by its plain definition: the clip by ClipLineF, then every sample's four pixels tested
// against the clip one by one.
struct WalkVisit {
  std::int32_t x, y;
  std::uint8_t k;
  bool operator==(const WalkVisit&) const = default;
};
std::vector<WalkVisit> PlainWalkLineF(const YRect& clip, YPointF from, YPointF to) {
  std::vector<WalkVisit> visits;
  // Asked before and after clipping. The loops below run while !(x > end), which stays true for a
  // NaN, so none may reach them.
  const auto finite = [&] {
    return std::isfinite(from.x) && std::isfinite(from.y) && std::isfinite(to.x) && std::isfinite(to.y);
  };
  if (!finite()) return visits;
  // The real rectangle ends at the last pixel's position, not one past it, so a clip one column
  // wide has zero width here.
  const YRectF clipF{double(clip.left), double(clip.top), double(clip.right), double(clip.bottom)};
  if (!ClipLineF(clipF, from, to) || !finite()) return visits;
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  // Used for a zero-length segment: it takes one sample, then the step of 1 in x passes the end.
  double sx = 1, sy = 0;
  if (length != 0) {
    // Multiplying by the reciprocal can differ from dividing in the last bit. Visits are compared
    // exactly and coverages are truncated, so the form of this arithmetic matters.
    const double r = 1 / length;
    sx = r * dx;
    sy = dy * r;
  }
  const auto sample = [&](double x, double y) {
    // The casts truncate toward zero. At x = -0.5, ix is 0 and the scaled fraction is -127, which
    // the mask turns into 129; clips with negative corners reach this.
    const auto ix = static_cast<std::int32_t>(x), iy = static_cast<std::int32_t>(y);
    const std::int32_t fx = static_cast<std::int32_t>((x - ix) * 255) & 0xFF;
    const std::int32_t fy = static_cast<std::int32_t>((y - iy) * 255) & 0xFF;
    // A weight is at most 256 * 255, which shifts down to 255 and fits a byte. Below 256 the
    // coverage would be 0, and the visit is left out.
    const auto spread = [&](std::int32_t px, std::int32_t py, std::int32_t weight) {
      if (weight >= 256 && px >= clip.left && px <= clip.right && py >= clip.top && py <= clip.bottom)
        visits.push_back({px, py, static_cast<std::uint8_t>(weight >> 8)});
    };
    // Right column first, and the lower pixel before the upper: the order is part of what the test
    // compares.
    spread(ix + 1, iy + 1, (fx + 1) * fy);
    spread(ix + 1, iy, (fx + 1) * (255 - fy));
    spread(ix, iy + 1, (256 - fx) * fy);
    spread(ix, iy, (256 - fx) * (255 - fy));
  };
  if (std::fabs(sx) >= 0.001) {
    // ClipLineF has put the ends left to right, so sx is positive and x grows toward to.x. The
    // tolerance admits the last sample of a whole-length segment when the summed steps overshoot
    // slightly.
    const double end = to.x + kLineFEndTolerance;
    double x = from.x, y = from.y;
    do {
      sample(x, y);
      x += sx, y += sy;
    } while (!(x > end));
  } else {
    // This close to vertical x hardly moves, so y decides when the end is reached. When from is
    // the lower end, the walk starts at to and both steps change sign.
    const bool downward = to.y >= from.y;
    double x = downward ? from.x : to.x, y = downward ? from.y : to.y;
    const double stepX = downward ? sx : -sx, stepY = downward ? sy : -sy;
    const double end = (downward ? to.y : from.y) + kLineFEndTolerance;
    do {
      sample(x, y);
      x += stepX, y += stepY;
    } while (!(y > end));
  }
  return visits;
}

// Segments inside the clip, across its edges and along them, short as a curve's and long, steep,
// reversed and on whole pixels: the walk visits what the plain definition visits, in its order,
// and leaves the ends where clipping leaves them.
TEST(LineToF, TheWalkVisitsWhatItsPlainDefinitionVisits) {
  std::mt19937 random(125);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // One clip has negative corners, one is 2 by 2 pixels, and the last has no width as a real
  // rectangle, so no visits are expected for it.
  const YRect clips[] = {{0, 0, 39, 29}, {5, 3, 20, 9}, {-7, -4, 6, 5}, {2, 2, 3, 3}, {0, 0, 0, 10}};
  for (const YRect& clip : clips) {
    for (int round = 0; round < 4000; ++round) {
      const double spanX = clip.right - clip.left + 6, spanY = clip.bottom - clip.top + 6;
      const auto coordinate = [&](double low, double span) {
        const double v = low - 3 + unit(random) * span;
        return round % 5 == 0 ? std::round(v) : v;
      };
      YPointF a{coordinate(clip.left, spanX), coordinate(clip.top, spanY)};
      YPointF b = round % 3 == 0 ? YPointF{a.x + (unit(random) < 0.5 ? 1.0 : -1.0), a.y + unit(random) * 4 - 2}
                                 : YPointF{coordinate(clip.left, spanX), coordinate(clip.top, spanY)};
      // The ends are at most 0.001 apart in x, which leads to the nearly vertical branch once the
      // segment is longer than 1.
      if (round % 7 == 0) b.x = a.x + (unit(random) - 0.5) * 0.002;
      SCOPED_TRACE(::testing::Message() << "clip " << clip.left << "," << clip.top << "," << clip.right << ","
                                        << clip.bottom << " from " << a.x << "," << a.y << " to " << b.x << "," << b.y);
      const std::vector<WalkVisit> expected = PlainWalkLineF(clip, a, b);
      std::vector<WalkVisit> visits;
      YPointF from = a, to = b;
      WalkLineF(clip, from, to, [&](std::int32_t x, std::int32_t y, std::uint8_t k) { visits.push_back({x, y, k}); });
      ASSERT_EQ(visits, expected);
      YPointF clippedFrom = a, clippedTo = b;
      const YRectF clipF{double(clip.left), double(clip.top), double(clip.right), double(clip.bottom)};
      if (ClipLineF(clipF, clippedFrom, clippedTo) && !expected.empty()) {
        EXPECT_EQ(from, clippedFrom);
        EXPECT_EQ(to, clippedTo);
      }
    }
  }
}

// A kept polyline paints the pixels PolyLineF paints, whatever lies beneath, whether its walk is
// new or kept; it walks again when the points, the clip or the bitmap's size change, and keeps
// nothing for a mode other than blending.
TEST(PaintKeptPolyLine, PaintsWhatPolyLineFPaintsOnEveryRepaint) {
  std::vector<YPointF> curve = WavyCurve();
  curve.push_back({44, 14});  // repeated: skipped as PolyLineF skips it
  // The rows run in order against one kept walk, so a row tests what changed since the row before.
  // "another mode" must drop the walk and "blending again" must build a new one.
  struct Step {
    const char* what;
    std::uint32_t seed;  // the picture beneath
    YRect clip;
    YSize size;
    double lift;  // added to every y
    std::int32_t mode;
    bool keptAfter;
  };
  const Step steps[] = {
      {"first paint", 1, {0, 0, 39, 29}, {40, 30}, 0, kPaintAlphaBlend, true},
      {"a new picture beneath", 2, {0, 0, 39, 29}, {40, 30}, 0, kPaintAlphaBlend, true},
      {"the same again", 3, {0, 0, 39, 29}, {40, 30}, 0, kPaintAlphaBlend, true},
      {"a narrower clip", 4, {5, 2, 30, 20}, {40, 30}, 0, kPaintAlphaBlend, true},
      {"moved points", 5, {5, 2, 30, 20}, {40, 30}, 0.25, kPaintAlphaBlend, true},
      {"a wider bitmap", 6, {0, 0, 47, 29}, {48, 30}, 0.25, kPaintAlphaBlend, true},
      {"another mode", 7, {0, 0, 47, 29}, {48, 30}, 0.25, kPaintScreen, false},
      {"blending again", 8, {0, 0, 47, 29}, {48, 30}, 0.25, kPaintAlphaBlend, true},
  };
  YKeptLineVisits kept;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    std::vector<YPointF> points = curve;
    for (YPointF& p : points) p.y += step.lift;
    YBitmap drawn(step.size), expected(step.size);
    FillRandomly(drawn, step.seed);
    FillRandomly(expected, step.seed);
    drawn.SetClipRect(step.clip);
    expected.SetClipRect(step.clip);
    const YPen pen{0xB0E07A52, 1, step.mode};
    // (2,-1) is the sum of the control's origin (3,1) and its own offset (-1,-2), so both paths
    // paint in the same place.
    YDrawerToYBitmap(nullptr, nullptr, &expected).PolyLineF(points, pen, YPoint{2, -1});
    // Through an offset drawer, as a control paints.
    YDrawerToYBitmap window(nullptr, nullptr, &drawn);
    YOffsetDrawer control(&window, YPoint{3, 1});
    control.PaintKeptPolyLine(points, pen, YPoint{-1, -2}, kept);
    EXPECT_EQ(FirstDifference(drawn, expected), -1);
    // Painting from a kept walk must also leave the line position where drawing would leave it.
    EXPECT_EQ(drawn.GetLinePositionF(), expected.GetLinePositionF());
    EXPECT_EQ(kept.valid, step.keptAfter);
  }
  // A repaint of the same points blends the kept visits and walks nothing: with their coverage
  // taken away it leaves the picture as it was.
  ASSERT_FALSE(kept.pixels.empty());
  std::fill(kept.coverages.begin(), kept.coverages.end(), std::uint8_t{0});
  std::vector<YPointF> points = curve;
  // Lift, size, offsets and pen repeat the last step. A difference in points or size would start a
  // new walk, whose fresh coverages would change the picture.
  for (YPointF& p : points) p.y += 0.25;
  YBitmap drawn(YSize{48, 30}), untouched(YSize{48, 30});
  FillRandomly(drawn, 9);
  FillRandomly(untouched, 9);
  YDrawerToYBitmap window(nullptr, nullptr, &drawn);
  YOffsetDrawer(&window, YPoint{3, 1}).PaintKeptPolyLine(points, YPen{0xB0E07A52, 1, kPaintAlphaBlend}, YPoint{-1, -2}, kept);
  EXPECT_EQ(FirstDifference(drawn, untouched), -1);
}

}  // namespace

}  // namespace line_test
