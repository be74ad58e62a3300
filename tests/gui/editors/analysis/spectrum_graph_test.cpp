/*
 * Tests how a YSpectrumGraph turns a layer's amplitude points into a curve, bars, a level strip,
 * peak labels and rainbow fills. A test sets the look, the display options and the points through
 * a fixture, paints into a drawer that records the calls, and compares the recorded geometry and
 * colours with values worked out by hand. Results such as the reader and the bar count are asked
 * for after the paint. The display options are pointers to the test's own variables, which have to
 * outlive the paint. Peak labels use a second drawer that gathers mark, box and text into one
 * record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <limits>
#include <memory>
#include <vector>

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "analyzer/layers/SpectrumLayer.h"
#include "gui/controls/display/DisplayFixtures.h"
#include "gui/editors/analysis/SpectrumLayerPainter.h"
#include "foundation/text/ValueTexts.h"
#include "gui/drawing/drawer/YColorSource.h"
#include "gui/drawing/fonts/FakeFont.h"
#include "tests/support/RecordingDrawer.h"

namespace spectrum_graph_test {

namespace {

// Keeps what the graph drew as values, with an opaque style colour.
class CapturingDrawer : public RecordingDrawer {
 public:
  // A filled rectangle with its two end colours; a flat fill stores the same colour twice.
  struct Rect {
    YRect rect;
    std::uint32_t top, bottom;
  };
  // Curve and outline are replaced by a paint that draws them, while bars and strip are appended
  // to and grow until a test clears them.
  std::vector<YPointF> curve;
  std::vector<YPointF> outline;
  YPen pen;
  std::int32_t fillBase = 0;
  std::vector<Rect> bars;
  std::vector<Rect> strip;

  // The clip reaches far past the plots used here, so it cannot be what leaves a column, a bar or
  // a label out.
  CapturingDrawer() { clip = YRect{-5000, -5000, 5000, 5000}; }
  // The same colour whatever index is asked for; with its alpha at 255, lower alphas in the
  // results come from the layer's own settings.
  std::uint32_t GetStyleColor(std::int32_t) override { return 0xFF2040C0; }
  void FillRectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override {
    RecordingDrawer::FillRectangle(rect, color, mode);
    // Flat fills are taken to be the level strip, one per column. Bars arrive through the gradient
    // call, so the two lists tell the drawing modes apart.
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
    // Copied by value, so that the tests can read the points after the painter has reused or freed
    // its array.
    curve.assign(points.GetItems(), points.GetItems() + points.GetCount());
    fillBase = base;
    fillUniform = colors.IsUniform();
    for (int k = 0; k < 3; ++k) fillColors[k] = colors.GetFirstColor(0.5f * k);
  }
  bool fillUniform = true;
  // The fill's colours at the start, the middle and the end of the curve.
  std::uint32_t fillColors[3] = {};
  void PaintHorizontalPolyLine(std::span<const YPointF> points, const YPen& line, YPoint offset) override {
    RecordingDrawer::PaintHorizontalPolyLine(points, line, offset);
    outline.assign(points.begin(), points.end());
    pen = line;
  }
};

// Members are built in this order and destroyed in reverse, so the layer exists before the graph
// binds to it and until the graph is gone. The points are not set here; the reader tests rely on
// them starting as silence.
struct Fixture {
  std::unique_ptr<YSpectrumAnalyzer> analyzer = std::make_unique<YSpectrumAnalyzer>();
  YSpectrumLayer layer;
  YSpectrumGraph graph{layer};
  FakeElementOwner owner;
  CapturingDrawer drawer;

  explicit Fixture(double floorDb = -60.0) {
    analyzer->displayFloorDb = floorDb;
    // A plain pointer through which the floor and the level colours are found; some tests set it
    // to null to check the behaviour without an analyzer.
    layer.owner = analyzer.get();
    layer.SetFlags(YSpectrumLayer::Shown | YSpectrumLayer::FollowRangeX);
    // 1024 columns, 100 rows high, unzoomed.
    owner.plot = YRect{10, 0, 10 + 1023, 100};
    owner.viewStart = 0.0;
    owner.viewEnd = 1.0;
  }
  // The value is a linear amplitude, 1.0 being 0 dB; levels in decibels go through FromDecibels
  // first.
  void Fill(float value) {
    for (std::int32_t i = 0; i < YSpectrumLayer::kPoints; ++i) layer.GetSpectrum()[i] = value;
  }
  void Paint() { graph.Paint(owner, drawer); }
};

// 20 dB is a factor of ten in amplitude, so −20 gives 0.1 and −30 about 0.0316.
float FromDecibels(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

}  // namespace

// The choice follows the 1024 points over the columns: one point per column interpolates, 1024 /
// 512 = 2 takes the larger of a pair, and 1024 / 200 = 5.12 takes the maximum over two points
// either side.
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
    // Both edges belong to the plot, hence the − 1: 200 columns from 10 end at 209.
    f.owner.plot = YRect{10, 0, 10 + c.columns - 1, 100};
    f.Paint();
    EXPECT_EQ(f.graph.GetReader(), c.reader) << c.columns;
    EXPECT_EQ(f.graph.GetReaderHalfWidth(), c.halfWidth) << c.columns;
  }
}

// Read takes a position from 0 to 1, so point n of 1024 sits at n / 1023. The single full-scale
// point shows how far a reader reaches: two points to both sides for the range, one point to the
// right for the pair.
TEST(SpectrumGraph, ReadersTakeTheValueOrTheMaximumTheyCover) {
  Fixture f;
  f.layer.GetSpectrum()[500] = 1.0f;  // 0 dB: the top
  f.owner.plot = YRect{0, 0, 199, 100};  // range max over 2 each side
  // A paint has to follow a change of the plot before Read is called, as the paint is what
  // switches the reader.
  f.Paint();
  EXPECT_DOUBLE_EQ(f.graph.Read(502.0 / 1023), 1.0);
  // Around 503 the range covers 501 to 505 and just misses point 500.
  EXPECT_DOUBLE_EQ(f.graph.Read(503.0 / 1023), 0.0);
  f.owner.plot = YRect{0, 0, 511, 100};  // pair max
  f.Paint();
  // The pair at 499 is 499 and 500; at 498 it is 498 and 499, which are both silent.
  EXPECT_DOUBLE_EQ(f.graph.Read(499.0 / 1023), 1.0);
  EXPECT_DOUBLE_EQ(f.graph.Read(498.0 / 1023), 0.0);
  f.owner.plot = YRect{0, 0, 2047, 100};  // interpolated
  f.Paint();
  // Heights are interpolated, not amplitudes: an amplitude of 0.5, about −6 dB, would stand at 0.9
  // over the −60 dB floor.
  EXPECT_NEAR(f.graph.Read(499.5 / 1023), 0.5, 1e-6);
}

// The height is (level − floor) / −floor, held to 0 to 1: −30 dB over a floor of −120 gives 90 /
// 120 = 0.75, so 75 of the 100 rows. Levels under the floor stay on the bottom, levels over 0 dB
// at the top.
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
      // Rows count downwards from the plot's top at 0, so 100 − y is the height; the tolerance
      // takes up float rounding.
      EXPECT_NEAR(100.0 - p.y, c.row, 1e-3) << c.floorDb << " " << c.level;
    }
  }
}

// View type 1 gives 30 bars and 2 gives 10; the other values tried, negative and huge ones
// included, fall back to the curve. A band count overrides the view type, even type 0.
TEST(SpectrumGraph, ViewTypesAndBandCountsChooseBars) {
  struct Case {
    std::int32_t viewType;
    std::int32_t bandCount;  // 0: no band count
    std::int32_t bars;
  } cases[] = {{0, 0, 0}, {1, 0, 30}, {2, 0, 10}, {3, 0, 0}, {-1, 0, 0}, {1000000, 0, 0}, {0, 7, 7}, {2, 7, 7}};
  for (const Case& c : cases) {
    Fixture f;
    f.layer.look.showColorValues = true;
    f.layer.display.viewType = &c.viewType;
    // Left unset for 0, so that the view type alone decides.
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
    // The first and the last bar touch the plot's own edges, 10 and 1033, so no column is left
    // over at either end.
    EXPECT_EQ(f.drawer.bars.front().rect.left, 10);
    EXPECT_EQ(f.drawer.bars.back().rect.right, 10 + 1023);
    for (std::size_t i = 1; i < f.drawer.bars.size(); ++i) {
      EXPECT_EQ(f.drawer.bars[i].rect.left, f.drawer.bars[i - 1].rect.right + 2) << "one empty column";
    }
    for (const auto& bar : f.drawer.bars) {
      // −30 dB is half of the 60 dB range, so the bars start at row 50 and stand on the plot's
      // bottom.
      EXPECT_EQ(bar.rect.top, 50);
      EXPECT_EQ(bar.rect.bottom, 100);
      EXPECT_EQ(bar.top, 0xFF2040C0u);
      // The alpha fades to (256 × 100) >> 8 = 100 at the foot; the + 1 lets 255 act as a full
      // factor of 256.
      EXPECT_EQ(bar.bottom, (0xFF2040C0u & 0x00FFFFFF) | (((255u + 1) * 100 >> 8) << 24));
    }
  }
}

// Widths are held to 1 to 16, so zero and negative widths still draw a line.
TEST(SpectrumGraph, LineWidthIsClampedAndScaledFromTwo) {
  const std::int32_t cases[][2] = {{-5, 1}, {0, 1}, {1, 1}, {3, 3}, {16, 16}, {1000, 16}};
  for (const auto& c : cases) {
    Fixture f;
    f.layer.look.lineWidth = c[0];
    f.Paint();
    EXPECT_EQ(f.drawer.pen.width, c[1]) << c[0];
  }
}

TEST(SpectrumGraph, OwnColourAndOpacitySetTheAlphas) {
  Fixture f;
  f.layer.look.ownColor = 0x80102030;
  f.layer.look.opacity = 0.5f;
  f.layer.look.lineOpacity = 0.5f;
  f.Paint();
  // 0x80 is 128, halved by the opacity to 64; (65 × 255) >> 8 leaves 64, and the line opacity
  // halves that to 32. The colour is compared exactly, so the truncation in these steps matters.
  const std::uint32_t alpha = ((64u + 1) * 255u) >> 8;
  EXPECT_EQ(f.drawer.pen.color, 0x00102030u | ((alpha / 2) << 24));
  EXPECT_EQ(f.drawer.pen.color & 0x00FFFFFF, 0x102030u);
}

// NaN compares false with everything, so it can slip past clamps and spoil the maximum that
// normalisation divides by. The one real point, 0.5, has to count as the highest and be scaled to
// the full height of 1.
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
  f.layer.look.showColorValues = true;
  f.layer.look.stripIndex = 1;
  f.Fill(FromDecibels(-30.0));  // 0.5: halfway between level colours 2 and 3
  f.Paint();
  ASSERT_EQ(f.drawer.strip.size(), 1024u);
  const std::uint32_t* levels = f.analyzer->levelColors;
  std::uint32_t expected = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Truncated, not rounded: two channels of 255 give (255 × 128 + 255 × 127) >> 8 = 254.
    expected |= ((((levels[3] >> shift) & 0xFF) * 128 + ((levels[2] >> shift) & 0xFF) * 127) >> 8) << shift;
  }
  // This step scales the alpha byte alone; red, green and blue are kept.
  expected = (expected & 0x00FFFFFF) | ((((expected >> 24) + 1) * 255 >> 8) << 24);
  const auto& column = f.drawer.strip[7];
  EXPECT_EQ(column.top, expected);
  // Column 7 of a plot that begins at 10 is x = 17; left equals right because both edges are
  // inclusive.
  EXPECT_EQ(column.rect.left, 17);
  EXPECT_EQ(column.rect.right, 17);
  // With strip index 1 the strip lies between rows 80 and 90, clear of the plot's last 10 rows.
  EXPECT_EQ(column.rect.top, 100 - 10 - 10);
  EXPECT_EQ(column.rect.bottom, 100 - 10);
}

// Covers one column, no column (right is left − 1) and one column without height. A span of zero
// is where a mapping could divide 0 by 0, so the coordinates are checked as well as the counts.
TEST(SpectrumGraph, NarrowPlotsDrawWithoutNaN) {
  struct Case {
    YRect plot;
    std::size_t columns;
  } cases[] = {{{40, 0, 40, 100}, 1}, {{40, 0, 39, 100}, 0}, {{40, 50, 40, 50}, 1}};
  for (const Case& c : cases) {
    Fixture f;
    f.layer.look.showColorValues = true;
    // The loud first point is what a single column has to show; had it shown the right end, its
    // row would be 100.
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

namespace {

// The peak labels a paint draws: marks, boxes and texts in the order drawn, with a font that
// measures every character 10 px wide and lines 12 px high.
class LabelDrawer : public CapturingDrawer {
 public:
  struct Label {
    YPoint mark;
    std::uint32_t markColor = 0;
    YRect box;
    std::uint32_t frameColor = 0;
    std::string text;
    std::uint32_t textColor = 0;
  };
  const YFont* GetStyleFont(std::int32_t) override { return &font; }
  // A mark opens a new label, and the box and text that follow go to the last one. The mark has to
  // be drawn first: with no label yet, back() would be undefined.
  void FillCircle(YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t mode) override {
    CapturingDrawer::FillCircle(centre, radius, color, mode);
    labels.push_back({centre, color, {}, 0, {}, 0});
    radii.push_back(radius);
  }
  void LineTo(YPoint point, const YPen& line) override {
    CapturingDrawer::LineTo(point, line);
    // The points of successive leaders run on without a divider, so checking one leader needs a
    // paint with a single label.
    leader.push_back(point);
  }
  void Rectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override {
    CapturingDrawer::Rectangle(rect, color, mode);
    labels.back().box = rect;
    labels.back().frameColor = color;
  }
  void AlignedTextOut(const YFont& face, const YRect& rect, const YString& text, std::uint8_t flags,
                      std::uint32_t color, std::int32_t mode) override {
    CapturingDrawer::AlignedTextOut(face, rect, text, flags, color, mode);
    labels.back().text = Printable(text);
    labels.back().textColor = color;
  }
  FakeFont font;
  std::vector<Label> labels;
  std::vector<std::int32_t> radii;
  std::vector<YPoint> leader;
};

// A line break as Printable writes it.
constexpr const char* kLineBreak = "\\u000A";

// Starts from a flat −50 dB, on which no point stands out, so that the points a test raises are
// the peaks.
struct LabelFixture : Fixture {
  LabelDrawer labels;
  LabelFixture() {
    layer.look.peaks = true;
    Fill(FromDecibels(-50.0));
  }
  // Hides the base class's Paint, which is not virtual: called through a Fixture reference, the
  // drawing would go to the other drawer.
  void Paint() { graph.Paint(owner, labels); }
  // The frequency a label names (its first line).
  static double LabelledHertz(const LabelDrawer::Label& label) {
    // Without a line break find returns npos and the whole text is parsed.
    return TextToFrequency(YString::FromLatin1(label.text.substr(0, label.text.find(kLineBreak)).c_str()));
  }
};

// The points are evenly spaced on a logarithmic axis from 20 Hz to 20 kHz: point 500 is about 585
// Hz, and one step is about 0.7 percent.
double GridHertz(int point) { return 20.0 * std::pow(1000.0, point / 1023.0); }

}  // namespace

// One maximum: its label names the frequency refined between its neighbours, with the note,
// marked on the curve and joined to a box placed above and beside it.
TEST(SpectrumGraphPeaks, ASingleMaximumIsLabelledBetweenItsNeighbours) {
  struct Row {
    double left, right;  // the neighbours' levels, dB
  };
  // Point 500 stays the highest in the three rows; what shifts is the frequency refined from its
  // neighbours.
  for (const Row row : {Row{-50.0, -50.0}, Row{-20.0, -50.0}, Row{-50.0, -20.0}}) {
    LabelFixture f;
    f.layer.GetSpectrum()[499] = FromDecibels(row.left);
    f.layer.GetSpectrum()[500] = FromDecibels(-10.0);
    f.layer.GetSpectrum()[501] = FromDecibels(row.right);
    f.Paint();
    ASSERT_EQ(f.labels.labels.size(), 1u) << row.left << " " << row.right;
    const LabelDrawer::Label& label = f.labels.labels[0];
    const double hertz = LabelFixture::LabelledHertz(label);
    EXPECT_GT(hertz, GridHertz(499));
    EXPECT_LT(hertz, GridHertz(501));
    if (row.left > row.right) {
      // The frequency is read back from the label's text, so rounding may carry it slightly past
      // point 500. The 0.01 percent allowed is far below the 0.7 percent between points.
      EXPECT_LT(hertz, GridHertz(500) * 1.0001) << "pulled towards the left neighbour";
    } else if (row.left < row.right) {
      EXPECT_GT(hertz, GridHertz(500) * 0.9999) << "pulled towards the right neighbour";
    }
    const std::size_t lineBreak = label.text.find(kLineBreak);
    // Stops here without a break, since npos plus the length would wrap round to a small index and
    // cut the note at the wrong place.
    ASSERT_NE(lineBreak, std::string::npos);
    const std::string note = label.text.substr(lineBreak + std::strlen(kLineBreak));
    EXPECT_EQ(note, Printable(FrequencyToNoteText(hertz)));
    // −10 dB over a −60 dB floor: 5/6 of the 100 rows up, 16.7 truncated.
    EXPECT_EQ(label.mark.y, 16);
    EXPECT_NEAR(label.mark.x, 10 + 500, 1);
    EXPECT_EQ(f.labels.radii[0], 2);
    // The break's index is also the first line's length. The box fits the longer line at 10 pixels
    // a character plus 4, so seven characters make 74.
    const std::size_t widest = std::max(lineBreak, note.size());
    EXPECT_EQ(label.box.right - label.box.left + 1, 10 * static_cast<std::int32_t>(widest) + 4);
    EXPECT_EQ(label.box.bottom - label.box.top + 1, 24 + 4);
    // The leader runs from the box's near side to the mark.
    ASSERT_EQ(f.labels.leader.size(), 3u);
    // The box may stand on either side of the mark, and the leader starts from the side that faces
    // it.
    const std::int32_t side = label.mark.x < label.box.left ? label.box.left : label.box.right;
    EXPECT_EQ(f.labels.leader[0], (YPoint{side, (label.box.top + label.box.bottom) / 2}));
    EXPECT_EQ(f.labels.leader[2], label.mark);
  }
}

// Of five equal peaks the four lowest are labelled, the lowest drawn last and strongest; the
// marks contrast with the curve's colour and the texts with the marks.
TEST(SpectrumGraphPeaks, FourOfFiveEqualPeaksInRankOrderAndContrastingColours) {
  struct Row {
    std::uint32_t curve;
    std::uint32_t markRGB, textRGB;
  };
  for (const Row row : {Row{0xFFFFFFFF, 0x000000, 0xFFFFFF}, Row{0xFF000080, 0xFFFFFF, 0x000000}}) {
    LabelFixture f;
    f.layer.look.ownColor = row.curve;
    // Equal heights leave the frequency to decide, so the peak at 900 is the one dropped.
    for (int peak : {100, 300, 500, 700, 900}) f.layer.GetSpectrum()[peak] = FromDecibels(-10.0);
    f.Paint();
    ASSERT_EQ(f.labels.labels.size(), 4u);
    const int drawn[4] = {700, 500, 300, 100};
    // The alpha rises by 31 a rank up to 255 for the first, which is drawn last and so lies on
    // top.
    const std::uint32_t alphas[4] = {162, 193, 224, 255};
    for (int k = 0; k < 4; ++k) {
      const LabelDrawer::Label& label = f.labels.labels[k];
      EXPECT_GT(LabelFixture::LabelledHertz(label), GridHertz(drawn[k] - 1)) << k;
      EXPECT_LT(LabelFixture::LabelledHertz(label), GridHertz(drawn[k] + 1)) << k;
      // The style colour's alpha is 255: (255 + 1) × rank alpha / 256 is the rank alpha itself.
      EXPECT_EQ(label.markColor, alphas[k] << 24 | row.markRGB) << k;
      EXPECT_EQ(label.frameColor, label.markColor) << k;
      EXPECT_EQ(label.textColor, alphas[k] << 24 | row.textRGB) << k;
    }
  }
}

// What draws no label: peaks switched off, a flat or silent spectrum, bars, no analyzer, peaks
// below a tenth of the highest, a peak outside the view.
TEST(SpectrumGraphPeaks, NoLabelWhereNothingQualifies) {
  struct Row {
    const char* name;
    void (*change)(LabelFixture&);
    std::size_t labels;
  };
  // Static, so that a lambda without captures can take its address; the lambdas must stay
  // captureless to convert to the function pointer in Row.
  static const std::int32_t bars = 1;
  const Row rows[] = {
      {"a peak", [](LabelFixture& f) { f.layer.GetSpectrum()[500] = 1.0f; }, 1},
      {"switched off", [](LabelFixture& f) { f.layer.GetSpectrum()[500] = 1.0f, f.layer.look.peaks = false; }, 0},
      {"flat", [](LabelFixture&) {}, 0},
      {"silent", [](LabelFixture& f) { f.Fill(0.0f); }, 0},
      {"bars",
       [](LabelFixture& f) {
         f.layer.GetSpectrum()[500] = 1.0f;
         f.layer.display.viewType = &bars;
       },
       0},
      {"no analyzer", [](LabelFixture& f) { f.layer.GetSpectrum()[500] = 1.0f, f.layer.owner = nullptr; }, 0},
      {"a second peak far below",
       [](LabelFixture& f) {
         // Below the floor, so the background has no height and −58 dB makes a real second
         // maximum; over the fixture's −50 dB it would be a dip.
         f.Fill(FromDecibels(-80.0));
         f.layer.GetSpectrum()[500] = 1.0f;
         f.layer.GetSpectrum()[200] = FromDecibels(-58.0);  // 0.03 of the height against 1
       },
       1},
      {"outside the view",
       [](LabelFixture& f) {
         f.layer.GetSpectrum()[500] = 1.0f;
         // Point 500 lies at 500 / 1023, about 0.49, beyond this end of the view.
         f.owner.viewEnd = 0.3;
       },
       0},
      {"at the edge of the grid", [](LabelFixture& f) { f.layer.GetSpectrum()[1] = 1.0f; }, 0},
  };
  // A fresh fixture per row keeps one change out of the next. The first row expects a label, which
  // shows that the zeros below come from their own change.
  for (const Row& row : rows) {
    LabelFixture f;
    row.change(f);
    f.Paint();
    EXPECT_EQ(f.labels.labels.size(), row.labels) << row.name;
  }
}

// The rainbow fills the curve along the frequency axis, at the layer's opacity, the rainbow's
// alpha and the fill's; the outline keeps the layer's colour. Bars take the rainbow's colour at
// their left end.
TEST(SpectrumGraphRainbow, FillsAndBarsFollowTheRainbow) {
  Fixture f;
  f.Fill(FromDecibels(-30.0));
  f.layer.look.rainbow = true;
  f.layer.look.rainbowAlpha = 0.5f;
  f.layer.look.opacity = 0.8f;
  f.layer.look.fillOpacity = 0.5f;
  f.Paint();
  ASSERT_TRUE(f.drawer.fillUniform) << "one colour at each place, from the curve to the base";
  // 0.8 × 255 × 0.5 = 102, then half of it for the fill.
  const std::uint32_t alpha = 51;
  EXPECT_EQ(f.drawer.fillColors[0], alpha << 24 | 0x500000u) << "dark red at 20 Hz";
  EXPECT_EQ(f.drawer.fillColors[2], alpha << 24 | 0xB40AEEu) << "violet at 20 kHz";
  // Halfway: 4.5 of the nine colours, green and light blue blended by 128 / 255.
  std::uint32_t middle = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    // Works out to 0x0CC993; the green channel, for one, is (220 × 128 + 184 × 127) >> 8 = 201.
    middle |= (((0x02DCF8u >> shift & 0xFF) * 128 + (0x17B82Fu >> shift & 0xFF) * 127) >> 8) << shift;
  }
  EXPECT_EQ(f.drawer.fillColors[1], alpha << 24 | middle);
  EXPECT_EQ(f.drawer.pen.color & 0x00FFFFFF, 0x2040C0u) << "the outline is never the rainbow";

  const std::int32_t tenBars = 2;
  f.layer.display.viewType = &tenBars;
  // Recorded bars add up over paints, so the list is emptied before the second one.
  f.drawer.bars.clear();
  f.Paint();
  ASSERT_EQ(f.drawer.bars.size(), 10u);
  // 102 × 0.5 again for the bars' tops.
  EXPECT_EQ(f.drawer.bars[0].top, 51u << 24 | 0x500000u);
  // (52 × 100) >> 8 = 20: the feet fade by the same rule as bars without a rainbow.
  EXPECT_EQ(f.drawer.bars[0].bottom, ((51u + 1) * 100 >> 8) << 24 | 0x500000u);
  // Bar 6 starts at t = 0.5.
  EXPECT_EQ(f.drawer.bars[5].top & 0x00FFFFFF, middle);
}

}  // namespace spectrum_graph_test
