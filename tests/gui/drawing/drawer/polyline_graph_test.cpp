#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/drawer/YKeptFillSpans.h"
#include "gui/drawing/drawer/YOffsetDrawer.h"
#include "tests/gui/drawing/drawer/CoverageCapture.h"
#include "tests/gui/drawing/drawer/DrawerTestSupport.h"
#include "tests/gui/drawing/drawer/FixedColorSource.h"

namespace polyline_graph_test {

namespace {

using CoverageCapture::kBackground;
using CoverageCapture::kProbe;
using PointList = YAlignedArray<YPointF, 32>;

const YPen kProbePen{kProbe, 1, kPaintCopy};
constexpr YPoint kUnsetPen{-77, -77};
constexpr YPointF kUnsetPenF{-77.5, -77.5};

struct Canvas {
  Canvas() : bitmap(YSize{32, 32}) {
    bitmap.Fill(kBackground);
    bitmap.SetLinePosition(kUnsetPen);
    bitmap.SetLinePositionF(kUnsetPenF);
  }
  CoverageCapture::CoverageMap Coverage() const { return CoverageCapture::ReadCoverage(bitmap); }
  YBitmap bitmap;
  YDrawerToYBitmap drawer{nullptr, nullptr, &bitmap};
};

struct PolyLineCase {
  const char* name;
  std::vector<YPoint> points;
  std::int32_t mode;
  YPoint offset;
  YPoint pen;  // where the integer pen ends
  std::size_t touched;
};

TEST(PolyLine, PenPositionsAndTouchedPixels) {
  const PolyLineCase cases[] = {
      {"no points", {}, kPaintCopy, {}, kUnsetPen, 0},
      {"one point", {{3, 3}}, kPaintCopy, {}, kUnsetPen, 0},
      {"two equal points", {{3, 3}, {3, 3}}, kPaintCopy, {2, 1}, {5, 4}, 0},
      {"mode 0", {{0, 0}, {5, 0}}, 0, {}, kUnsetPen, 0},
      {"mode 27", {{0, 0}, {5, 0}}, 27, {}, kUnsetPen, 0},
      {"mode -1", {{0, 0}, {5, 0}}, -1, {}, kUnsetPen, 0},
      {"straight", {{0, 0}, {3, 0}}, kPaintCopy, {}, {3, 0}, 4},
      {"offset", {{0, 0}, {3, 0}, {3, 2}}, kPaintCopy, {10, 20}, {13, 22}, 6},
      {"wholly outside", {{40, 40}, {50, 45}, {60, 41}}, kPaintCopy, {}, {60, 41}, 0},
      {"last point repeated", {{1, 1}, {6, 1}, {6, 1}}, kPaintCopy, {}, {6, 1}, 6},
  };
  for (const PolyLineCase& c : cases) {
    Canvas canvas;
    canvas.drawer.LineTo(YPoint{1, 1}, kProbePen);  // a run under way, which polylines leave alone
    canvas.bitmap.SetLinePosition(kUnsetPen);
    canvas.drawer.PolyLine(c.points, YPen{kProbe, 1, c.mode}, c.offset);
    EXPECT_EQ(canvas.bitmap.GetLinePosition(), c.pen) << c.name;
    EXPECT_EQ(canvas.Coverage().size(), c.touched) << c.name;
    EXPECT_EQ(canvas.drawer.GetLineRunCount(), 1) << c.name;
    EXPECT_EQ(canvas.bitmap.GetLinePositionF(), kUnsetPenF) << c.name;
  }
}

// A repeated inner point adds nothing; the offset moves the picture.
TEST(PolyLine, RepeatsAreSkippedAndOffsetsMoveThePicture) {
  Canvas repeated, plain, moved;
  const YPoint withRepeat[] = {{0, 0}, {5, 0}, {5, 0}, {5, 5}};
  const YPoint withoutRepeat[] = {{0, 0}, {5, 0}, {5, 5}};
  const YPoint movedPoints[] = {{10, 20}, {15, 20}, {15, 25}};
  const YPen pen{0x80C0FFEE, 1, kPaintAdd};
  repeated.drawer.PolyLine(withRepeat, pen, YPoint{});
  plain.drawer.PolyLine(withoutRepeat, pen, YPoint{});
  moved.drawer.PolyLine(withoutRepeat, pen, YPoint{10, 20});
  EXPECT_EQ(FirstDifference(repeated.bitmap, plain.bitmap), -1);
  Canvas reference;
  reference.drawer.PolyLine(movedPoints, pen, YPoint{});
  EXPECT_EQ(FirstDifference(moved.bitmap, reference.bitmap), -1);
}

// Inner vertices get both segments at full coverage: Add blends the colour in twice, Invert twice
// gives the pixel back.
TEST(PolyLine, InnerVerticesBlendTwice) {
  const YPoint corner[] = {{0, 0}, {2, 0}, {2, 2}};
  YBitmap added(YSize{4, 4});
  added.Fill(0xFF101010);
  YDrawerToYBitmap(nullptr, nullptr, &added).PolyLine(corner, YPen{0xFF202020, 1, kPaintAdd}, YPoint{});
  std::uint32_t once = 0xFF101010;
  PaintBlend::Add::Apply(once, 0xFF202020, 255);
  std::uint32_t twice = once;
  PaintBlend::Add::Apply(twice, 0xFF202020, 255);
  EXPECT_EQ(added.GetPixel(1, 0), once);
  EXPECT_EQ(added.GetPixel(2, 0), twice);

  YBitmap inverted(YSize{4, 4});
  inverted.Fill(0xFF336699);
  YDrawerToYBitmap(nullptr, nullptr, &inverted).PolyLine(corner, YPen{0xFF000000, 1, kPaintInvert}, YPoint{});
  EXPECT_EQ(inverted.GetPixel(2, 0), 0xFF336699u);
  for (const YPoint p : {YPoint{0, 0}, YPoint{1, 0}, YPoint{2, 1}, YPoint{2, 2}}) {
    EXPECT_EQ(inverted.GetPixel(p.x, p.y), 0xFFCC9966u) << p.x << "," << p.y;
  }
}

TEST(PolyLineF, SkipsTinyStepsMovesTheDoublePenAndEqualsItsSegments) {
  Canvas canvas;
  const YPointF points[] = {{0, 0}, {4, 0}, {4, 5e-11}, {4, 4}};
  canvas.drawer.PolyLineF(points, kProbePen, YPoint{});
  EXPECT_EQ(canvas.bitmap.GetLinePositionF(), (YPointF{4, 4}));
  EXPECT_EQ(canvas.bitmap.GetLinePosition(), kUnsetPen);
  Canvas segments;
  segments.drawer.LineToF(YPointF{0, 0}, YPointF{4, 0}, kProbePen);
  segments.drawer.LineToF(YPointF{4, 0}, YPointF{4, 4}, kProbePen);
  EXPECT_EQ(FirstDifference(canvas.bitmap, segments.bitmap), -1);

  Canvas offset;
  const YPointF two[] = {{1.5, 2.5}, {1.5, 2.5}};
  offset.drawer.PolyLineF(two, kProbePen, YPoint{10, 20});
  EXPECT_EQ(offset.bitmap.GetLinePositionF(), (YPointF{11.5, 22.5}));
  EXPECT_TRUE(offset.Coverage().empty());

  // The horizontal polyline of the software drawer is PolyLineF, whatever the pen's width.
  Canvas horizontal;
  horizontal.drawer.PaintHorizontalPolyLine(points, YPen{kProbe, 3, kPaintCopy}, YPoint{});
  EXPECT_EQ(FirstDifference(horizontal.bitmap, canvas.bitmap), -1);
  EXPECT_EQ(horizontal.bitmap.GetLinePositionF(), (YPointF{4, 4}));
}

// ---- Graphs

// A bitmap drawer that notes what its double FillPolygon is asked to fill, and how much room the
// list then has.
class FillRecorder : public YDrawerToYBitmap {
 public:
  using YDrawerToYBitmap::YDrawerToYBitmap;
  using YDrawerToYBitmap::FillPolygon;
  void FillPolygon(std::span<const YPointF> points, std::uint32_t color, std::int32_t mode, YPoint offset) override {
    outline.assign(points.begin(), points.end());
    filledColor = color;
    YDrawerToYBitmap::FillPolygon(points, color, mode, offset);
  }
  std::vector<YPointF> outline;
  std::uint32_t filledColor = 0;
};

PointList ListOf(std::initializer_list<YPointF> points) {
  PointList list;
  for (const YPointF& p : points) list.Append(p);
  return list;
}

TEST(PaintHorizontalGraph, FillsDownToTheBaseLevelWithTheSecondColour) {
  YBitmap bitmap(YSize{128, 32});
  bitmap.Fill(kBackground);
  FillRecorder drawer(nullptr, nullptr, &bitmap);
  PointList points = ListOf({{0, 10}, {10, 5}});
  drawer.PaintHorizontalGraph(points, 20, FixedColorSource(0xFF112233, kProbe), kPaintCopy, YPoint{100, 0});
  EXPECT_EQ(drawer.outline, (std::vector<YPointF>{{0, 10}, {10, 5}, {10, 20}, {0, 20}}));
  EXPECT_EQ(drawer.filledColor, kProbe);
  EXPECT_EQ(points.GetCount(), 2);
  EXPECT_EQ(points[1], (YPointF{10, 5}));

  YBitmap expected(YSize{128, 32});
  expected.Fill(kBackground);
  const YPoint quad[] = {{100, 10}, {110, 5}, {110, 20}, {100, 20}};
  YDrawerToYBitmap(nullptr, nullptr, &expected).FillPolygon(std::span<const YPoint>(quad), kProbe, kPaintCopy, YPoint{});
  EXPECT_EQ(FirstDifference(bitmap, expected), -1);
}

// A fill colour that changes along the curve is taken column by column, at each column's place
// between the first point (0) and the last (1); the list is left as it came.
TEST(PaintHorizontalGraph, AFillThatChangesAlongTheCurveFillsEachColumnInItsColour) {
  struct HalvesSource final : YColorSource {
    bool IsUniform() const override { return true; }
    std::uint32_t GetFirstColor(float t) const override { return GetSecondColor(t); }
    std::uint32_t GetSecondColor(float t) const override { return t < 0.5f ? 0xFF0000FFu : 0xFF00FF00u; }
    void ScaleAlpha(float) override {}
  } halves;
  YBitmap bitmap(YSize{128, 32});
  bitmap.Fill(kBackground);
  YDrawerToYBitmap drawer(nullptr, nullptr, &bitmap);
  PointList points = ListOf({{0, 10}, {10, 5}});
  drawer.PaintHorizontalGraph(points, 20, halves, kPaintCopy, YPoint{100, 0});
  EXPECT_EQ(points.GetCount(), 2);
  struct Pixel {
    std::int32_t x, y;
    std::uint32_t color;
  };
  const Pixel pixels[] = {
      {100, 10, 0xFF0000FFu}, {100, 20, 0xFF0000FFu}, {100, 9, kBackground},  // the first column, curve to base
      {104, 15, 0xFF0000FFu}, {105, 15, 0xFF00FF00u}, {110, 5, 0xFF00FF00u},  // the halves meet at t = 0.5
      {104, 7, kBackground},  {111, 15, kBackground}, {100, 21, kBackground},  // above the curve, beyond, below
  };
  for (const Pixel& p : pixels) EXPECT_EQ(bitmap.GetPixel(p.x, p.y), p.color) << p.x << ", " << p.y;
}

// A blended fill whose colour changes along the curve, painted row by row, equals blending each
// covered pixel on its own: the pixels a copy of the same graph covers, each mixed by
// AlphaBlend's rule (an opaque colour replaces the pixel, alpha included; alpha 0 leaves it).
TEST(PaintHorizontalGraph, ABlendedChangingFillEqualsEachCoveredPixelBlendedAlone) {
  // The colour at a column's place t, and the code of that place a copy paints.
  const auto codeOf = [](float t) { return static_cast<std::uint32_t>(std::lround(t * 1000.0f)); };
  const auto colorOf = [](std::uint32_t code) {
    const std::uint32_t alphas[] = {0, 1, 77, 254, 255};
    return alphas[code % 5] << 24 | ((code * 2654435761u) >> 8 & 0x00FFFFFF);
  };
  struct Ramp final : YColorSource {
    explicit Ramp(std::function<std::uint32_t(float)> color) : color(std::move(color)) {}
    bool IsUniform() const override { return true; }
    std::uint32_t GetFirstColor(float t) const override { return color(t); }
    std::uint32_t GetSecondColor(float t) const override { return color(t); }
    void ScaleAlpha(float) override {}
    std::function<std::uint32_t(float)> color;
  };
  const Ramp blended([&](float t) { return colorOf(codeOf(t)); });
  const Ramp codes([&](float t) { return 0xFF000000u | codeOf(t); });
  struct GraphCase {
    const char* name;
    std::vector<YPointF> points;
    std::int32_t base;
    YPoint offset;
    YRect clip;
  };
  const GraphCase cases[] = {
      {"whole", {{0.5, 3}, {9, 30}, {20, 1}, {36.2, 17}}, 34, {}, {0, 0, 39, 39}},
      {"crossing the base, moved", {{-3, 2}, {14, 38}, {31, 5}}, 20, {4, -1}, {0, 0, 39, 39}},
      {"clipped", {{0, 0}, {18, 39}, {39, 0}}, 39, {}, {5, 7, 26, 30}},
      {"three columns", {{10, 4}, {12.9, 25}}, 30, {}, {0, 0, 39, 39}},
  };
  for (const GraphCase& c : cases) {
    YBitmap background(YSize{40, 40});
    for (std::int32_t y = 0; y < 40; ++y)
      for (std::int32_t x = 0; x < 40; ++x)
        background.SetPixel(x, y, static_cast<std::uint32_t>(x * 40 + y) * 2246822519u);
    YBitmap picture(background), coverage(YSize{40, 40});
    coverage.Fill(0);
    picture.SetClipRect(c.clip);
    coverage.SetClipRect(c.clip);
    PointList points;
    for (const YPointF& point : c.points) points.Append(point);
    YDrawerToYBitmap(nullptr, nullptr, &picture).PaintHorizontalGraph(points, c.base, blended, kPaintAlphaBlend, c.offset);
    YDrawerToYBitmap(nullptr, nullptr, &coverage).PaintHorizontalGraph(points, c.base, codes, kPaintCopy, c.offset);
    std::int32_t covered = 0;
    for (std::int32_t y = 0; y < 40; ++y) {
      for (std::int32_t x = 0; x < 40; ++x) {
        std::uint32_t expected = background.GetPixel(x, y);
        if (coverage.GetPixel(x, y) != 0) {
          ++covered;
          const std::uint32_t color = colorOf(coverage.GetPixel(x, y) & 0x00FFFFFF);
          if (color >> 24 == 255)
            expected = color;
          else
            PaintBlend::AlphaBlend::Apply(expected, color, color >> 24);
        }
        ASSERT_EQ(picture.GetPixel(x, y), expected) << c.name << " at " << x << ", " << y;
      }
    }
    EXPECT_GT(covered, 40) << c.name;
  }
}

// A kept graph paints the pixels PaintHorizontalGraph paints, whatever lies beneath, whether its
// spans are new or kept; it fills again when the points, the base, the clip or the bitmap's size
// change, and keeps nothing for another mode, a fill that changes along the curve or a drawer of
// a class of its own.
TEST(PaintKeptHorizontalGraph, PaintsWhatPaintHorizontalGraphPaintsOnEveryRepaint) {
  const std::vector<YPointF> curve = WavyCurve();
  struct Step {
    const char* what;
    std::uint32_t seed;  // the picture beneath
    YRect clip;
    YSize size;
    double lift;  // added to every y
    std::int32_t base;
    std::int32_t mode;
    std::uint32_t second;  // the fill colour at the curve's end
    bool keptAfter;
  };
  const std::uint32_t fill = 0x50E07A52;
  const Step steps[] = {
      {"first paint", 1, {0, 0, 39, 29}, {40, 30}, 0, 26, kPaintAlphaBlend, fill, true},
      {"a new picture beneath", 2, {0, 0, 39, 29}, {40, 30}, 0, 26, kPaintAlphaBlend, fill, true},
      {"the same again", 3, {0, 0, 39, 29}, {40, 30}, 0, 26, kPaintAlphaBlend, fill, true},
      {"a narrower clip", 4, {5, 2, 30, 20}, {40, 30}, 0, 26, kPaintAlphaBlend, fill, true},
      {"moved points", 5, {5, 2, 30, 20}, {40, 30}, 0.25, 26, kPaintAlphaBlend, fill, true},
      {"another base, across the curve", 6, {5, 2, 30, 20}, {40, 30}, 0.25, 12, kPaintAlphaBlend, fill, true},
      {"a wider bitmap", 7, {0, 0, 47, 29}, {48, 30}, 0.25, 12, kPaintAlphaBlend, fill, true},
      {"another mode", 8, {0, 0, 47, 29}, {48, 30}, 0.25, 12, kPaintScreen, fill, false},
      {"a changing fill", 9, {0, 0, 47, 29}, {48, 30}, 0.25, 12, kPaintAlphaBlend, 0x9052A8E0, false},
      {"blending again", 10, {0, 0, 47, 29}, {48, 30}, 0.25, 12, kPaintAlphaBlend, fill, true},
  };
  YKeptFillSpans kept;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    PointList points;
    for (const YPointF& p : curve) points.Append({p.x, p.y + step.lift});
    YBitmap drawn(step.size), expected(step.size);
    FillRandomly(drawn, step.seed);
    FillRandomly(expected, step.seed);
    drawn.SetClipRect(step.clip);
    expected.SetClipRect(step.clip);
    struct AlongTheCurve final : YColorSource {
      AlongTheCurve(std::uint32_t from, std::uint32_t to) : from(from), to(to) {}
      bool IsUniform() const override { return true; }
      std::uint32_t GetFirstColor(float t) const override { return t < 0.5f ? from : to; }
      std::uint32_t GetSecondColor(float t) const override { return GetFirstColor(t); }
      void ScaleAlpha(float) override {}
      std::uint32_t from, to;
    } brush(fill, step.second);
    YDrawerToYBitmap(nullptr, nullptr, &expected).PaintHorizontalGraph(points, step.base, brush, step.mode, YPoint{2, -1});
    // Through an offset drawer, as a control paints.
    YDrawerToYBitmap window(nullptr, nullptr, &drawn);
    YOffsetDrawer control(&window, YPoint{3, 1});
    control.PaintKeptHorizontalGraph(points, step.base, brush, step.mode, YPoint{-1, -2}, kept);
    EXPECT_EQ(FirstDifference(drawn, expected), -1);
    EXPECT_EQ(points.GetCount(), static_cast<std::int32_t>(curve.size()));
    EXPECT_EQ(kept.valid, step.keptAfter);
  }
  // A repaint of the same points blends the kept spans and fills nothing anew: with their lengths
  // taken away it leaves the picture as it was.
  ASSERT_FALSE(kept.counts.empty());
  std::fill(kept.counts.begin(), kept.counts.end(), 0);
  PointList points;
  for (const YPointF& p : curve) points.Append({p.x, p.y + 0.25});
  YBitmap drawn(YSize{48, 30}), untouched(YSize{48, 30});
  FillRandomly(drawn, 11);
  FillRandomly(untouched, 11);
  YDrawerToYBitmap window(nullptr, nullptr, &drawn);
  const FixedColorSource colors(fill, fill);
  YOffsetDrawer(&window, YPoint{3, 1}).PaintKeptHorizontalGraph(points, 12, colors, kPaintAlphaBlend, YPoint{-1, -2}, kept);
  EXPECT_EQ(FirstDifference(drawn, untouched), -1);
  // A source that fails paints nothing and leaves the list as it was.
  EXPECT_NO_THROW(window.PaintKeptHorizontalGraph(points, 12, FixedColorSource(fill, fill, true), kPaintAlphaBlend,
                                                  YPoint{}, kept));
  EXPECT_EQ(points.GetCount(), static_cast<std::int32_t>(curve.size()));
  EXPECT_EQ(FirstDifference(drawn, untouched), -1);
}

// A run of columns paints what one FillRectangle per column paints, through an offset drawer and
// straight, blended row by row or, in another mode, one by one; ends in either order, columns
// outside the clip, transparent and opaque colours.
TEST(FillColumns, PaintsWhatAFillRectanglePerColumnPaints) {
  std::vector<YColumnSpan> columns;
  for (int i = 0; i < 37; ++i) {
    const std::int32_t top = 3 + (i * 7) % 19, bottom = top + (i * 5) % 11 - 2;
    const std::uint32_t alphas[] = {0, 1, 77, 200, 254, 255};
    columns.push_back({i % 9 == 4 ? bottom : top, i % 9 == 4 ? top : bottom,
                       alphas[i % 6] << 24 | ((static_cast<std::uint32_t>(i) * 2654435761u) >> 8 & 0x00FFFFFF)});
  }
  struct Case {
    const char* what;
    std::int32_t firstX;
    YRect clip;
    std::int32_t mode;
    YPoint origin;  // of an offset drawer, none when 0, 0
  };
  const Case cases[] = {
      {"whole", 1, {0, 0, 39, 29}, kPaintAlphaBlend, {0, 0}},
      {"clipped", -4, {6, 5, 30, 17}, kPaintAlphaBlend, {0, 0}},
      {"moved", 2, {0, 0, 39, 29}, kPaintAlphaBlend, {3, -2}},
      {"another mode", 0, {0, 0, 39, 29}, kPaintAdd, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YBitmap drawn(YSize{40, 30}), expected(YSize{40, 30});
    FillRandomly(drawn, 5);
    FillRandomly(expected, 5);
    drawn.SetClipRect(c.clip);
    expected.SetClipRect(c.clip);
    YDrawerToYBitmap plain(nullptr, nullptr, &expected);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::int32_t x = c.firstX + c.origin.x + static_cast<std::int32_t>(i);
      plain.FillRectangle(YRect{x, columns[i].top + c.origin.y, x, columns[i].bottom + c.origin.y}, columns[i].color,
                          c.mode);
    }
    YDrawerToYBitmap window(nullptr, nullptr, &drawn);
    YOffsetDrawer moved(&window, c.origin);
    YDrawer& drawer = c.origin == YPoint{} ? static_cast<YDrawer&>(window) : moved;
    drawer.FillColumns(c.firstX, columns, c.mode, YPoint{});
    EXPECT_EQ(FirstDifference(drawn, expected), -1);
  }
}

// A curve that crosses the base level is filled on both sides of it.
TEST(PaintHorizontalGraph, FillsBothSidesOfTheBaseLevel) {
  YBitmap bitmap(YSize{24, 24});
  bitmap.Fill(kBackground);
  YDrawerToYBitmap drawer(nullptr, nullptr, &bitmap);
  PointList points = ListOf({{0, 2}, {20, 22}});
  drawer.PaintHorizontalGraph(points, 12, FixedColorSource(kProbe, kProbe), kPaintCopy, YPoint{});
  const CoverageCapture::CoverageMap coverage = CoverageCapture::ReadCoverage(bitmap);
  EXPECT_TRUE(coverage.contains({2, 8}));   // above the base level, under the curve's left part
  EXPECT_TRUE(coverage.contains({18, 16}));  // below it, right of the crossing
  EXPECT_FALSE(coverage.contains({18, 8}));
}

struct CapacityCase {
  std::int32_t count;
  std::int32_t capacityBefore;
  std::int32_t capacityDuring;
  std::int32_t capacityAfter;
};

TEST(PaintHorizontalGraph, TheListComesBackByTheCapacityRule) {
  const CapacityCase cases[] = {{10, 32, 32, 10}, {40, 64, 64, 64}, {32, 32, 64, 32}};
  for (const CapacityCase& c : cases) {
    YBitmap bitmap(YSize{64, 64});
    struct CapacityRecorder : YDrawerToYBitmap {
      using YDrawerToYBitmap::YDrawerToYBitmap;
      using YDrawerToYBitmap::FillPolygon;
      void FillPolygon(std::span<const YPointF> points, std::uint32_t color, std::int32_t mode, YPoint offset) override {
        seenCapacity = list->GetCapacity();
        seenCount = static_cast<std::int32_t>(points.size());
        YDrawerToYBitmap::FillPolygon(points, color, mode, offset);
      }
      const PointList* list = nullptr;
      std::int32_t seenCapacity = 0;
      std::int32_t seenCount = 0;
    } drawer(nullptr, nullptr, &bitmap);
    PointList points;
    for (std::int32_t i = 0; i < c.count; ++i) points.Append(YPointF{double(i), double(i % 7)});
    points.SetCapacity(c.capacityBefore);
    drawer.list = &points;
    drawer.PaintHorizontalGraph(points, 30, FixedColorSource(kProbe, kProbe), kPaintAlphaBlend, YPoint{});
    EXPECT_EQ(drawer.seenCount, c.count + 2);
    EXPECT_EQ(drawer.seenCapacity, c.capacityDuring) << c.count;
    EXPECT_EQ(points.GetCount(), c.count);
    EXPECT_EQ(points.GetCapacity(), c.capacityAfter) << c.count;
  }
}

// One point draws nothing and leaves the list; an invalid mode still borrows the list, and a
// colour source that throws leaves it as it came.
TEST(PaintHorizontalGraph, ShortListsInvalidModesAndThrowingSources) {
  Canvas canvas;
  PointList one = ListOf({{3, 3}});
  one.SetCapacity(20);
  canvas.drawer.PaintHorizontalGraph(one, 10, FixedColorSource(kProbe, kProbe), kPaintCopy, YPoint{});
  EXPECT_EQ(one.GetCount(), 1);
  EXPECT_EQ(one.GetCapacity(), 20);

  PointList points = ListOf({{1, 1}, {9, 4}, {20, 2}});
  canvas.drawer.PaintHorizontalGraph(points, 10, FixedColorSource(kProbe, kProbe), 27, YPoint{});
  EXPECT_EQ(points.GetCount(), 3);
  canvas.drawer.PaintHorizontalGraph(points, 10, FixedColorSource(kProbe, kProbe, true), kPaintCopy, YPoint{});
  EXPECT_EQ(points.GetCount(), 3);
  EXPECT_EQ(points.GetCapacity(), 3);
  EXPECT_EQ(points[2], (YPointF{20, 2}));
  EXPECT_TRUE(canvas.Coverage().empty());
}

TEST(PaintHorizontalIntervalGraph, FillsTheBandBetweenTheCurves) {
  YBitmap bitmap(YSize{16, 16});
  bitmap.Fill(kBackground);
  FillRecorder drawer(nullptr, nullptr, &bitmap);
  PointList upper = ListOf({{0, 0}, {5, 1}, {10, 0}});
  const PointList lower = ListOf({{0, 8}, {5, 9}, {10, 8}});
  drawer.PaintHorizontalIntervalGraph(upper, lower, kProbe, kPaintCopy, YPoint{1, 2});
  EXPECT_EQ(drawer.outline, (std::vector<YPointF>{{0, 0}, {5, 1}, {10, 0}, {10, 8}, {5, 9}, {0, 8}}));
  EXPECT_EQ(upper.GetCount(), 3);
  EXPECT_EQ(upper[2], (YPointF{10, 0}));
  EXPECT_TRUE(CoverageCapture::ReadCoverage(bitmap).contains({6, 7}));
  EXPECT_FALSE(CoverageCapture::ReadCoverage(bitmap).contains({0, 1}));
}

// Lists of different lengths, or one list given twice: the first list comes back as it was.
TEST(PaintHorizontalIntervalGraph, TheFirstListComesBackWhateverTheSecond) {
  YBitmap bitmap(YSize{16, 16});
  FillRecorder drawer(nullptr, nullptr, &bitmap);
  PointList upper = ListOf({{0, 0}, {5, 1}, {10, 0}});
  const PointList longer = ListOf({{0, 8}, {3, 8}, {5, 9}, {10, 8}});
  drawer.PaintHorizontalIntervalGraph(upper, longer, kProbe, kPaintCopy, YPoint{});
  EXPECT_EQ(upper.GetCount(), 3);

  PointList same;
  for (std::int32_t i = 0; i < 32; ++i) same.Append(YPointF{double(i), double(i % 3)});
  drawer.PaintHorizontalIntervalGraph(same, same, kProbe, kPaintCopy, YPoint{});
  ASSERT_EQ(drawer.outline.size(), 64u);
  EXPECT_EQ(drawer.outline[32], (YPointF{31, 1}));
  EXPECT_EQ(drawer.outline[63], (YPointF{0, 0}));
  EXPECT_EQ(same.GetCount(), 32);
  EXPECT_EQ(same.GetCapacity(), 32);
  EXPECT_EQ(same[31], (YPointF{31, 1}));

  PointList one = ListOf({{1, 1}});
  drawer.outline.clear();
  drawer.PaintHorizontalIntervalGraph(one, longer, kProbe, kPaintCopy, YPoint{});
  EXPECT_TRUE(drawer.outline.empty());
  EXPECT_EQ(one.GetCount(), 1);
}

// ---- SetPixel

TEST(SetPixel, WritesTheWordExactlyInsideTheClipOnly) {
  struct Case {
    YPoint point;
    bool written;
  } cases[] = {{{20, 25}, true}, {{21, 25}, false}, {{4, 2}, false}, {{4, 3}, true},
               {{INT_MIN, INT_MIN}, false}, {{INT_MAX, 10}, false}};
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.bitmap.SetClipRect(YRect{4, 3, 20, 25});
    canvas.drawer.SetPixel(c.point, 0x00FFFFFF);
    const CoverageCapture::CoverageMap touched = canvas.Coverage();
    EXPECT_EQ(touched.size(), c.written ? 1u : 0u) << c.point.x << "," << c.point.y;
    if (c.written) {
      EXPECT_EQ(canvas.bitmap.GetPixel(c.point.x, c.point.y), 0x00FFFFFFu);
    }
  }
}

}  // namespace

}  // namespace polyline_graph_test
