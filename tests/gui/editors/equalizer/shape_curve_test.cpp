/*
 * Paints response curves into recording drawers and checks the points, colours and clip they hand
 * over. A curve asks its source for a snapshot, then reads one level per pixel column and draws
 * the same points as a fill and a line. The tests first use a plain function as the source and
 * then real section snapshots taken from an equalizer view, whose levels are compared with a
 * reference computed from the coefficients. The rest covers the colour ramp, painting while
 * another thread moves the bands, and comparison with stored images.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "ResponseViewFixtures.h"
#include "foundation/threads/YReadWriteLock.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/equalizer/YEqColorRamp.h"
#include "support/GoldenImages.h"
#include "support/RecordingDrawer.h"
#include "tests/gui/controls/display/DisplayFixtures.h"
#include "tests/gui/editors/graph/GraphGoldenStyle.h"

namespace {

using T = YFilterSectionDesign;

// Keeps the points of the last graph and line it was given.
struct CurveRecorder : RecordingDrawer {
  // One fixed opaque colour for each style index keeps the fill alpha predictable: 255 × 0.3 is
  // cut to 76.
  std::uint32_t GetStyleColor(std::int32_t) override { return 0xFFC0C0C0; }
  void PaintHorizontalGraph(YAlignedArray<YPointF, 32>& points, std::int32_t baseLevel, const YColorSource& colors,
                            std::int32_t mode, YPoint offset) override {
    // The points are copied, because the array belongs to the caller and may be reused for the
    // next paint.
    fill.assign(points.GetItems(), points.GetItems() + points.GetCount());
    fillBase = baseLevel;
    fillColor = colors.GetFirstColor(0.0f);
    RecordingDrawer::PaintHorizontalGraph(points, baseLevel, colors, mode, offset);
  }
  void PaintHorizontalPolyLine(std::span<const YPointF> points, const YPen& pen, YPoint offset) override {
    line.assign(points.begin(), points.end());
    linePen = pen;
    RecordingDrawer::PaintHorizontalPolyLine(points, pen, offset);
  }
  std::vector<YPointF> fill, line;
  std::int32_t fillBase = 0;
  std::uint32_t fillColor = 0;
  YPen linePen{};
};

// A source whose level is a function of the log frequency.
struct FunctionSource : YEqShapeSource {
  void TakeSnapshot() override {
    // Counted before the throw, so a failed attempt shows up in the number as well.
    ++snapshots;
    if (failing) throw YException("no snapshot");
  }
  double LevelAt(double x) const override { return level(x); }
  // A range symmetric around zero puts 0 dB exactly on the middle row of a plot.
  void GetLevelRange(double& low, double& high) const override { low = -24.0, high = 24.0; }
  std::function<double(double)> level = [](double) { return 0.0; };
  int snapshots = 0;
  bool failing = false;
};

// The plot is 101 columns wide and its level range is 48 dB over 100 pixels. Levels that cannot be
// drawn must still give a point, so the line keeps one per column.
TEST(EqShapeCurve, ColumnsMapAcrossThePlotAndOddLevelsStandAtTheEdges) {
  FakeElementOwner owner;
  owner.plot = {10, 20, 110, 120};
  FunctionSource source;
  EqShapeCurve curve;
  curve.Source = &source;
  owner.Add(curve);
  // Left half: +infinity (a vanishing denominator) and NaN; right half: a ramp −30 … +30 dB.
  source.level = [](double x) {
    if (x < 1.6) return std::numeric_limits<double>::infinity();
    if (x < 1.9) return std::nan("");
    return (x - EqShapeCurve::kMinX) / 3.0 * 60.0 - 30.0;
  };
  CurveRecorder drawer;
  drawer.clip = {0, 0, 199, 199};
  curve.Paint(owner, drawer);
  EXPECT_EQ(source.snapshots, 1);
  ASSERT_EQ(drawer.line.size(), 101u);
  EXPECT_EQ(drawer.fill, drawer.line);
  for (std::size_t i = 0; i < drawer.line.size(); ++i) {
    const double x = EqShapeCurve::kMinX + 3.0 * static_cast<double>(i) / 100.0;
    // Plus infinity stands at the top edge, y = 20, and NaN at the bottom edge, y = 120. The ramp
    // is clamped to ±24 dB before it is mapped, so its ends run along the edges too.
    const double level = x < 1.6 ? 24.0 : x < 1.9 ? -24.0 : std::clamp((x - EqShapeCurve::kMinX) * 20.0 - 30.0, -24.0, 24.0);
    EXPECT_EQ(drawer.line[i].x, 10.0 + i);
    EXPECT_NEAR(drawer.line[i].y, 120.0 - (level + 24.0) * 100.0 / 48.0, 1e-9) << i;
  }
  // The fill reaches the 0 dB row at the curve's colour scaled by the fill alpha.
  EXPECT_EQ(drawer.fillBase, 70);
  EXPECT_EQ(drawer.fillColor >> 24, static_cast<std::uint32_t>(255 * 0.3f));
  EXPECT_EQ(drawer.linePen.width, 2);
  // Paint may narrow the clip while it draws but has to put the caller's clip back.
  EXPECT_EQ(drawer.clip, (YRect{0, 0, 199, 199}));

  // Zoomed to the middle half, the first column is a quarter of the way up the range.
  owner.viewStart = 0.25, owner.viewEnd = 0.75;
  source.level = [](double x) { return x; };
  curve.Paint(owner, drawer);
  ASSERT_EQ(drawer.line.size(), 101u);
  const double low = -24.0 + 0.25 * 48.0, span = 24.0;
  const double first = EqShapeCurve::kMinX + 0.75;
  EXPECT_NEAR(drawer.line[0].y, 120.0 - (first - low) * 100.0 / span, 1e-9);

  // A clip to the right half evaluates only its columns.
  owner.viewStart = 0.0, owner.viewEnd = 1.0;
  drawer.clip = {60, 0, 199, 199};
  curve.Paint(owner, drawer);
  // Columns 60 to 110, both included, make 51 points.
  ASSERT_EQ(drawer.line.size(), 51u);
  EXPECT_EQ(drawer.line.front().x, 60.0);
  EXPECT_EQ(drawer.clip, (YRect{60, 0, 199, 199}));
}

// A source that tells when its snapshot changed: repaints of the same snapshot, plot and range
// evaluate nothing and draw the same curve; a new snapshot or another plot evaluates every column
// once. A source without a stamp is evaluated at every paint.
TEST(EqShapeCurve, AnUnchangedSnapshotIsNotEvaluatedAgain) {
  // Counting calls to LevelAt shows whether the curve worked from its stored levels. The counter
  // is mutable because LevelAt is const.
  struct StampedSource : FunctionSource {
    double LevelAt(double x) const override {
      ++evaluations;
      return FunctionSource::LevelAt(x);
    }
    std::uint64_t GetSnapshotStamp() const override { return stamp; }
    mutable int evaluations = 0;
    std::uint64_t stamp = 1;
  };
  FakeElementOwner owner;
  owner.plot = {10, 20, 110, 120};
  StampedSource source;
  source.level = [](double x) { return (x - 2.8) * 10.0; };
  EqShapeCurve curve;
  curve.Source = &source;
  owner.Add(curve);
  CurveRecorder drawer;
  drawer.clip = {0, 0, 199, 199};
  curve.Paint(owner, drawer);
  EXPECT_EQ(source.evaluations, 101);
  const std::vector<YPointF> first = drawer.line;
  // The narrow paint in between must not cut down what is stored: the full paint after it still
  // has to show 101 columns without a new evaluation.
  drawer.clip = {60, 0, 199, 199};
  curve.Paint(owner, drawer);
  drawer.clip = {0, 0, 199, 199};
  curve.Paint(owner, drawer);
  EXPECT_EQ(source.evaluations, 101) << "the same snapshot, plot and range";
  EXPECT_EQ(drawer.line, first);
  source.stamp = 2;
  // The function changes together with the stamp. The stamp alone tells the curve that its stored
  // levels are stale.
  source.level = [](double x) { return (2.8 - x) * 10.0; };
  curve.Paint(owner, drawer);
  EXPECT_EQ(source.evaluations, 202) << "a new snapshot";
  EXPECT_NE(drawer.line, first);
  // The narrower plot has 51 columns, so 202 + 51 = 253.
  owner.plot = {10, 20, 60, 120};
  curve.Paint(owner, drawer);
  EXPECT_EQ(source.evaluations, 253) << "another plot";
  // A stamp of 0 means the source cannot tell, so both paints evaluate 51 columns: 253 + 102 =
  // 355.
  source.stamp = 0;
  curve.Paint(owner, drawer);
  curve.Paint(owner, drawer);
  EXPECT_EQ(source.evaluations, 355) << "no stamp";
}

// The exception of a failing snapshot has to end inside Paint: nothing is drawn, the clip is
// intact and the caller sees no throw.
TEST(EqShapeCurve, DegeneratePlotsAndFailingSnapshotsDrawNothing) {
  FunctionSource source;
  EqShapeCurve curve;
  curve.Source = &source;
  struct Row {
    YRect plot, clip;
    bool failing;
    std::size_t points;
  };
  for (const Row& row : {Row{{10, 20, 10, 20}, {0, 0, 99, 99}, false, 0},   // one pixel
                         Row{{10, 20, 110, 20}, {0, 0, 199, 99}, false, 101},  // one row: flat
                         Row{{10, 20, 110, 120}, {150, 150, 199, 199}, false, 0},  // clipped away
                         Row{{10, 20, 110, 120}, {0, 0, 199, 199}, true, 0}}) {
    FakeElementOwner owner;
    owner.plot = row.plot;
    owner.Add(curve);
    CurveRecorder drawer;
    drawer.clip = row.clip;
    source.failing = row.failing;
    curve.Paint(owner, drawer);
    EXPECT_EQ(drawer.line.size(), row.points) << row.plot.left << "," << row.plot.right;
    // A plot of one row has no height to divide by or scale with, so this catches a NaN or
    // infinite y.
    for (const YPointF& p : drawer.line) EXPECT_TRUE(std::isfinite(p.y));
    EXPECT_EQ(drawer.clip, row.clip);
    owner.RemoveElement(curve);
    // The curve outlives the owner of this round, so it must not keep a pointer to it into the
    // next.
    curve.Owner = nullptr;
  }
  // Without fill and line alphas nothing is drawn but the snapshot is still taken.
  FakeElementOwner owner;
  owner.Add(curve);
  source.failing = false;
  curve.FillAlpha = 0.0f, curve.LineAlpha = 0.0f;
  CurveRecorder drawer;
  drawer.clip = {0, 0, 199, 199};
  // The source is shared with the rows above, so the count is compared with its value just before
  // the paint.
  const int before = source.snapshots;
  curve.Paint(owner, drawer);
  EXPECT_EQ(source.snapshots, before + 1);
  EXPECT_TRUE(drawer.line.empty() && drawer.fill.empty());
  curve.Owner = nullptr;
}

// Log frequencies across the audible range and up to half the rate.
std::vector<double> TestFrequencies(double rate) {
  std::vector<double> xs;
  // The grid starts at 10 Hz and stops short of half the rate, since from there on the level is a
  // fixed −200 dB. At 48 kHz this gives 196 points.
  for (double x = 1.0; x < std::log10(rate / 2.0); x += 0.0173) xs.push_back(x);
  return xs;
}

// Serial and parallel combinations, both channels and the pass filters go through the same set of
// bands, so a difference points at how sections are combined rather than at their design.
TEST(EqShapeCurve, SnapshotResponseAgreesWithTheCoefficients) {
  struct Row {
    const char* name;
    bool parallel;
    std::int32_t mode;
    std::int32_t channel;
    bool passes;
  };
  for (const Row& row : {Row{"serial", false, 0, 0, false}, Row{"serial right", false, 0, 1, false},
                         Row{"serial with passes", false, 0, 0, true}, Row{"parallel sum", true, 2, 0, false},
                         Row{"parallel average", true, 1, 1, true}, Row{"parallel flag, mode 0", true, 0, 0, false}}) {
    ResponseViewFixture f(48000.0);
    f.AddBand(80.0, 9.0, T::LowShelf);
    YEqBand& peak = f.AddBand(1000.0, -12.0, T::Peak, 0.8);
    peak.HarmonicsMaxCount = 4, peak.HarmonicsDepth = 0.7;
    peak.RefreshProcessingValues();
    YEqBand& right = f.AddBand(6000.0, 6.0, T::HighShelf);
    // Without its left side this band makes the two channels' curves differ, which gives the rows
    // for channel 1 something of their own to check.
    right.L = false;
    f.AddBand(12000.0, 0.0, T::LowPass).Order = 1;
    const double hp = std::log10(40.0), lp = std::log10(15000.0);
    const std::int32_t hpOrder = 4, lpOrder = 1;
    if (row.passes) {
      f.view.HighPassFrequency = &hp, f.view.HighPassOrder = &hpOrder;
      f.view.LowPassFrequency = &lp, f.view.LowPassOrder = &lpOrder;
    }
    f.view.Parallel = row.parallel, f.view.ParallelMode = row.mode;
    ChannelCurve channel(f.view, row.channel);
    YEqSectionSnapshot& snapshot = channel.Source;
    snapshot.TakeSnapshot();
    // One low shelf, the peak with its four harmonics, one high shelf and two low-pass sections
    // for order 1. The number is the same for both channels, so a section that is off on one side
    // is still copied and has to be left out when the level is computed.
    ASSERT_EQ(snapshot.Count, 1 + 5 + 1 + 2) << row.name;
    EXPECT_EQ(snapshot.AnyPassOn, row.passes);
    for (double x : TestFrequencies(48000.0)) {
      const double want = ReferenceLevel(f.view, row.channel, std::pow(10.0, x));
      // The tolerance grows with the level, because far down a pass filter's slope the level is
      // large and an absolute bound would be too tight.
      EXPECT_NEAR(snapshot.LevelAt(x), want, 1e-9 * std::max(1.0, std::fabs(want))) << row.name << " at " << x;
    }
    // The limit itself is already outside: exactly half the rate and 100 kHz both give the floor
    // value.
    EXPECT_EQ(snapshot.LevelAt(std::log10(24000.0)), -200.0);
    EXPECT_EQ(snapshot.LevelAt(5.0), -200.0);
  }
}

TEST(EqShapeCurve, SoloCurvesMutedBandsAndTheFirstSnapshot) {
  ResponseViewFixture f(44100.0);
  YEqBand& a = f.AddBand(300.0, 6.0);
  YEqBand& b = f.AddBand(3000.0, -6.0);
  YEqSectionSnapshot solo;
  solo.View = &f.view;
  // With SoloBand set the snapshot takes the sections of that band alone; without it, as in whole,
  // it takes the full set.
  solo.SoloBand = &b;
  ChannelCurve channel(f.view, 0);
  YEqSectionSnapshot& whole = channel.Source;
  // Before any snapshot: the whole set lies at −200 dB, a band's own curve at 0 dB.
  EXPECT_EQ(whole.LevelAt(3.0), -200.0);
  EXPECT_EQ(solo.LevelAt(3.0), 0.0);
  solo.TakeSnapshot();
  EXPECT_EQ(solo.Count, 1);
  EXPECT_NEAR(solo.LevelAt(std::log10(3000.0)), -6.0, 1e-9);
  // The solo curve ignores the pass filters.
  const double hp = std::log10(5000.0);
  const std::int32_t order = 6;
  f.view.HighPassFrequency = &hp, f.view.HighPassOrder = &order;
  // Set by hand so that the next snapshot designs again with the new pass filter and the solo
  // curve is tested against a view that has one.
  f.view.ProcessingDirty = true;
  solo.TakeSnapshot();
  EXPECT_FALSE(solo.AnyPassOn);
  EXPECT_NEAR(solo.LevelAt(std::log10(3000.0)), -6.0, 1e-9);
  // A muted band: its own curve is flat and the whole set leaves it out, also from sections
  // designed before it was muted.
  b.Mute = true;
  solo.TakeSnapshot();
  EXPECT_EQ(solo.Count, 0);
  EXPECT_EQ(solo.LevelAt(std::log10(3000.0)), 0.0);
  whole.TakeSnapshot();
  EXPECT_EQ(whole.Count, 1);
  EXPECT_EQ(whole.Copies[0].band, &a);
  // Without a rate the last snapshot stays.
  f.view.SetSampleRate(2, 0.0);
  whole.TakeSnapshot();
  EXPECT_EQ(whole.Rate, 44100.0);
  EXPECT_EQ(whole.Count, 1);
  // A symmetric range follows its source; otherwise the two bounds.
  double low = 0, high = 0;
  const double range = 12.0;
  f.view.LevelRangeSource = &range;
  // The range of 12 is read through the pointer and mirrored to −12 … +12. Once SymmetricLevel is
  // off the source is ignored and the view's own bounds count.
  whole.GetLevelRange(low, high);
  EXPECT_EQ(low, -12.0);
  EXPECT_EQ(high, 12.0);
  f.view.SymmetricLevel = false;
  whole.GetLevelRange(low, high);
  EXPECT_EQ(low, -60.0);
  EXPECT_EQ(high, 20.0);
}

// As a plain ratio the 13056 dB would be 10^652.8, far beyond the largest double of about 1.8 ×
// 10^308. The product over the sections therefore cannot be held in one double without rescaling
// or logarithms.
TEST(EqShapeCurve, ManySectionsNeitherOverflowNorVanish) {
  // 32 bands of +24 dB with 16 harmonics each at one frequency: 544 sections, about 13000 dB.
  ResponseViewFixture f(48000.0);
  for (int i = 0; i < 32; ++i) {
    YEqBand& band = f.AddBand(20.0, 24.0);
    // A spacing of 0 semitones and a depth of 1 put the harmonics on the band's own frequency with
    // its full gain, so the levels simply add up.
    band.HarmonicsMaxCount = 16, band.HarmonicsDepth = 1.0, band.HarmonicsSemitones = 0.0;
    band.RefreshProcessingValues();
  }
  ChannelCurve channel(f.view, 0);
  YEqSectionSnapshot& whole = channel.Source;
  whole.TakeSnapshot();
  ASSERT_EQ(whole.Count, 32 * 17);
  EXPECT_NEAR(whole.LevelAt(std::log10(20.0)), 32 * 17 * 24.0, 1e-6 * 32 * 17 * 24.0);
  for (int i = 0; i < 32; ++i) f.view.BandLayer.Bands[i].Y = -24.0;
  // Y was written directly, so setting the same rate again is used to apply the new gains and mark
  // the sections for a new design. The sum of −13056 dB must then end at the −200 dB floor.
  f.view.SetSampleRate(2, 48000.0);
  whole.TakeSnapshot();
  EXPECT_EQ(whole.LevelAt(std::log10(20.0)), -200.0);
}

TEST(EqColorRamp, StopsBlendsAndAlpha) {
  YEqColorRamp ramp;
  struct Row {
    float position;
    std::uint32_t color;
  };
  // Between stops 3 and 4 at a = 3.5: f = round(0.5 × 255) = 128.
  const auto blend = [](std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    std::uint32_t c = 0;
    // The weights f and 255 − f add up to 255 while the shift divides by 256, so a blend comes out
    // slightly low: two opaque alphas give 255 × 255 >> 8 = 254. Green goes from 0xE6 and 0xB8 to
    // (184 × 128 + 230 × 127) >> 8 = 206.
    for (int s = 0; s < 32; s += 8) c |= ((((b >> s) & 0xFF) * f + ((a >> s) & 0xFF) * (255 - f)) >> 8) << s;
    return c;
  };
  // Stop k lies at k / 9, so the last colour, stop 8, already starts at 8/9 and holds from there
  // on. Positions below 0 and NaN take the first colour.
  for (const Row& row : {Row{0.0f, 0xFF500000}, Row{-1.0f, 0xFF500000}, Row{std::nanf(""), 0xFF500000},
                         Row{1.0f / 9.0f, 0xFFFF0000}, Row{8.0f / 9.0f, 0xFFB40AEE}, Row{1.0f, 0xFFB40AEE},
                         Row{7.0f, 0xFFB40AEE}, Row{3.5f / 9.0f, blend(0xFFFFE600, 0xFF17B82F, 128)}}) {
    EXPECT_EQ(ramp.GetFirstColor(row.position), row.color) << row.position;
  }
  EXPECT_TRUE(ramp.IsUniform());
  // Half of 255 is cut to 127, or 0x7F. A factor of 4 saturates at opaque and a negative one ends
  // at 0, so the alpha byte cannot wrap around.
  ramp.ScaleAlpha(0.5f);
  EXPECT_EQ(ramp.GetFirstColor(0.0f), 0x7F500000u);
  ramp.ScaleAlpha(4.0f);
  EXPECT_EQ(ramp.GetFirstColor(0.0f), 0xFF500000u);
  ramp.ScaleAlpha(-1.0f);
  EXPECT_EQ(ramp.GetFirstColor(0.0f) >> 24, 0u);
}

// The bands drag on one thread while the GUI thread designs, snapshots and paints.
TEST(EqResponseViewThreads, DraggingBandsWhileTheCurvesPaint) {
  // Declared before the fixture, so it is destroyed after the view that points to it.
  YReadWriteLock lock;
  ResponseViewFixture f(48000.0);
  f.view.Lock = &lock;
  for (int i = 0; i < 6; ++i) {
    YEqBand& band = f.AddBand(100.0 * (i + 1), 3.0);
    band.HarmonicsMaxCount = 3, band.HarmonicsDepth = 0.5;
    band.RefreshProcessingValues();
  }
  std::atomic<bool> done{false};
  std::thread dragger([&] {
    for (int step = 0; step < 2000; ++step) {
      // Position, gain and the derived values change under one hold of the lock, so a design
      // running under the same lock cannot see a band that is half moved.
      lock.Lock(true, true);
      YEqBand& band = f.view.BandLayer.Bands[step % 6];
      band.X = 2.0 + (step % 200) * 0.01;
      band.Y = (step % 48) - 24.0;
      band.RefreshProcessingValues();
      lock.Unlock(true);
      // Marked after the values are complete, so that a design started by the flag finds the new
      // band.
      f.view.ProcessingDirty = true;
    }
    done = true;
  });
  FakeElementOwner owner;
  owner.plot = {0, 0, 199, 99};
  ChannelCurve channel(f.view, 0);
  owner.Add(channel.Curve);
  int paints = 0;
  // The dragger may finish before the first paint, so a minimum of ten paints keeps the loop from
  // being skipped.
  while (!done || paints < 10) {
    CurveRecorder drawer;
    drawer.clip = {0, 0, 199, 99};
    channel.Curve.Paint(owner, drawer);
    ++paints;
    for (const YPointF& p : drawer.line) ASSERT_TRUE(std::isfinite(p.y));
  }
  // Joined before the view and the lock go out of scope, since the thread refers to both.
  dragger.join();
  owner.RemoveElement(channel.Curve);
  channel.Curve.Owner = nullptr;
}

struct ResponseGolden : ::testing::Test {
  // A fatal failure here keeps the test body from running, so no image is compared with a style
  // that did not load.
  void SetUp() override { ASSERT_TRUE(style.loaded); }
  GraphGoldenStyle style;
};

TEST_F(ResponseGolden, ThreeBandsWithTheirCurve) {
  YBitmap bitmap(YSize{600, 300});
  YDrawerToYBitmap drawer(&style, nullptr, &bitmap);
  // An opaque background comes first, because the curve's fill is translucent and blends with what
  // lies beneath it.
  drawer.FillRectangle({0, 0, 599, 299}, 0xFF161C24u, kPaintAlphaBlend);
  ResponseViewFixture f(48000.0);
  f.AddBand(100.0, 9.0, T::LowShelf);
  f.AddBand(1000.0, -12.0, T::Peak, 0.7);
  f.AddBand(8000.0, 6.0, T::Peak, 0.3);
  FakeElementOwner owner;
  owner.plot = {0, 0, 599, 299};
  ChannelCurve channel(f.view, 0);
  EqShapeCurve& curve = channel.Curve;
  // A colour of its own makes the picture independent of the style's curve colour.
  curve.OwnColor = 0xFF40A0FFu;
  owner.Add(curve);
  curve.Paint(owner, drawer);
  owner.RemoveElement(curve);
  curve.Owner = nullptr;
  GoldenImages::ExpectMatchesGolden(bitmap, "eq_response_three_bands");
}

TEST_F(ResponseGolden, ColorRampAtItsStops) {
  YBitmap bitmap(YSize{180, 20});
  YDrawerToYBitmap drawer(&style, nullptr, &bitmap);
  YEqColorRamp ramp;
  for (int i = 0; i < 9; ++i) {
    // With the ramp's scale of 9, position i / 8 falls at 1.125 × i. Swatch 4 is thus halfway
    // between stops 4 and 5, and swatch 8 shows the last colour.
    drawer.FillRectangle({i * 20, 0, i * 20 + 19, 19}, ramp.GetFirstColor(static_cast<float>(i) / 8.0f),
                         kPaintAlphaBlend);
  }
  GoldenImages::ExpectMatchesGolden(bitmap, "eq_color_ramp");
}

}  // namespace
