/*
 * Compares the level detector's envelope with a reference model, with its own output under other
 * block lengths, and with values worked out by hand. Prepare turns settings into coefficients held
 * by the detector, BindState readies a channel's state for them, and Process then replaces a block
 * of powers by amplitudes in place. The tests that process blocks keep that order. Cases and
 * Signals supply the settings and inputs that the broader comparisons share, and fixed random
 * seeds make each run repeat the same samples.
 */
#include "modulation/modulators/YLevelDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "LevelDetectorModel.h"
#include "modulation/modulators/LevelDetectorSteps.h"

namespace level_detector_test {

namespace {

constexpr double kRate = 48000.0;

// The name only labels failures. Several cases share one, so a message that must single out a case
// has to print settings as well.
struct Case {
  const char* name;
  YLevelDetectorSettings settings;
};

// Takes a plain function pointer, so the lambdas passed in cannot capture. Values that come from a
// loop are therefore set on the returned copy.
YLevelDetectorSettings With(void (*edit)(YLevelDetectorSettings&)) {
  YLevelDetectorSettings s;
  s.SampleRate = kRate;
  edit(s);
  return s;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back({"defaults", With([](YLevelDetectorSettings&) {})});
  static const char* const kModes[] = {"Slowest", "Slow", "Medium", "Fast", "Fastest", "Extreme", "Custom", "CustomLog"};
  for (std::int32_t attack = 0; attack < 8; ++attack) {
    // The last entry pairs each attack mode with the same release mode. For attacks 0, 3 and 5
    // this repeats a pair already in the list, which costs time but changes no result.
    for (std::int32_t release : {0, 3, 5, attack}) {
      YLevelDetectorSettings s = With([](YLevelDetectorSettings& s) { s.Attack = 0.002; s.Release = 0.02; });
      s.AttackMode = attack;
      s.ReleaseMode = release;
      cases.push_back({kModes[attack], s});
    }
  }
  cases.push_back({"rms 10 ms", With([](YLevelDetectorSettings& s) { s.RMSLength = 0.01; })});
  cases.push_back({"one-pole 5 ms", With([](YLevelDetectorSettings& s) { s.RMSLength = 0.005; s.TrueRMS = false; })});
  // At 48 kHz these are holds of 0, 1, 2 and 480 samples. They lie on both sides of the change
  // from the exponential hold at one sample to the sliding one at two.
  for (double hold : {0.0, 1.0 / kRate, 2.0 / kRate, 0.01}) {
    for (bool rms : {false, true}) {
      YLevelDetectorSettings s = With([](YLevelDetectorSettings& s) { s.TrueHold = true; });
      s.PeakHold = hold;
      s.RMSLength = rms ? 0.002 : 0.0;
      cases.push_back({"true hold", s});
      s.TrueHold = false;
      s.TrueRMS = false;
      cases.push_back({"exponential hold", s});
    }
  }
  for (std::int32_t mode = 1; mode < 6; ++mode) {
    // Each mode runs with a threshold inside the signals' range and with 0, which no amplitude can
    // fall below.
    for (double threshold : {0.3, 0.0}) {
      YLevelDetectorSettings s = With([](YLevelDetectorSettings& s) { s.Release = 0.05; s.ReleaseMin = 0.002; });
      s.ReleaseTimeMode = mode;
      s.Threshold = threshold;
      cases.push_back({"release time", s});
    }
  }
  cases.push_back({"limit", With([](YLevelDetectorSettings& s) { s.LimitLevel = true; s.AttackMode = 0; })});
  cases.push_back({"floor", With([](YLevelDetectorSettings& s) { s.Floor = 0.5; s.LimitLevel = true; })});
  return cases;
}

struct Signal {
  const char* name;
  std::vector<float> power;
};

// The values are powers, not amplitudes: the impulse of 0.81 should come out as 0.9, and the step
// from 0.64 to 0.0004 falls from 0.8 to 0.02.
std::vector<Signal> Signals() {
  constexpr int n = 3000;
  std::vector<Signal> signals;
  std::vector<float> impulse(n, 0.0f);
  impulse[10] = 0.81f;
  signals.push_back({"impulse", impulse});
  std::vector<float> up(n, 0.0f), down(n, 0.0f), gated(n, 0.0f), silence(n, 0.0f);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  for (int i = 0; i < n; ++i) {
    up[i] = i < 500 ? 0.0001f : 0.64f;
    down[i] = i < 500 ? 0.64f : 0.0004f;
    // Loud and quiet stretches of 400 samples alternate, so attack and release both get long runs.
    const float v = noise(random) * ((i / 400) % 2 == 0 ? 0.9f : 0.02f);
    gated[i] = v * v;
  }
  // Levels held for hundreds of samples, stepping down and up next to the pieces' and the
  // logarithms' boundaries: a release that begins after an attack held over whole pieces reads
  // logarithms no step before it read.
  std::vector<float> held(n, 0.0f);
  constexpr int kSteps[] = {0, 255, 257, 290, 511, 543, 800, 1023, 1057, 1300, 1535, 1566, 2047, 2080, 2600};
  for (int k = 0; k < static_cast<int>(std::size(kSteps)); ++k) {
    const int end = k + 1 < static_cast<int>(std::size(kSteps)) ? kSteps[k + 1] : n;
    // Even steps lie above odd ones throughout: the lowest even level is 0.5 / 15 = 0.033 and the
    // highest odd one 0.001 × 14 = 0.014. Each boundary is thus a clear fall or rise, beginning
    // with 0.5 to 0.002.
    const float level = k % 2 == 0 ? 0.5f / static_cast<float>(1 + k) : 0.001f * static_cast<float>(1 + k);
    std::fill(held.begin() + kSteps[k], held.begin() + end, level);
  }
  signals.push_back({"held steps", held});
  signals.push_back({"step up", up});
  signals.push_back({"step down", down});
  signals.push_back({"gated noise", gated});
  signals.push_back({"silence", silence});
  return signals;
}

// The power is taken by value because Process overwrites it, and the same vector goes back as the
// envelope. The state is new on each call, while the detector belongs to the caller, who can read
// its prepared fields afterwards.
std::vector<float> Detect(YLevelDetector& detector, const YLevelDetectorSettings& settings, std::vector<float> power) {
  detector.Prepare(settings);
  YLevelDetectorState state;
  YLevelDetector::ResetState(state);
  detector.BindState(state);
  detector.Process(state, power.data(), static_cast<std::int32_t>(power.size()));
  return power;
}

// The model takes each step as its formula reads; the detector may arrange a step otherwise (the
// linear one as t·c + x·(1 − c), a shorter chain from sample to sample) within rounding. Bound:
// 1e-6 of a value (9e-6 dB), well inside 1e-4 dB.
TEST(LevelDetector, FollowsTheModelOfItsStages) {
  for (const Case& c : Cases()) {
    for (const Signal& signal : Signals()) {
      YLevelDetector detector;
      const std::vector<float> got = Detect(detector, c.settings, signal.power);
      const std::vector<float> expected = LevelDetectorModel(c.settings).Run(signal.power);
      // At most three samples are reported for a pair of case and signal, so one wrong stage does
      // not bury the other failures.
      int reported = 0;
      for (std::size_t i = 0; i < got.size() && reported < 3; ++i) {
        // Below an expected value of 0.001 the fixed 1e-9 takes over. Without it silence, where
        // the expected value is 0, would allow no rounding.
        const double tolerance = std::max(1e-6 * std::fabs(expected[i]), 1e-9);
        if (std::fabs(got[i] - expected[i]) > tolerance) {
          ADD_FAILURE() << c.name << " attack " << c.settings.AttackMode << " release " << c.settings.ReleaseMode
                        << " time mode " << c.settings.ReleaseTimeMode << " hold " << c.settings.PeakHold << " rms "
                        << c.settings.RMSLength << " on " << signal.name << " at " << i << ": " << got[i] << " vs "
                        << expected[i];
          ++reported;
        }
      }
    }
  }
}

TEST(LevelDetector, DefaultsAreAnAttackOf1msAndALogReleaseOf10ms) {
  YLevelDetectorSettings s;
  s.SampleRate = kRate;
  YLevelDetector detector;
  detector.Prepare(s);
  // 1 ms at 48 kHz is 48 samples, so the coefficient is e^(-1/48), about 0.9794. The release of 10
  // ms is 480 samples and gives about 0.9979.
  EXPECT_DOUBLE_EQ(detector.AttackCoefficient, std::exp(-1.0 / 48.0));
  EXPECT_DOUBLE_EQ(detector.ManualReleaseCoefficient, std::exp(-1.0 / 480.0));
  EXPECT_FALSE(detector.AttackNeedsLog);
  EXPECT_TRUE(detector.ReleaseNeedsLog);
  EXPECT_TRUE(detector.NoAveraging);
  EXPECT_FALSE(detector.SlidingHold);
  // A time of zero must give a coefficient of 0, so that nothing of the old envelope remains on a
  // rise. Preparing the same detector again replaces the earlier coefficient.
  s.Attack = 0.0;
  detector.Prepare(s);
  EXPECT_EQ(detector.AttackCoefficient, 0.0);
  std::vector<float> block{0.25f, 0.0f, 1.0f};
  YLevelDetectorState state;
  detector.BindState(state);
  detector.Process(state, block.data(), 3);
  // A rising sample is reached at once.
  EXPECT_FLOAT_EQ(block[0], 0.5f);
  EXPECT_FLOAT_EQ(block[2], 1.0f);
  // The block maximum is taken from the amplitudes written out, after the attack and release.
  EXPECT_FLOAT_EQ(static_cast<float>(state.BlockMaximum), 1.0f);
}

TEST(LevelDetector, ASlidingHoldOfHSamplesHoldsAnImpulseForHPlusOne) {
  for (std::int32_t H : {2, 3, 17, 480}) {
    YLevelDetectorSettings s;
    s.SampleRate = kRate;
    // With no attack or release time the envelope shows the hold alone, so its length can be
    // counted in samples.
    s.Attack = 0.0;
    s.Release = 0.0;
    s.AttackMode = s.ReleaseMode = YLevelDetectorSettings::Fast;
    s.PeakHold = H / kRate;
    YLevelDetector detector;
    std::vector<float> power(H + 20, 0.0f);
    power[5] = 0.25f;
    const std::vector<float> out = Detect(detector, s, power);
    EXPECT_TRUE(detector.SlidingHold) << H;
    int held = 0;
    for (float v : out) held += std::fabs(v - 0.5f) < 1e-6f ? 1 : 0;
    // The impulse's own sample counts as well as the H after it. For H = 2 the samples 5, 6 and 7
    // read 0.5, and sample 8 has already dropped.
    EXPECT_EQ(held, H + 1) << H;
    EXPECT_LT(out[5 + H + 1], 1e-6f) << H;
  }
  // One sample of hold is the exponential one.
  YLevelDetectorSettings s;
  s.SampleRate = kRate;
  s.PeakHold = 1.0 / kRate;
  YLevelDetector detector;
  detector.Prepare(s);
  EXPECT_FALSE(detector.SlidingHold);
  EXPECT_EQ(detector.HoldLength, 1);
  EXPECT_DOUBLE_EQ(detector.HoldDecay, std::exp(-1.0));
}

TEST(LevelDetector, AutomaticReleaseTimesSettleAtTheirBounds) {
  for (const bool above : {false, true}) {
    YLevelDetectorSettings s;
    s.SampleRate = kRate;
    s.ReleaseTimeMode = YLevelDetectorSettings::Automatic;
    s.Release = 0.05;
    s.AutoReleaseSpeed = 10.0;
    YLevelDetector detector;
    const float level = above ? 0.81f : 0.01f;  // amplitudes 0.9 and 0.1 against the threshold 0.3
    detector.Prepare(s);
    YLevelDetectorState state;
    detector.BindState(state);
    // One second of a constant level gives the moving release time room to reach its end: 0.05 ×
    // 48000 = 2400 samples above the threshold, 0.001 × 48000 = 48 below it.
    std::vector<float> block(48000, level);
    detector.Process(state, block.data(), 48000);
    EXPECT_NEAR(state.ReleaseSamples, above ? 0.05 * kRate : 0.001 * kRate, 1e-9) << above;
  }
}

TEST(LevelDetector, SilenceWithALogStepStaysFinite) {
  YLevelDetectorSettings s;
  s.SampleRate = kRate;
  s.AttackMode = YLevelDetectorSettings::Extreme;
  s.ReleaseMode = YLevelDetectorSettings::Extreme;
  YLevelDetector detector;
  detector.Prepare(s);
  YLevelDetectorState state;
  detector.BindState(state);
  std::vector<float> block(4096, 0.0f);
  block[0] = 1.0f;
  for (int pass = 0; pass < 20; ++pass) {
    detector.Process(state, block.data(), 4096);
    // Process has left the envelope in the block, so it must be cleared before the next pass.
    // Otherwise the detector would be fed its own output instead of silence.
    std::fill(block.begin(), block.end(), 0.0f);
  }
  EXPECT_TRUE(std::isfinite(state.Envelope));
  // After 20 × 4096 = 81920 samples the envelope must have decayed almost to nothing. A logarithm
  // taken of zero would show up as an infinity or NaN in the check above.
  EXPECT_LT(state.Envelope, 1e-12);
}

TEST(LevelDetector, HostileSettingsKeepEveryCoefficientBelowOne) {
  const double nan = std::nan("");
  for (const double bad : {-1.0, nan, 2.0, -1e300, 7.8e120, 1e300}) {
    for (std::int32_t mode = 0; mode < 6; ++mode) {
      YLevelDetectorSettings s;
      s.SampleRate = kRate;
      s.Attack = s.Release = s.ReleaseMin = s.RMSLength = s.PeakHold = bad;
      s.AutoReleaseSpeed = bad;
      s.Threshold = bad;
      s.ReleaseTimeMode = mode;
      s.TrueRMS = false;
      YLevelDetector detector;
      detector.Prepare(s);
      for (const double c : {detector.AttackCoefficient, detector.ManualReleaseCoefficient, detector.HoldDecay,
                             detector.Feedback}) {
        // A coefficient of 1 would freeze the envelope, and a larger one would make it grow. The
        // comparison is also false for NaN, so that fails here too.
        EXPECT_TRUE(c >= 0.0 && c < 1.0) << bad << " mode " << mode << ": " << c;
      }
      EXPECT_LT(detector.ReleaseParameters.Threshold, 1.0);
      YLevelDetectorState state;
      detector.BindState(state);
      std::vector<float> block(2048);
      // The signal switches every 150 samples, which drives both the attack and the release with
      // the coefficients made from the bad settings.
      for (int i = 0; i < 2048; ++i) block[i] = i % 300 < 150 ? 0.9f : 0.0f;
      // A power that is NaN, negative or infinite must not reach the envelope: the state feeds
      // back into itself, so one such sample could spoil all that follow.
      block[3] = std::nanf("");
      block[4] = -1.0f;
      block[5] = INFINITY;
      detector.Process(state, block.data(), 2048);
      EXPECT_TRUE(state.ReleaseCoefficient >= 0.0 && state.ReleaseCoefficient < 1.0) << bad << " mode " << mode;
      for (float v : block) ASSERT_TRUE(std::isfinite(v)) << bad << " mode " << mode;
    }
  }
  // Modes outside their lists read as the defaults.
  YLevelDetectorSettings s;
  s.SampleRate = kRate;
  s.AttackMode = 9;
  s.ReleaseMode = -1;
  s.ReleaseTimeMode = 17;
  YLevelDetector detector;
  detector.Prepare(s);
  EXPECT_FALSE(detector.AttackNeedsLog);
  EXPECT_TRUE(detector.ReleaseNeedsLog);
  EXPECT_EQ(detector.ReleaseTimeMode, YLevelDetectorSettings::Manual);
}

TEST(LevelDetector, BlocksSplitAnywhereGiveTheSameEnvelope) {
  std::vector<float> power(8192);
  std::mt19937 random(2026);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  for (std::size_t i = 0; i < power.size(); ++i) {
    const float v = noise(random) * ((i / 700) % 2 == 0 ? 0.8f : 0.05f);
    power[i] = v * v;
  }
  for (const Case& c : Cases()) {
    YLevelDetector whole;
    const std::vector<float> once = Detect(whole, c.settings, power);
    YLevelDetector pieces;
    pieces.Prepare(c.settings);
    YLevelDetectorState state;
    pieces.BindState(state);
    // One state runs through all the pieces, so whatever a stage remembers, such as a hold or an
    // average, has to survive a cut at any sample.
    std::vector<float> split = power;
    std::mt19937 lengths(11);
    for (std::size_t done = 0; done < split.size();) {
      // The added 1 rules out an empty block: lengths run from 1 to 700, and the last is cut to
      // what is left.
      const auto n = std::min<std::size_t>(1 + lengths() % 700, split.size() - done);
      pieces.Process(state, split.data() + done, static_cast<std::int32_t>(n));
      done += n;
    }
    for (std::size_t i = 0; i < once.size(); ++i) {
      // The match is close rather than bit for bit: within 1e-7 for values up to 1, and relative
      // to the value above that.
      ASSERT_NEAR(split[i], once[i], 1e-7 * std::max(1.0f, std::fabs(once[i]))) << c.name << " at " << i;
    }
  }
}

// A state whose owner reads no block maximum leaves it at 0 and gets the very same envelope.
TEST(LevelDetector, AStateWithoutBlockMaximumKeepsTheEnvelopeBitForBit) {
  std::vector<float> power(1000);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> noise(0.0f, 0.5f);
  for (float& p : power) p = noise(random);
  for (const Case& c : Cases()) {
    YLevelDetector detector;
    detector.Prepare(c.settings);
    YLevelDetectorState forming, plain;
    // The flag is set before the state is bound. Both states then use one detector, since the
    // running memory lives in the state and the detector holds what Prepare made.
    plain.FormsBlockMaximum = false;
    detector.BindState(forming);
    detector.BindState(plain);
    std::vector<float> withMaximum = power, without = power;
    detector.Process(forming, withMaximum.data(), static_cast<std::int32_t>(power.size()));
    detector.Process(plain, without.data(), static_cast<std::int32_t>(power.size()));
    EXPECT_EQ(std::memcmp(withMaximum.data(), without.data(), power.size() * sizeof(float)), 0) << c.name;
    EXPECT_EQ(plain.Envelope, forming.Envelope) << c.name;
    EXPECT_EQ(forming.BlockMaximum, *std::max_element(withMaximum.begin(), withMaximum.end())) << c.name;
    EXPECT_EQ(plain.BlockMaximum, 0.0) << c.name;
  }
}

// The running mean is taken beside the attack and release stage of the piece before: that must
// give the stages' output bit for bit. Against a detector without averaging fed the window's
// means, blocks of each length through both, so that their pieces fall alike; every rule pair,
// release-time mode and sliding hold, with a running mean (a simple hold averages differently).
TEST(LevelDetector, ARunningMeanTakenBesideTheStepsGivesTheStagesBitForBit) {
  std::vector<float> power(3000);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  for (std::size_t i = 0; i < power.size(); ++i) {
    const float v = noise(random) * ((i / 450) % 2 == 0 ? 0.9f : 0.03f);
    power[i] = v * v;
  }
  // Two unusable powers sit inside the signal, so the averaging must replace them in the same way
  // as the reference means below do.
  power[100] = -1.0f;
  power[900] = std::numeric_limits<float>::infinity();
  int compared = 0;
  for (const Case& c : Cases()) {
    YLevelDetectorSettings averaged = c.settings;
    if (!averaged.TrueRMS) continue;
    // Cases that do not average get a window of 2 ms, or 96 samples at 48 kHz, so they take part
    // in the comparison too.
    if (averaged.RMSLength == 0.0) averaged.RMSLength = 0.002;
    YLevelDetector detector;
    detector.Prepare(averaged);
    // A hold of one or more samples that does not slide is the exponential one, which the
    // comparison leaves out.
    if (detector.HoldLength >= 1 && !detector.SlidingHold) continue;
    YLevelDetectorSettings plain = averaged;
    plain.RMSLength = 0.0;
    YLevelDetector stages;
    stages.Prepare(plain);
    // The window's means of the powers as the detector's first stage sees them.
    YMovingAverage window;
    window.SetLength(detector.AveragingLength);
    std::vector<float> means(power.size());
    for (std::size_t i = 0; i < power.size(); ++i) {
      // Both comparisons are false for NaN, so it becomes 0 just like negative and infinite
      // powers.
      means[i] = power[i] >= 0.0f && power[i] <= std::numeric_limits<float>::max() ? power[i] : 0.0f;
    }
    window.Process(means.data(), means.data(), static_cast<std::int32_t>(means.size()));
    // One whole block, then lengths that leave a short last one: 1024 leaves 952 samples and 256
    // leaves 184. A length of 300 divides the signal evenly.
    for (const std::size_t block : {std::size_t{3000}, std::size_t{1024}, std::size_t{300}, std::size_t{256}}) {
      YLevelDetectorState state, stagesState;
      detector.BindState(state);
      stages.BindState(stagesState);
      std::vector<float> got = power, expected = means;
      for (std::size_t done = 0; done < power.size(); done += block) {
        const auto n = static_cast<std::int32_t>(std::min(block, power.size() - done));
        detector.Process(state, got.data() + done, n);
        stages.Process(stagesState, expected.data() + done, n);
      }
      ASSERT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(float)), 0)
          << c.name << " attack " << averaged.AttackMode << " release " << averaged.ReleaseMode << " time mode "
          << averaged.ReleaseTimeMode << " hold " << averaged.PeakHold << " in blocks of " << block;
      EXPECT_EQ(state.Envelope, stagesState.Envelope) << c.name;
      // The window ran over the whole signal in one call, so equal sums and positions show that
      // cutting into blocks leaves the average's memory unchanged.
      EXPECT_EQ(state.Average.GetSum(), window.GetSum()) << c.name;
      EXPECT_EQ(state.Average.GetIndex(), window.GetIndex()) << c.name;
      ++compared;
    }
  }
  // Each case that gets past the skips adds four comparisons, so at least 38 cases must remain.
  // This keeps the test from passing with almost nothing compared.
  EXPECT_GT(compared, 150);
}

}  // namespace

