/*
 * Runs the auto-equalizer engine against a fake module, from setup to capturing, matching and
 * writing bands. The switches start and stop a capture, fed samples build up an average spectrum,
 * and stopping stores it as one of two analyses; equalizing then fits bands to their difference
 * and hands them to the module. The source switch fills the target analysis and the target switch
 * the source analysis, so read the expectations with that exchange in mind. The last test feeds a
 * capture from another thread, under the module's processing lock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "AutoEqCurves.h"
#include "BoundAutoEqEngine.h"
#include "analyzer/spectrum/YLogSpectrum.h"
#include "foundation/threads/YLocker.h"
#include "FakeAutoEqModule.h"
#include "product/autoeq/PellaryAutoEqEngine.h"
#include "product/autoeq/PellaryAutoEqSwitches.h"
#include "product/pellary/PellaryBandType.h"
#include "support/PluginFixtures.h"

namespace {

const std::string kInformation =
    "Information: There is nothing to equalize, because the analysis shows it is already perfect.";
const std::string kInvalid = "Invalid source data. Please perform analysis.";

std::vector<float> Noise(int n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
  std::vector<float> x(n);
  for (float& v : x) v = uniform(random);
  return x;
}

// x through one of our band filters.
std::vector<float> Filtered(std::vector<float> x, int type, double gain, double frequency, double q, double rate) {
  YFilterCascade cascade;
  cascade.Design(KindOfBandType(type), gain, frequency, rate, q, BandQToWidth(q), 1.0);
  std::vector<YFilterSectionState> states(static_cast<std::size_t>(cascade.GetCount()));
  std::vector<YFilterSection> sections(cascade.GetSections(), cascade.GetSections() + cascade.GetCount());
  YFilterSection::ProcessChainPerSample(sections.data(), states.data(), cascade.GetCount(), x.data(), x.data(),
                                        static_cast<int>(x.size()), false);
  return x;
}

}  // namespace

TEST(AutoEqEngine, InitializeBindsTheAnalyzerDisplaysAndLibrary) {
  BoundEngine b;
  YSpectrumAnalyzer& a = b.engine.Analyzer();
  EXPECT_EQ(a.sourceFlags, (0xD9 & ~0x10) | 0x02 | 0x04 | 0x20);
  EXPECT_EQ(a.source, 3);
  EXPECT_FLOAT_EQ(a.alpha, 0.4f);
  EXPECT_EQ(a.settingsLock, &b.module.processing);
  EXPECT_TRUE(b.engine.Analysis().capture.IsConfigured()) << "registered for the long-term average";
  EXPECT_NE(b.engine.Analysis().capture.GetAccumulator(0, 1), nullptr);
  const YEnvelope& e = b.engine.targetAnalysisGraph.envelope;
  ASSERT_EQ(e.GetCount(), 4);
  // X is the base-10 logarithm of the frequency, so the four points stand at 20 Hz, 100 Hz, 1 kHz
  // and 20 kHz.
  const double points[4][2] = {{1.3010299956639813, -20}, {2, 0}, {3, 0}, {4.301029995663981, -40}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(e.GetPoint(i).X, points[i][0]);
    EXPECT_DOUBLE_EQ(e.GetPoint(i).Y, points[i][1]);
  }
  EXPECT_EQ(b.engine.comparisons.folder, YString("/data/user/Kelvory/Comparisons"));
  EXPECT_TRUE(b.engine.comparisons.filter.Matches(YString("vocals.SaldreyComparison")));
  EXPECT_EQ(b.engine.Analysis().sourceDisplay.style, 3);
  EXPECT_EQ(b.engine.Analysis().targetDisplay.style, 2);
  EXPECT_FALSE(b.engine.Analysis().sourceDisplay.IsValid());
  EXPECT_EQ(b.engine.spaceInMixLimit.GetFormattedText(), YString("-40.00 dB"));

  PellaryAutoEqEngine disabled;
  FakeAutoEqModule module;
  disabled.Initialize(&module, false);
  EXPECT_EQ(disabled.AnalyzerSettings().source, 3) << "the options are set either way";
  EXPECT_EQ(disabled.targetAnalysisGraph.envelope.GetCount(), 0) << "but nothing else";
  EXPECT_TRUE(disabled.Analyzer().extraChannels.empty());

  disabled.SetSampleRate(0.0, true);
  EXPECT_EQ(disabled.GetSampleRate(), 0.0);
  EXPECT_EQ(disabled.Analyzer().shape.rate, 0.0) << "a rate of 0 leaves the analyzer alone";
}

TEST(AutoEqEngine, PrepareTargetCurve) {
  struct Row {
    const char* name;
    double low;
    double high;
    bool neverAmplify;
    // 0 clears the points outside the frequency range; 3.4e38 asks for the nearest value inside
    // the range to be repeated there.
    float fill;
  };
  const Row rows[] = {
      {"full range", 20, 20000, false, 0.0f},
      {"100 Hz to 10 kHz, fill 0", 100, 10000, false, 0.0f},
      {"100 Hz to 10 kHz, edge values", 100, 10000, false, 3.4e38f},
      {"never amplify", 20, 20000, true, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PellaryAutoEqEngine engine;
    engine.adaptionFrequencyMin.Assign(row.low);
    engine.adaptionFrequencyMax.Assign(row.high);
    engine.neverAmplify = row.neverAmplify;
    std::vector<float> curve(1024);
    for (int i = 0; i < 1024; ++i) curve[i] = 3.0f * std::sin(i * 0.01f);
    const auto original = curve;
    engine.PrepareTargetCurve(curve.data(), row.fill);
    // The bounds on the grid: j the first point at or above the low end, l the last at or below
    // the high end.
    YLogSpectrum grid;
    grid.SetFrequencyRange(1024, 20.0, 20000.0);
    const float* f = grid.GetFrequencies();
    int j = 0;
    while (f[j] < row.low - 1e-10) ++j;
    int l = 1023;
    while (f[l] - 1e-10 > row.high) --l;
    std::vector<float> expected = original;
    for (int i = 0; i < 1024; ++i) {
      // The two ends differ with fill 0: point j survives but point l is cleared, so even the full
      // range loses its last point. When edge values are repeated, j and l both keep their own
      // values.
      if (row.fill == 0.0f && (i < j || i >= l)) expected[i] = 0.0f;
      if (row.fill != 0.0f && i < j) expected[i] = original[j];
      if (row.fill != 0.0f && i > l) expected[i] = original[l];
    }
    // The maximum is taken after the edges are filled. In the last row it is about 3, and
    // subtracting it from every point leaves a curve whose highest value is 0, so it only cuts.
    const float top = *std::max_element(expected.begin(), expected.end());
    for (int i = 0; i < 1024; ++i) {
      ASSERT_NEAR(curve[i], expected[i] - (row.neverAmplify ? top : 0.0f), 1e-4f) << i;
    }
  }
  PellaryAutoEqEngine shaped;
  // The envelope is a factor on the dB values, here 0.5: 6 becomes 3, -4 becomes -2 and 2 becomes
  // 1. The sign survives, so a cut stays a cut.
  shaped.correctionEnvelope.SetLine(0.0, 0.5);
  std::vector<float> curve = {6.0f, -4.0f};
  curve.resize(1024, 2.0f);
  shaped.PrepareTargetCurve(curve.data(), 0.0f);
  EXPECT_FLOAT_EQ(curve[0], 3.0f) << "halved by the correction envelope";
  EXPECT_FLOAT_EQ(curve[1], -2.0f) << "on either side of 0 dB";
  EXPECT_FLOAT_EQ(curve[500], 1.0f);
}

TEST(AutoEqEngine, CaptureAndEqualizeActions) {
  DialogSink sink;
  BoundEngine b;
  PellaryAutoEqEngine& e = b.engine;
  const auto noise = Noise(48000, 1);
  // Only the address matters. With a window PerformEqualize shows its messages; with null it stays
  // silent, as the host switch does.
  int window = 0;

  b.switches.OnPerformAnalyseSource(true);
  EXPECT_TRUE(e.IsCapturing());
  EXPECT_TRUE(e.captureForTarget);
  EXPECT_FALSE(b.module.filtering) << "the bands are off while measuring";
  EXPECT_FALSE(b.module.shapeGraph);
  EXPECT_EQ(e.Analysis().liveDisplay.style, 2);
  b.Feed(noise);
  b.switches.OnPerformAnalyseSource(true);
  EXPECT_TRUE(e.IsCapturing()) << "a repeated value is ignored";
  b.switches.OnPerformAnalyseSource(false);
  EXPECT_FALSE(e.IsCapturing());
  EXPECT_TRUE(b.module.filtering);
  EXPECT_TRUE(e.targetDefined) << "analyse source fills the target analysis";
  EXPECT_FALSE(e.sourceDefined);
  EXPECT_GT(e.GetTargetAnalysis()[500], 1e-4f);

  b.switches.OnPerformEqualize(true);
  EXPECT_EQ(b.module.bandWrites, 0) << "one analysis is missing";
  // Released so that the later true is a change; a repeated value would be ignored, as shown above
  // for the source switch.
  b.switches.OnPerformEqualize(false);

  b.switches.OnPerformAnalyseTarget(true);
  EXPECT_EQ(e.Analysis().liveDisplay.style, 3);
  EXPECT_FALSE(e.captureForTarget);
  b.Feed(std::vector<float>(48000, 0.0f));
  b.switches.OnPerformAnalyseTarget(false);
  EXPECT_FALSE(e.sourceDefined) << "a silent capture measured nothing";

  // Equal curves leave a difference of 0 at each point, which is the perfect case. The flag is set
  // by hand because the silent capture did not set it.
  std::copy(e.GetTargetAnalysis(), e.GetTargetAnalysis() + 1024, e.GetSourceAnalysis());
  e.sourceDefined = true;
  e.PerformEqualize(&window, false);
  // Separating from an analysis that nowhere rises above the limit cuts nothing.
  e.spaceInMixLimit.Assign(0.0);
  e.PerformEqualize(&window, true);
  b.switches.OnPerformEqualize(true);
  const auto texts = sink.Get();
  ASSERT_EQ(texts.size(), 2u) << "the host switch shows nothing";
  EXPECT_EQ(texts[0], kInformation);
  static constexpr char kSeparating[] =
      "There is nothing to equalize, because the analysis shows it is already perfect.\n\nSince you are trying to "
      "separate, you may want to use Settings/Space in mix limit controller to increase the requested separation "
      "limit.";
  static_assert(sizeof(kSeparating) - 1 == 217);
  EXPECT_EQ(texts[1], "Information: " + Printable(YString(kSeparating)));
  EXPECT_EQ(b.module.bandWrites, 0) << "identical analyses change nothing";

  // sourceDefined is still true, so the refusal that follows must come from the data being all
  // zero. The flag alone is not enough to equalize.
  std::fill(e.GetSourceAnalysis(), e.GetSourceAnalysis() + 1024, 0.0f);
  b.module.GetBand(0).Y = 3.0;
  e.PerformEqualize(&window, false);
  e.PerformEqualize(nullptr, false);
  const auto after = sink.Get();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[2], kInvalid) << "a silent analysis is refused";
  EXPECT_EQ(b.module.bandWrites, 0);
  EXPECT_EQ(b.module.GetBand(0).Y, 3.0) << "no band changed";
}

TEST(AutoEqEngine, EqualizesNoiseThroughAKnownBandBackToFlat) {
  BoundEngine b;
  const double rate = b.module.rate;
  // Both captures use the same four seconds of noise, so its random ripple is in both spectra and
  // cancels in the difference, leaving the +6 dB band.
  const auto noise = Noise(static_cast<int>(rate * 4), 5);
  b.switches.OnPerformAnalyseTarget(true);
  // The target switch stores this as the source analysis. Bringing it to the plain noise needs the
  // opposite of the filter, about -6 dB at 1 kHz.
  b.Feed(Filtered(noise, 0, 6.0, 1000.0, 1.0, rate));
  b.switches.OnPerformAnalyseTarget(false);
  b.switches.OnPerformAnalyseSource(true);
  b.Feed(noise);
  b.switches.OnPerformAnalyseSource(false);
  ASSERT_TRUE(b.engine.sourceDefined && b.engine.targetDefined);
  int equalized = 0;
  struct Listener : YTrackedObject {
    int* count = nullptr;
    void OnEqualized(YAutoEqRecord&) { ++*count; }
  } listener;
  listener.count = &equalized;
  b.engine.equalizedEvent.AddHandler(&listener, &Listener::OnEqualized);
  b.switches.OnPerformEqualize(true);
  EXPECT_EQ(equalized, 1);
  EXPECT_EQ(b.module.bandWrites, 1);
  const PellaryBand* strongest = nullptr;
  int enabled = 0;
  for (const auto& band : b.module.bands) {
    if (!band->Enabled) continue;
    ++enabled;
    // Gains are compared by size, because the band looked for is a cut with a negative Y. The
    // other enabled bands may hold small corrections.
    if (strongest == nullptr || std::fabs(band->Y) > std::fabs(strongest->Y)) strongest = band.get();
  }
  EXPECT_EQ(enabled, 4) << "MaxAdaptionBars";
  ASSERT_NE(strongest, nullptr);
  EXPECT_NEAR(std::pow(10.0, strongest->X), 1000.0, 100.0);
  EXPECT_NEAR(strongest->Y, -6.0, 1.5);
  EXPECT_EQ(strongest->Order, 5);
  EXPECT_EQ(strongest->ProcessingGain, strongest->Y) << "the tracking copies follow";
}

TEST(AutoEqEngine, EqualizeResonances) {
  BoundEngine b(6);
  PellaryAutoEqEngine& e = b.engine;
  e.maxAdaptionBars.Assign(2);
  std::vector<float> curve(1024, -200.0f);
  // Builds seven points falling 4 dB a step: a level of -10 at 200 gives -14 at 199 and 201 and
  // -22 at 197 and 203.
  auto peak = [&](int at, float level) {
    for (int d = -3; d <= 3; ++d) curve[at + d] = level - 4.0f * std::abs(d);
  };
  peak(200, -10.0f);
  peak(500, -3.0f);
  peak(800, -20.0f);
  // This raises point 501 from -7 to -3, making a flat top of two points, so the centre has to lie
  // between them.
  curve[501] = -3.0f;
  e.EqualizeResonances(curve.data(), 5000);
  EXPECT_EQ(b.module.bandWrites, 1);
  const double between = (std::log10(AutoEqGridFrequency(500)) + std::log10(AutoEqGridFrequency(501))) / 2.0;
  const PellaryBand& first = b.module.GetBand(0);
  EXPECT_TRUE(first.Enabled);
  EXPECT_EQ(first.Type, PellaryBandType::Notch);
  EXPECT_DOUBLE_EQ(first.Y, -18.0);
  EXPECT_NEAR(first.X, between, 1e-6) << "the highest peak first, between its two equal points";
  EXPECT_NEAR(BandWidthToQ(first.Width), 10.0, 1e-9);
  // Bands are handed out from the loudest peak down: -3 at 500, then -10 at 200. With two bars
  // allowed, the peak of -20 at 800 gets none.
  EXPECT_NEAR(b.module.GetBand(1).X, std::log10(AutoEqGridFrequency(200)), 1e-6);
  for (int i = 2; i < 6; ++i) EXPECT_FALSE(b.module.GetBand(i).Enabled) << i;

  e.resonancePeakFilters = true;
  std::vector<float> quiet(1024, -150.0f);
  e.EqualizeResonances(quiet.data(), 1024);
  // This also switches off the two notches left by the first call, so a run without peaks does not
  // keep old bands.
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(b.module.GetBand(i).Enabled) << "nothing above -100 dB";
}

TEST(AutoEqEngineThreads, CaptureIsFedWhileTheSwitchesMove) {
  BoundEngine b;
  std::atomic<bool> done{false};
  const auto noise = Noise(512, 3);
  std::thread audio([&] {
    float* block[] = {const_cast<float*>(noise.data()), const_cast<float*>(noise.data())};
    while (!done.load()) {
      // Taken anew for each block and released at the end of the loop body, so the switching
      // thread can get in between.
      YLocker locker(&b.module.processing);
      b.engine.FeedCapture(block, 2, block, 2, 512);
    }
  });
  // Between starting and joining the thread nothing may leave the test early, such as an ASSERT,
  // because destroying a joinable std::thread ends the program.
  for (int i = 0; i < 4; ++i) {
    b.switches.OnPerformAnalyseSource(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    b.switches.OnPerformAnalyseSource(false);
    b.switches.OnPerformAnalyseSourceFromSidechain(true);
    b.switches.OnPerformAnalyseTarget(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    b.switches.OnPerformAnalyseTarget(false);
    b.switches.OnPerformAnalyseSourceFromSidechain(false);
  }
  // The audio loop ends only on this flag, so it must be set before join or the test would hang.
  done = true;
  audio.join();
  EXPECT_FALSE(b.engine.IsCapturing());
}
