// The equalizer response view: a curve paint over 1600 columns of 32 Peak bands with 16
// harmonics each and both pass filters at 10 sections (544 band and 20 pass sections), against the
// same magnitudes from std::complex per section and the same two drawer calls; and ComputeCurve of
// that set against the plain section designs it makes. Both in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <span>

#include "bench/Comparison.h"
#include "gui/controls/display/YColorPair.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/equalizer/YEqResponseView.h"
#include "tests/gui/editors/equalizer/ResponseViewFixtures.h"
#include "tests/support/StubStyle.h"

namespace {

// Columns are numbered 0 to 1599, so positions along the plot are divided by kWidth - 1 to put the
// last column exactly on the right edge.
constexpr std::int32_t kWidth = 1600, kHeight = 400;

// Answers each colour query with one constant, the same one the reference's pen uses, so looking
// up a colour adds next to nothing to the timed paint.
class PlainStyle final : public StubStyle {
 public:
  std::uint32_t GetColor(std::int32_t, const YDrawOwner*, std::uint8_t) override { return 0xFFC0D0E0u; }
};

// A plot that covers the whole bitmap, shows the full 0 to 1 view both ways, has its origin at
// zero and scales nothing. The curve under test then paints over the same area as the points the
// reference computes by hand.
struct PlotOwner final : YDisplayElementOwner {
  YRect GetPlotRect() const override { return {0, 0, kWidth - 1, kHeight - 1}; }
  void GetHorizontalView(double& start, double& end) const override { start = 0.0, end = 1.0; }
  void GetVerticalView(double& start, double& end) const override { start = 0.0, end = 1.0; }
  YPoint GetOrigin() const override { return {}; }
  std::int32_t ScaleX(std::int32_t value) const override { return value; }
  std::int32_t ScaleY(std::int32_t value) const override { return value; }
  void SetHint(const YString&) override {}
  bool SetCursorPosition(YPoint&) override { return false; }
  void Invalidate() override {}
  YString GetValueText(double) const override { return YString(); }
  bool RemoveElement(YDisplayElement&) override { return true; }
  void AddGraph(YDisplayElement&, std::int32_t) override {}
};

// The view keeps pointers to highPass, lowPass and order of this same object, so a BigSet must
// stay where it was built: a copy's view would still point into the source. These values are
// declared before the view and therefore outlive it.
struct BigSet {
  BigSet() {
    for (std::int32_t i = 0; i < 32; ++i) {
      YEqBand& band = view.BandLayer.Bands.Add(std::make_unique<YEqBand>());
      // X climbs in steps of 1/16 from 1.5 to 3.4375, and Y cycles through -9 to 9 in steps of 3,
      // so neighbouring bands differ.
      band.X = 1.5 + 2.0 * i / 32.0;
      band.Y = (i % 7) * 3.0 - 9.0;
      band.HarmonicsMaxCount = 16, band.HarmonicsDepth = 0.95, band.HarmonicsSemitones = 1.0;
      band.RefreshProcessingValues();
    }
    view.BandCount = 32;
    view.HighPassFrequency = &highPass, view.LowPassFrequency = &lowPass;
    view.HighPassOrder = &order, view.LowPassOrder = &order;
    view.SetSampleRate(2, 48000.0);
    // Runs after the bands, the pass pointers and the sample rate are all set, since the sections
    // are made from them. The flag is then cleared by hand, as the sections are up to date.
    view.ComputeCurve();
    view.ProcessingDirty = false;
  }
  // Pass frequencies are given as log10 of hertz: 30 Hz is about 1.477 and 18 kHz about 4.255.
  double highPass = std::log10(30.0), lowPass = std::log10(18000.0);
  // Both passes point at this one value, so they have equal section counts. The reference in the
  // ComputeCurve benchmark relies on that.
  std::int32_t order = 11;
  YEqResponseView view;
};

void CurvePaint(benchmark::State& state) {
  BigSet set;
  PlainStyle style;
  YBitmap bitmap(YSize{kWidth, kHeight});
  YDrawerToYBitmap drawer(&style, nullptr, &bitmap);
  PlotOwner owner;
  ChannelCurve channel(set.view, 0);
  EqShapeCurve& curve = channel.Curve;
  YAlignedArray<YPointF, 32> points;
  const YEqSectionSnapshot& snapshot = channel.Source;
  // Has to come before the comparison: the reference loops read their counts and coefficients
  // through snapshot, which refers to this same source.
  channel.Source.TakeSnapshot();
  // Here z stands for the one-sample delay, z to the power -1 in the usual notation. The feedback
  // coefficients c1 and c2 are stored with the sign that makes them subtract in the denominator.
  auto response = [](const YFilterSectionDesign& s, std::complex<double> z) {
    return (s.b0 + s.b1 * z + s.b2 * z * z) / (1.0 - s.c1 * z - s.c2 * z * z);
  };
  CompareWithReference(
      state, [&](int) { curve.Paint(owner, drawer); },
      [&](int) {
        points.SetCount(kWidth);
        for (std::int32_t x = 0; x < kWidth; ++x) {
          // The axis is logarithmic over three decades: column 0 is 10 to the power kMinX, and
          // column 1599 is 1000 times that.
          const double hertz = std::pow(10.0, curve.kMinX + 3.0 * x / (kWidth - 1));
          const std::complex<double> z = std::exp(std::complex<double>(0.0, -2.0 * std::numbers::pi * hertz / 48000.0));
          // Section magnitudes are multiplied, so one logarithm per column is enough instead of
          // one per section.
          double a = 1.0;
          for (std::int32_t i = 0; i < snapshot.Count; ++i) a *= std::abs(response(snapshot.Copies[i].section, z));
          for (std::int32_t i = 0; i < snapshot.HighPass.Count; ++i) a *= std::abs(response(snapshot.HighPass.Sections[i], z));
          for (std::int32_t i = 0; i < snapshot.LowPass.Count; ++i) a *= std::abs(response(snapshot.LowPass.Sections[i], z));
          // The floor of 1e-10 keeps log10 away from zero; it equals -200 dB, which the clamp then
          // raises to -24.
          const double db = std::clamp(20.0 * std::log10(std::max(a, 1e-10)), -24.0, 24.0);
          // 24 dB lands on y = 0, -24 dB on y = 399 and 0 dB on 199.5, next to the row kHeight / 2
          // passed to the graph call below.
          points[x] = YPointF{static_cast<double>(x), (kHeight - 1) - (db + 24.0) * (kHeight - 1) / 48.0};
        }
        YColorPair brush(0x4CC0D0E0u, 0x4CC0D0E0u);
        drawer.PaintHorizontalGraph(points, kHeight / 2, brush, kPaintAlphaBlend, YPoint{});
        drawer.PaintHorizontalPolyLine(std::span<const YPointF>(points.GetItems(), points.GetCount()),
                                       YPen{0xFFC0D0E0u, 2, kPaintAlphaBlend}, YPoint{});
      },
      1.0, 4);
  state.counters["sections"] = snapshot.Count + snapshot.HighPass.Count + snapshot.LowPass.Count;
}
BENCHMARK(CurvePaint)->Unit(benchmark::kMicrosecond);

// The reference repeats only the coefficient designs, from the parameters each section recorded,
// without working out again which sections the bands need.
void ComputeCurve(benchmark::State& state) {
  BigSet set;
  const std::int32_t count = set.view.SectionCount;
  std::vector<YFilterSectionDesign> plain(static_cast<std::size_t>(count));
  std::vector<YEqDisplaySection> designs(set.view.Sections.GetCount());
  // Copied before the timing because ComputeCurve writes the view's own sections while the two
  // sides take turns.
  for (std::int32_t i = 0; i < count; ++i) designs[static_cast<std::size_t>(i)] = set.view.Sections[i];
  CompareWithReference(
      state, [&](int) { set.view.ComputeCurve(); },
      [&](int) {
        for (std::int32_t i = 0; i < count; ++i) {
          const YFilterSectionDesign& d = designs[static_cast<std::size_t>(i)].section;
          plain[static_cast<std::size_t>(i)].Design(d.type, d.gain, d.frequency, d.sampleRate, d.q);
        }
        // One index walks both passes, which holds because their counts are equal. The results
        // overwrite slots of plain already used by the bands; only the work of designing counts
        // here.
        for (std::int32_t i = 0; i < set.view.HighPass.Count; ++i) {
          const YFilterSectionDesign& d = set.view.HighPass.Sections[i];
          plain[static_cast<std::size_t>(i)].Design(d.type, d.gain, d.frequency, d.sampleRate, d.q);
          const YFilterSectionDesign& e = set.view.LowPass.Sections[i];
          plain[static_cast<std::size_t>(i)].Design(e.type, e.gain, e.frequency, e.sampleRate, e.q);
        }
        benchmark::DoNotOptimize(plain.data());
      },
      1.0, 16);
  state.counters["sections"] = count;
}
BENCHMARK(ComputeCurve)->Unit(benchmark::kMicrosecond);

}  // namespace