// The release coefficient that follows the signal comes from a series where the release is 32
// samples and longer: against e^(-1/T) of the library, within one step of double rounding and
// equal in nearly every case, over release times from 32 samples to 10^15 at random and near the
// series' bound; outside it, NaN and infinity included, the library's value bit for bit.
TEST(LevelDetector, TheReleaseCoefficientIsTheExponentialWithinOneRoundingStep) {
  YLevelDetectorState state;
  // Opto from a threshold of 0 with no slope: T = Minimum × SampleRate samples.
  const auto coefficient = [&](double T) {
    const YReleaseTimeParameters p{0.0, 0.0, T, 0.0, 0.0, 1.0};
    return LevelDetectorSteps::ReleaseTimeSlopedFromZero(p, state, 0.0, 0.5);
  };
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> logTime(std::log(32.0), std::log(1e15));
  int equal = 0;
  constexpr int n = 200000;
  for (int i = 0; i < n; ++i) {
    // Even turns draw times evenly on a logarithmic scale, so long and short ones get equal
    // weight. Odd turns walk up from 32.001 to about 232 in steps of 0.002, close to the series'
    // lower bound.
    const double T = i % 2 == 0 ? std::exp(logTime(random)) : 32.0 + 0.001 * i;
    const double exact = TimeCoefficient(T, 1.0);
    const double got = coefficient(T);
    // From 32 samples on the result lies between 0.969 and 1, where neighbouring doubles are
    // 1.11e-16 apart. The bound therefore admits one step and rejects two.
    ASSERT_LE(std::fabs(got - exact), 1.2e-16 * exact) << T;
    equal += got == exact ? 1 : 0;
  }
  EXPECT_GE(equal, n * 99 / 100);
  // 31.999 and 2e15 lie just beyond the two ends of the series' range.
  const double outside[] = {0.0, 1e-11, 0.5, 1.0, 31.999, 2e15, INFINITY, NAN, -5.0};
  for (double T : outside) {
    const double exact = TimeCoefficient(T, 1.0);
    const double got = coefficient(T);
    // NaN does not equal itself, so a pair of NaNs needs its own test.
    EXPECT_TRUE(got == exact || (std::isnan(got) && std::isnan(exact))) << T;
  }
}

}  // namespace level_detector_test
