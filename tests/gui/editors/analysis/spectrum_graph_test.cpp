#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "analyzer/layers/SpectrumLayer.h"
#include "gui/controls/display/DisplayFixtures.h"
#include "gui/editors/analysis/SpectrumLayerPainter.h"
#include "tests/support/RecordingDrawer.h"

namespace {

// Keeps what the graph drew as values, with an opaque style colour.
class CapturingDrawer : public RecordingDrawer {
 public:
  struct Rect {
    YRect rect;
    std::uint32_t top, bottom;
  };
  std::vector<YPointF> curve;
  std::vector<YPointF> outline;
  YPen pen;
  std::int32_t fillBase = 0;
  std::vector<Rect> bars;
  std::vector<Rect> strip;

  CapturingDrawer() { clip = YRect{-5000, -5000, 5000, 5000}; }
  std::uint32_t GetStyleColor(std::int32_t) override { return 0xFF2040C0; }
  void FillRectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override {
    RecordingDrawer::FillRectangle(rect, color, mode);
    strip.push_back({rect, color, color});
  }
  void FillRectangleGradient(const YRect& rect, std::uint32_t top, std::uint32_t bottom, std::int32_t direction,
                             std::int32_t mode) override {
    RecordingDrawer::FillRectangleGradient(rect, top, bottom, direction, mode);
    bars.push_back({rect, top, bottom});
  }
  void PaintHorizontalGraph(YAlignedArray<YPointF, 32>& points, std::int32_t base, const YColorSource& colors,
                            std::int32_t mode, YPoint offset) override {
    RecordingDrawer::PaintHorizontalGraph(points, base, colors, mode, offset);
    curve.assign(points.GetItems(), points.GetItems() + points.GetCount());
    fillBase = base;
  }
  void PaintHorizontalPolyLine(std::span<const YPointF> points, const YPen& line, YPoint offset) override {
    RecordingDrawer::PaintHorizontalPolyLine(points, line, offset);
    outline.assign(points.begin(), points.end());
    pen = line;
  }
};

struct Fixture {
  std::unique_ptr<YSpectrumAnalyzer> analyzer = std::make_unique<YSpectrumAnalyzer>();
  YSpectrumLayer layer;
  YSpectrumGraph graph{layer};
  FakeElementOwner owner;
  CapturingDrawer drawer;

