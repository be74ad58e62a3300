/*
 * Paints history graphs through a drawer that records each operation, so points, colours and
 * clipping are checked as numbers without rendering pixels. GraphFixture connects the graph to a
 * fake owner and computes its mapping; a test that then changes the plot or the range has to call
 * UpdateMapping again before Paint. Further tests cover unrolling ring buffers, scaling a colour
 * pair's alphas, and how a level history meter passes its source's history and its own appearance
 * to the graph.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "DisplayFixtures.h"
#include "gui/controls/display/YColorPair.h"
#include "gui/controls/display/YHistoryGraphElement.h"
#include "gui/controls/display/YLevelHistoryMeter.h"
#include "modulation/modulators/YModulationHost.h"
#include "tests/modulation/meters/LevelSourceFixtures.h"
#include "tests/support/RecordingDrawer.h"

namespace {

// Keeps what the graph operations were handed; style colour 1 is 0xFF204080.
struct GraphDrawer : RecordingDrawer {
  // The starting clip is far larger than the plots used here, so narrowing it to the plot and
  // restoring it show up as two different rectangles.
  GraphDrawer() { clip = {-1000, -1000, 1000, 1000}; }
  std::uint32_t GetStyleColor(std::int32_t) override { return 0xFF204080u; }
  // The colour source is sampled at 0 only, so one value stands for the whole fill.
  void PaintHorizontalGraph(YAlignedArray<YPointF, 32>& points, std::int32_t baseLevel, const YColorSource& colors,
                            std::int32_t, YPoint) override {
    fills.push_back(points.GetCount());
    fillBase = baseLevel;
    fillColor = colors.GetFirstColor(0.0f);
  }
  // Adds to the same fills list as the baseline variant; lowerY tells them apart. It takes the
  // first lower point's y, or -1 when there are no lower points.
  void PaintHorizontalIntervalGraph(YAlignedArray<YPointF, 32>& points, const YAlignedArray<YPointF, 32>& lower,
                                    std::uint32_t color, std::int32_t, YPoint) override {
    fills.push_back(points.GetCount());
    lowerY = lower.GetCount() > 0 ? lower[0].y : -1.0;
    fillColor = color;
  }
  // Each line adds its point count, but only the last pen is kept.
  void PaintHorizontalPolyLine(std::span<const YPointF> points, const YPen& pen, YPoint) override {
    lines.push_back(static_cast<std::int32_t>(points.size()));
    linePen = pen;
  }
  void FillCircle(YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t) override {
    circles.push_back(centre);
    circleRadius = radius;
    circleColor = color;
  }
  void SetClipRect(const YRect& rect) override {
    clips.push_back(rect);
    clip = rect;
  }
  std::vector<std::int32_t> fills, lines;
  std::vector<YPoint> circles;
  std::vector<YRect> clips;
  std::int32_t fillBase = 0, circleRadius = 0;
  std::uint32_t fillColor = 0, circleColor = 0;
  double lowerY = 0.0;
  YPen linePen;
};

// The plot's edges are inclusive, so 0 to 199 gives 200 columns. Values from 0 to 1 run from y 100
// up to y 0, which puts 0.25 at 75.
struct GraphFixture {
  GraphFixture() {
    owner.plot = {0, 0, 199, 100};
    owner.Add(graph);
    // The mapping depends on the plot, so it is computed after the plot has been set.
    graph.UpdateMapping(owner);
  }
  // Replaces the first series only; a second series set by the test beforehand stays.
  void Paint(const std::vector<float>& values) {
    graph.FirstSeries = values;
    graph.Paint(owner, drawer);
  }
  FakeElementOwner owner;
  YHistoryGraphElement graph;
  GraphDrawer drawer;
};

TEST(HistoryGraph, OnePointPerColumnAtMostSpreadOverThePlotWidth) {
  struct Case {
    std::size_t values;
    std::int32_t points;
    double step;
  };
  // 100 values over 200 columns stand 2 apart. 400 values would need half a column each, so they
  // are reduced to 200 points, 1 apart.
  for (const Case c : {Case{100, 100, 2.0}, Case{400, 200, 1.0}, Case{200, 200, 1.0}}) {
    GraphFixture fixture;
    fixture.Paint(std::vector<float>(c.values, 0.5f));
    ASSERT_EQ(fixture.graph.FirstPoints.GetCount(), c.points) << c.values;
    EXPECT_DOUBLE_EQ(fixture.graph.FirstPoints[1].x - fixture.graph.FirstPoints[0].x, c.step);
    EXPECT_DOUBLE_EQ(fixture.graph.FirstPoints[0].y, 50.0) << "0.5 halfway up a plot 100 high";
  }
}

TEST(HistoryGraph, ValuesOutsideTheRangeAreDrawnAtItsEdges) {
  GraphFixture fixture;
  // Five values are far fewer than the columns, so each keeps its own point and can be checked by
  // index. NaN needs its own rule because it compares false with both limits; it counts as the
  // minimum.
  fixture.Paint({2.0f, -1.0f, 1.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()});
  const auto& points = fixture.graph.FirstPoints;
  ASSERT_EQ(points.GetCount(), 5);
  EXPECT_DOUBLE_EQ(points[0].y, 0.0) << "above the maximum: the top";
  EXPECT_DOUBLE_EQ(points[1].y, 100.0) << "below the minimum: the bottom";
  EXPECT_DOUBLE_EQ(points[2].y, 0.0);
  EXPECT_DOUBLE_EQ(points[3].y, 100.0);
  EXPECT_DOUBLE_EQ(points[4].y, 100.0) << "not a number: the minimum";
}

TEST(HistoryGraph, FillOutlineAndMarkersTakeTheElementColourScaledByTheirAlphas) {
  GraphFixture fixture;
  fixture.graph.FillAlpha = 0.5f;
  fixture.graph.LineAlpha = 1.0f;
  fixture.graph.LineWidth = 2;
  fixture.graph.MarkerAlpha = 1.0f;
  fixture.graph.MarkerSize = 3;
  fixture.graph.Baseline = 0.0;
  // Four values over 200 columns stand 50 apart, giving the points (0,100), (50,75), (100,100) and
  // (150,0). The two zeros lie on the baseline and get no marker.
  fixture.Paint({0.0f, 0.25f, 0.0f, 1.0f});
  const GraphDrawer& drawer = fixture.drawer;
  // Colour alpha 255 × opacity 1: s = 255; fill 127, line 255.
  ASSERT_EQ(drawer.fills, std::vector<std::int32_t>{4});
  EXPECT_EQ(drawer.fillBase, 100) << "down to the baseline";
  // Half of alpha 255 is 127.5, cut down to 127 or 0x7F; the colour channels stay as they are.
  EXPECT_EQ(drawer.fillColor, 0x7F204080u);
  EXPECT_EQ(drawer.lines, std::vector<std::int32_t>{4});
  EXPECT_EQ(drawer.linePen.color, 0xFF204080u);
  EXPECT_EQ(drawer.linePen.width, 2);
  // Markers only where the curve leaves the baseline.
  EXPECT_EQ(drawer.circles, (std::vector<YPoint>{{50, 75}, {150, 0}}));
  EXPECT_EQ(drawer.circleRadius, 3);
  EXPECT_EQ(drawer.circleColor, 0xFF204080u);
}

TEST(HistoryGraph, WithoutAlphasNothingIsDrawnButTheClipIsNarrowedAndRestored) {
  GraphFixture fixture;
  fixture.graph.FillAlpha = fixture.graph.LineAlpha = fixture.graph.MarkerAlpha = 0.0f;
  fixture.Paint({0.5f, 0.5f});
  EXPECT_TRUE(fixture.drawer.fills.empty());
  EXPECT_TRUE(fixture.drawer.lines.empty());
  EXPECT_TRUE(fixture.drawer.circles.empty());
  // The clip is set and restored even when there is nothing to draw, so the caller gets its own
  // clip back in every case tested here.
  EXPECT_EQ(fixture.drawer.clips, (std::vector<YRect>{{0, 0, 199, 100}, {-1000, -1000, 1000, 1000}}));
}

TEST(HistoryGraph, FillingBetweenTwoSeriesLiftsTheSecondTwoPixels) {
  GraphFixture fixture;
  fixture.graph.GraphFlags = YHistoryGraphElement::kFillsBetween;
  fixture.graph.SecondSeries = {0.0f, 0.0f};
  fixture.Paint({1.0f, 1.0f});
  EXPECT_EQ(fixture.drawer.fills, std::vector<std::int32_t>{2});
  // The second series lies at value 0, which is y 100; lifted by two pixels it becomes 98. The two
  // outlines counted below are one for each series.
  EXPECT_DOUBLE_EQ(fixture.drawer.lowerY, 98.0);
  EXPECT_EQ(fixture.drawer.lines, (std::vector<std::int32_t>{2, 2}));
}

TEST(HistoryGraph, AnEmptyRangeOrPlotPaintsNothing) {
  GraphFixture emptyPlot;
  // The right edge lies one before the left, so the inclusive width 9 - 10 + 1 is 0.
  emptyPlot.owner.plot = {10, 10, 9, 9};
  emptyPlot.graph.UpdateMapping(emptyPlot.owner);
  emptyPlot.Paint({0.5f});
  EXPECT_TRUE(emptyPlot.drawer.fills.empty());
  GraphFixture emptyRange;
  // Maximum and minimum are now both 0, which leaves no span to divide by when values are mapped.
  emptyRange.graph.YMaximum = 0.0;
  emptyRange.graph.UpdateMapping(emptyRange.owner);
  emptyRange.Paint({0.5f});
  EXPECT_TRUE(emptyRange.drawer.fills.empty());
  EXPECT_TRUE(emptyRange.drawer.lines.empty());
}

TEST(HistoryGraph, LoadHistoryUnrollsTheRingsOldestFirst) {
  YCurveElement curve;
  curve.LoadHistory();
  EXPECT_EQ(curve.FirstSeries, std::vector<float>{0.0f}) << "no ring: one value 0";
  const std::vector<float> ring{4, 5, 1, 2, 3};
  const std::vector<float> empty;
  curve.FirstHistory = &ring;
  // The write position marks the oldest value, the next to be overwritten. Reading starts at index
  // 2 and wraps: 1, 2, 3, then 4, 5. The empty second ring is treated like a missing one and
  // yields a single 0.
  curve.FirstWritePosition = 2;
  curve.SecondHistory = &empty;
  curve.LoadHistory();
  EXPECT_EQ(curve.FirstSeries, (std::vector<float>{1, 2, 3, 4, 5}));
  EXPECT_EQ(curve.SecondSeries, std::vector<float>{0.0f});
  curve.FirstWritePosition = 9;
  curve.LoadHistory();
  EXPECT_EQ(curve.FirstSeries, ring) << "a position beyond the ring starts at its beginning";
}

TEST(HistoryGraph, ColourPairScalesBothAlphasClamped) {
  YColorPair pair(0x80112233u, 0xFF445566u);
  EXPECT_FALSE(pair.IsUniform());
  // Alpha 0x80 is 128, and 128 × 1.5 is 192 or 0xC0. The second alpha would become 382.5 and is
  // held at 255.
  pair.ScaleAlpha(1.5f);
  EXPECT_EQ(pair.GetFirstColor(0.0f), 0xC0112233u);
  EXPECT_EQ(pair.GetSecondColor(0.0f), 0xFF445566u);
  pair.ScaleAlpha(-1.0f);
  EXPECT_EQ(pair.GetFirstColor(0.0f), 0x00112233u);
  EXPECT_TRUE(YColorPair(1u, 1u).IsUniform());
}

// Members are destroyed in reverse order, so the meter goes before the source and the host it
// refers to.
struct HistoryMeterFixture {
  HistoryMeterFixture() : source(1, 0.0f, 0), meter(YString("Out")) {
    meter.Source = &source.source;
    host.AddMeter(meter);
  }
  YModulationHost host;
  LevelSourceFixture source;
  YLevelHistoryMeter meter;
};

TEST(LevelHistoryMeter, AttachAndUpdateBringTheSourceHistoryIntoTheGraph) {
  // The editor is declared before the fixture and so outlives the meter whose graph it lists.
  FakeElementOwner editor;
  HistoryMeterFixture fixture;
  fixture.meter.Attach(editor);
  ASSERT_EQ(editor.elements, std::vector<YDisplayElement*>{&fixture.meter.Graph});
  EXPECT_EQ(editor.graphFlags, std::vector<std::int32_t>{1});

  // The first Update sets the length of the source's history, so it has to come before the levels
  // are pushed. Five levels then go into four places, and the oldest, 0.1, drops out.
  fixture.meter.Update(4);
  EXPECT_EQ(fixture.source.source.GetHistoryLength(), 4);
  for (double level : {0.1, 0.2, 0.3, 0.4, 0.5}) {
    fixture.source.source.SetLevel(level);
    fixture.source.source.PushHistory();
  }
  fixture.meter.Update(4);
  EXPECT_EQ(fixture.meter.Graph.FirstSeries, (std::vector<float>{0.2f, 0.3f, 0.4f, 0.5f}));
}

TEST(LevelHistoryMeter, UpdateDisplayCopiesTheAppearanceAndRescalesTheColour) {
  HistoryMeterFixture fixture;
  YLevelHistoryMeter& meter = fixture.meter;
  meter.Color = YColor::FromRGB(100, 50, 0, 0x40);
  meter.Alpha = 0.25f;
  meter.MarkerSize = 2;
  const std::uint32_t brightStyle = 0xFFC0A000u;
  // The style's largest byte is 0xC0 or 192, so 100 becomes 192 and 50 becomes 96 or 0x60, while
  // the meter's own alpha 0x40 is kept.
  meter.UpdateDisplay(&brightStyle);
  const YHistoryGraphElement& graph = meter.Graph;
  EXPECT_TRUE(graph.IsVisible());
  EXPECT_EQ(graph.OwnColor, 0x40C06000u) << "the largest byte becomes the style's 0xC0";
  EXPECT_FLOAT_EQ(graph.Opacity, 0.25f);
  EXPECT_FLOAT_EQ(graph.MarkerAlpha, 1.0f);
  EXPECT_EQ(graph.MarkerSize, 2);

  struct Case {
    YColor color;
    std::uint32_t style;
    YColor expected;
  };
  // Against a dark style whose largest byte is 64, a colour peaking at 200 comes down to 128 with
  // its other channels in proportion, while 60 and black stay as they are. Against a style with a
  // byte of 255, black has no proportions to keep and becomes white. Alpha 9 survives in each
  // case.
  const Case cases[] = {
      {YColor::FromRGB(200, 100, 0, 9), 0xFF404040u, YColor::FromRGB(128, 64, 0, 9)},
      {YColor::FromRGB(60, 30, 0, 9), 0xFF404040u, YColor::FromRGB(60, 30, 0, 9)},
      {YColor::FromRGB(0, 0, 0, 9), 0xFF404040u, YColor::FromRGB(0, 0, 0, 9)},
      {YColor::FromRGB(0, 0, 0, 9), 0xFF00FF00u, YColor::FromRGB(255, 255, 255, 9)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(YLevelHistoryMeter::RescaledColor(c.color, &c.style), c.expected) << std::hex << c.style;
  }
  EXPECT_EQ(YLevelHistoryMeter::RescaledColor(cases[0].color, nullptr), cases[0].color) << "no graph: as it is";

  meter.Visible = false;
  meter.UpdateDisplay(&brightStyle);
  EXPECT_FALSE(graph.IsVisible());
  // Visible is set again so that only the disabled host can hide the graph. Alpha changes to 1 to
  // show that the update stops early: the graph's opacity stays at the earlier 0.25.
  meter.Visible = true;
  fixture.host.Enabled = 0;
  meter.Alpha = 1.0f;
  meter.UpdateDisplay(&brightStyle);
  EXPECT_FALSE(graph.IsVisible()) << "a disabled host hides the line";
  EXPECT_FLOAT_EQ(graph.Opacity, 0.25f) << "and changes nothing else";
}

}  // namespace