  explicit Fixture(double floorDb = -60.0) {
    analyzer->displayFloorDb = floorDb;
    layer.owner = analyzer.get();
    layer.flags = YSpectrumLayer::Shown | YSpectrumLayer::FollowRangeX;
    // 1024 columns, 100 rows high, unzoomed.
    owner.plot = YRect{10, 0, 10 + 1023, 100};
    owner.viewStart = 0.0;
    owner.viewEnd = 1.0;
  }
  void Fill(float value) {
    for (std::int32_t i = 0; i < YSpectrumLayer::kPoints; ++i) layer.GetSpectrum()[i] = value;
  }
  void Paint() { graph.Paint(owner, drawer); }
};

float FromDecibels(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

}  // namespace

TEST(SpectrumGraph, ChoosesTheReaderByPointsPerColumn) {
  struct Case {
    std::int32_t columns;
    YSpectrumGraph::Reader reader;
    std::int32_t halfWidth;
  } cases[] = {
      {1024, YSpectrumGraph::Reader::Interpolated, -1},
      {512, YSpectrumGraph::Reader::PairMax, 0},
      {200, YSpectrumGraph::Reader::RangeMax, 2},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.owner.plot = YRect{10, 0, 10 + c.columns - 1, 100};
    f.Paint();
    EXPECT_EQ(f.graph.GetReader(), c.reader) << c.columns;
    EXPECT_EQ(f.graph.GetReaderHalfWidth(), c.halfWidth) << c.columns;
  }
}

TEST(SpectrumGraph, ReadersTakeTheValueOrTheMaximumTheyCover) {
  Fixture f;
  f.layer.GetSpectrum()[500] = 1.0f;  // 0 dB: the top
  f.owner.plot = YRect{0, 0, 199, 100};  // range max over 2 each side
  f.Paint();
  EXPECT_DOUBLE_EQ(f.graph.Read(502.0 / 1023), 1.0);
  EXPECT_DOUBLE_EQ(f.graph.Read(503.0 / 1023), 0.0);
  f.owner.plot = YRect{0, 0, 511, 100};  // pair max
  f.Paint();
  EXPECT_DOUBLE_EQ(f.graph.Read(499.0 / 1023), 1.0);
  EXPECT_DOUBLE_EQ(f.graph.Read(498.0 / 1023), 0.0);
  f.owner.plot = YRect{0, 0, 2047, 100};  // interpolated
  f.Paint();
  EXPECT_NEAR(f.graph.Read(499.5 / 1023), 0.5, 1e-6);
}

TEST(SpectrumGraph, MapsLevelsBetweenTheFloorAndZeroDecibels) {
  struct Case {
    double floorDb;
    bool withAnalyzer;
    double level;
    double row;  // from the bottom, of 100
  } cases[] = {
      {-60.0, true, -30.0, 50.0},
      {-60.0, true, -90.0, 0.0},
      {-60.0, true, 6.0, 100.0},
      {-120.0, true, -30.0, 75.0},
      {-80.0, false, -40.0, 50.0},   // no analyzer: −80
      {-0.5, true, -30.0, 50.0},     // a floor of −1 dB or more falls back to −60
      {0.0, true, -30.0, 50.0},
      {12.0, true, -30.0, 50.0},
  };
  for (const Case& c : cases) {
    Fixture f(c.floorDb);
    if (!c.withAnalyzer) f.layer.owner = nullptr;
    f.Fill(FromDecibels(c.level));
    // Keeps a level above 0 dB from being normalised away.
    const bool off = false;
    f.layer.display.normalizeAbove0 = &off;
    f.Paint();
    ASSERT_EQ(f.drawer.outline.size(), 1024u);
    for (const YPointF& p : {f.drawer.outline.front(), f.drawer.outline.back()}) {
      EXPECT_NEAR(100.0 - p.y, c.row, 1e-3) << c.floorDb << " " << c.level;
    }
  }
}

TEST(SpectrumGraph, ViewTypesAndBandCountsChooseBars) {
  struct Case {
    std::int32_t viewType;
    std::int32_t bandCount;  // 0: no band count
    std::int32_t bars;
  } cases[] = {{0, 0, 0}, {1, 0, 30}, {2, 0, 10}, {3, 0, 0}, {-1, 0, 0}, {1000000, 0, 0}, {0, 7, 7}, {2, 7, 7}};
  for (const Case& c : cases) {
    Fixture f;
    f.layer.showColorValues = true;
    f.layer.display.viewType = &c.viewType;
    if (c.bandCount > 0) f.layer.display.bandCount = &c.bandCount;
    f.Fill(FromDecibels(-30.0));
    f.Paint();
    EXPECT_EQ(f.graph.GetBarCount(), c.bars) << c.viewType;
    ASSERT_EQ(f.drawer.bars.size(), static_cast<std::size_t>(c.bars)) << c.viewType;
    if (c.bars == 0) {
      EXPECT_EQ(f.drawer.strip.size(), 1024u) << "the curve has its level strip";
      EXPECT_EQ(f.drawer.outline.size(), 1024u);
      continue;
    }
    EXPECT_TRUE(f.drawer.strip.empty()) << "bars have no strip";
    EXPECT_TRUE(f.drawer.outline.empty());
    EXPECT_EQ(f.drawer.bars.front().rect.left, 10);
    EXPECT_EQ(f.drawer.bars.back().rect.right, 10 + 1023);
    for (std::size_t i = 1; i < f.drawer.bars.size(); ++i) {
      EXPECT_EQ(f.drawer.bars[i].rect.left, f.drawer.bars[i - 1].rect.right + 2) << "one empty column";
    }
    for (const auto& bar : f.drawer.bars) {
      EXPECT_EQ(bar.rect.top, 50);
      EXPECT_EQ(bar.rect.bottom, 100);
      EXPECT_EQ(bar.top, 0xFF2040C0u);
      EXPECT_EQ(bar.bottom, (0xFF2040C0u & 0x00FFFFFF) | (((255u + 1) * 100 >> 8) << 24));
    }
  }
}

TEST(SpectrumGraph, LineWidthIsClampedAndScaledFromTwo) {
  const std::int32_t cases[][2] = {{-5, 1}, {0, 1}, {1, 1}, {3, 3}, {16, 16}, {1000, 16}};
  for (const auto& c : cases) {
    Fixture f;
    f.layer.lineWidth = c[0];
    f.Paint();
    EXPECT_EQ(f.drawer.pen.width, c[1]) << c[0];
  }
}

TEST(SpectrumGraph, OwnColourAndOpacitySetTheAlphas) {
  Fixture f;
  f.layer.ownColor = 0x80102030;
  f.layer.opacity = 0.5f;
  f.layer.lineOpacity = 0.5f;
  f.Paint();
  const std::uint32_t alpha = ((64u + 1) * 255u) >> 8;
  EXPECT_EQ(f.drawer.pen.color, 0x00102030u | ((alpha / 2) << 24));
  EXPECT_EQ(f.drawer.pen.color & 0x00FFFFFF, 0x102030u);
}

TEST(SpectrumGraph, NotANumberDrawsAsSilence) {
  Fixture f;
  f.Fill(std::numeric_limits<float>::quiet_NaN());
  f.layer.GetSpectrum()[100] = 0.5f;  // normalisation must not turn this into NaN either
  const bool on = true;
  f.layer.display.normalize = &on;
  f.Paint();
  ASSERT_EQ(f.drawer.curve.size(), 1024u);
  for (const YPointF& p : f.drawer.curve) EXPECT_TRUE(std::isfinite(p.y));
  EXPECT_EQ(f.drawer.curve[0].y, 100.0);
  EXPECT_FLOAT_EQ(f.graph.GetDisplay()[100], 1.0f);
}

TEST(SpectrumGraph, LevelStripBlendsTheLevelColours) {
  Fixture f;
  f.layer.showColorValues = true;
  f.layer.stripIndex = 1;
  f.Fill(FromDecibels(-30.0));  // 0.5: halfway between level colours 2 and 3
  f.Paint();
  ASSERT_EQ(f.drawer.strip.size(), 1024u);
  const std::uint32_t* levels = f.analyzer->levelColors;
  std::uint32_t expected = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    expected |= ((((levels[3] >> shift) & 0xFF) * 128 + ((levels[2] >> shift) & 0xFF) * 127) >> 8) << shift;
  }
  expected = (expected & 0x00FFFFFF) | ((((expected >> 24) + 1) * 255 >> 8) << 24);
  const auto& column = f.drawer.strip[7];
  EXPECT_EQ(column.top, expected);
  EXPECT_EQ(column.rect.left, 17);
  EXPECT_EQ(column.rect.right, 17);
  EXPECT_EQ(column.rect.top, 100 - 10 - 10);
  EXPECT_EQ(column.rect.bottom, 100 - 10);
}

TEST(SpectrumGraph, NarrowPlotsDrawWithoutNaN) {
  struct Case {
    YRect plot;
    std::size_t columns;
  } cases[] = {{{40, 0, 40, 100}, 1}, {{40, 0, 39, 100}, 0}, {{40, 50, 40, 50}, 1}};
  for (const Case& c : cases) {
    Fixture f;
    f.layer.showColorValues = true;
    f.layer.GetSpectrum()[0] = 1.0f;
    f.owner.plot = c.plot;
    f.Paint();
    EXPECT_EQ(f.drawer.strip.size(), c.columns);
    EXPECT_EQ(f.drawer.outline.size(), c.columns);
    for (const YPointF& p : f.drawer.outline) {
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
      EXPECT_EQ(p.x, 40.0);
    }
    if (c.columns == 1 && c.plot.top != c.plot.bottom) {
      EXPECT_EQ(f.drawer.outline[0].y, 0.0) << "one column shows the left end: 0 dB at the top";
    }
  }
}
