/*
 * Checks the per-voice side of the ADSR: a voice is reset, triggered at a sample offset, stepped
 * and released, and the tests compare the returned levels and the voice's fields with
 * hand-computed numbers. StepVoice returns the level at the time before the step and then
 * advances, so a step of 0 reads the current level without moving the voice. The first group of
 * tests works on curves the ADSR builds from its parameters at 48 kHz. The later group fills a
 * voice by hand with a small curve, so that each expected value follows from straight lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "modulation/adsr/ADSRFixtures.h"
#include "modulation/generator/YSignalGenerator.h"
#include "support/AllocationCounter.h"

namespace {

using Voice = YADSR::Voice;

// A voice at the end of its decay (the sustain holds), started at offset 0.
void RunToSustain(YADSR& adsr, Voice& voice) {
  // 100 steps of 100 samples are 10000 samples, which passes an attack and decay of 480 samples
  // each, even behind the 4800-sample delay one test adds.
  voice.Reset();
  adsr.Trigger(voice, 0.0);
  for (int i = 0; i < 100; ++i) adsr.StepVoice(voice, 100.0);
  // ASSERT_GE in a helper returns from the helper only; the calling test goes on with the voice as
  // it is.
  ASSERT_GE(voice.Time, voice.DecayEnd);
}

TEST(ADSRVoice, ResetVoiceIsIdle) {
  Voice voice;
  voice.TremoloAmount = 0.75;
  voice.Reset();
  // Far outside any real timeline, so a voice without a trigger neither reaches its attack nor
  // runs out its countdown.
  EXPECT_EQ(voice.Time, -1e50);
  EXPECT_EQ(voice.ReleaseCountdown, 1e50);
  EXPECT_EQ(voice.ReleaseScale, 1.0);
  EXPECT_FALSE(voice.FadingIn);  // the amount was 0.75 before the reset
  EXPECT_FALSE(voice.InRelease || voice.ReleasePending || voice.Ended);
  EXPECT_EQ(voice.TremoloAmount, 0.0);
}

TEST(ADSRVoice, TriggerWaitsForItsOffsetThenAttacks) {
  YADSR adsr;
  SetUpAt48k(adsr);
  Voice voice;
  voice.Reset();
  adsr.Trigger(voice, 100.0);
  EXPECT_EQ(voice.Time, -100.0);
  // Time runs from -100 to -1 over these reads, so all of them fall before the attack.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(adsr.StepVoice(voice, 1.0), 0.0) << i;
  EXPECT_EQ(voice.Time, 0.0);
  // Includes both ends: the first read is 0 at time 0, and read 480 is the peak at the end of the
  // attack (0.01 s at 48 kHz).
  for (int i = 0; i <= 480; i += 1) ASSERT_NEAR(adsr.StepVoice(voice, 1.0), i / 480.0, 1e-12) << i;
}

struct RetriggerRow {
  const char* name;
  double attackShape;
  bool custom;
};

TEST(ADSRVoice, RetriggerInTheSustainContinuesFromTheLevelReached) {
  const RetriggerRow rows[] = {{"straight attack", 0.0, false},
                               {"bent attack", 0.5, false},
                               {"bent the other way", -0.7, false},
                               {"custom shape", 0.0, true}};
  for (const RetriggerRow& row : rows) {
    SCOPED_TRACE(row.name);
    YADSR adsr;
    SetUpAt48k(adsr);
    adsr.CustomShape = row.custom;
    adsr.Applied.AttackShape = row.attackShape;
    adsr.Update();
    Voice voice;
    RunToSustain(adsr, voice);
    const double before = adsr.StepVoice(voice, 0.0);
    // All rows share the sustain level of 0.5, so the shape changes only where on the attack that
    // level is found.
    EXPECT_NEAR(before, 0.5, 1e-12);
    adsr.Trigger(voice, 0.0);
    if (row.attackShape == 0.0 && !row.custom) {
      // On a straight attack the level 0.5 lies halfway through the 480 samples.
      EXPECT_NEAR(voice.Time, 240.0, 1e-9);
    }
    EXPECT_GT(voice.Time, voice.AttackStart);
    EXPECT_LT(voice.Time, voice.AttackEnd);
    // The retrigger has to find the attack time whose level matches the old one; the match is held
    // to 1e-5, looser than the direct curve reads.
    EXPECT_NEAR(adsr.StepVoice(voice, 0.0), before, 1e-5);
    // and rises on towards 1 without a step
    double previous = before;
    // The straight row goes from 240 to 440 here and stays inside the attack, rising 1/480 a
    // sample, well under the bound of 0.01.
    for (int i = 0; i < 200; ++i) {
      const double value = adsr.StepVoice(voice, 1.0);
      ASSERT_LT(std::fabs(value - previous), 0.01) << i;
      previous = value;
    }
  }
}

TEST(ADSRVoice, RetriggerStartTimes) {
  YADSR adsr;
  SetUpAt48k(adsr);
  Voice voice;
  voice.Reset();
  adsr.Trigger(voice, 0.0);
  adsr.StepVoice(voice, 200.0);
  adsr.Trigger(voice, 0.0);
  EXPECT_EQ(voice.Time, 200.0) << "the attack goes on";
  // The offset is ignored as well: a voice already in its attack is not sent back to wait.
  adsr.Trigger(voice, 50.0);
  EXPECT_EQ(voice.Time, 200.0);
  voice.Reset();
  adsr.Trigger(voice, 30.0);
  // The offset of the later call replaces the first one, even though it is the smaller of the two.
  adsr.Trigger(voice, 10.0);
  EXPECT_EQ(voice.Time, -10.0) << "still waiting: the later offset wins";
  adsr.StepVoice(voice, 6000.0);  // past the end of the release
  // Without this flag a step stops at the release position, so the voice could not run past its
  // end. Setting it by hand avoids the countdown of a real release.
  voice.InRelease = true;
  adsr.StepVoice(voice, 6000.0);
  adsr.Trigger(voice, 7.0);
  EXPECT_EQ(voice.Time, -7.0) << "a finished voice starts from the offset";

  // 0.1 s is 4800 samples of silence. Jumping into the attack at the level reached would skip it,
  // so a trigger then restarts the timeline.
  Commit(adsr, [](YADSR::Parameters& p) { p.Delay = 0.1; });
  RunToSustain(adsr, voice);
  EXPECT_NEAR(adsr.StepVoice(voice, 0.0), 0.5, 1e-12);
  adsr.Trigger(voice, 5.0);
  EXPECT_EQ(voice.Time, -5.0) << "with a delay every trigger starts from the offset";
  // 5 of these reads wait for the offset, the other 95 lie in the delay.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(adsr.StepVoice(voice, 1.0), 0.0);
}

TEST(ADSRVoice, ReleaseCountdownAndItsIgnoredCases) {
  YADSR adsr;
  SetUpAt48k(adsr);
  Voice voice;
  voice.Reset();
  // With no note started there is nothing to fade, so the voice is marked as ended at once instead
  // of getting a countdown.
  adsr.Release(voice, 0.0, true);
  EXPECT_TRUE(voice.Ended) << "a voice that never started";
  adsr.Trigger(voice, 0.0);
  EXPECT_FALSE(voice.Ended);
  adsr.StepVoice(voice, 300.0);
  adsr.Release(voice, 10.0, true);
  EXPECT_TRUE(voice.ReleasePending);
  EXPECT_EQ(voice.ReleaseCountdown, 10.0);
  adsr.Release(voice, 99.0, true);
  EXPECT_EQ(voice.ReleaseCountdown, 10.0) << "a second release changes nothing";

  adsr.ImmediateRelease = false;
  voice.Reset();
  adsr.Trigger(voice, 0.0);
  adsr.StepVoice(voice, 300.0);
  EXPECT_EQ(voice.Time, 300.0);
  adsr.Release(voice, 10.0, true);
  // Without an immediate release the attack and decay are finished first: they end at 960, the
  // voice stands at 300, so 660 samples are added to the offset.
  EXPECT_EQ(voice.ReleaseCountdown, 10.0 + 660.0);
  adsr.ImmediateRelease = true;
  voice.Reset();
  adsr.Trigger(voice, 0.0);
  // Both the ADSR's switch and this argument must be true for an immediate release. The voice is
  // at time 0, so the whole 960 samples are added.
  adsr.Release(voice, 10.0, false);
  EXPECT_EQ(voice.ReleaseCountdown, 10.0 + 960.0) << "the host did not ask for an immediate release";

  // Released, ended: nothing more.
  adsr.StepVoice(voice, 2000.0);
  // The first step uses up the countdown of 970 and enters the release; this one runs past its
  // end.
  adsr.StepVoice(voice, 6000.0);
  EXPECT_TRUE(voice.InRelease);
  const double time = voice.Time;
  adsr.Release(voice, 0.0, true);
  EXPECT_EQ(voice.Time, time);
  // Ended stays false here: a release that has played out does not set it through a further
  // Release call.
  EXPECT_FALSE(voice.Ended);
}

TEST(ADSRVoice, ReleaseStartsAtTheLevelReached) {
  YADSR adsr;
  SetUpAt48k(adsr);
  // One release in the attack, one in the decay and one in the sustain.
  for (const double releaseAt : {100.0, 700.0, 2000.0}) {
    SCOPED_TRACE(releaseAt);
    Voice voice;
    voice.Reset();
    adsr.Trigger(voice, 0.0);
    adsr.StepVoice(voice, releaseAt);
    const double level = adsr.StepVoice(voice, 0.0);
    adsr.Release(voice, 0.0, true);
    adsr.StepVoice(voice, 1.0);  // the countdown runs out here
    ASSERT_TRUE(voice.InRelease);
    // The step that uses up the countdown leaves the voice at the start of the release, scaled to
    // the old level. Released at 100, the level is 100/480 = 0.208, and over the sustain of 0.5
    // that is a scale of about 0.417.
    EXPECT_NEAR(adsr.StepVoice(voice, 0.0), level, 1e-12);
    double previous = level;
    for (int i = 0; i < 2400; ++i) {
      const double value = adsr.StepVoice(voice, 1.0);
      ASSERT_LE(value, previous + 1e-12);
      previous = value;
    }
    EXPECT_NEAR(adsr.StepVoice(voice, 1.0), 0.0, 1e-12);
  }
}

TEST(ADSRVoice, TremoloPhaseAndAmountAtTrigger) {
  YADSR adsr;
  SetUpAt48k(adsr);
  Commit(adsr, [](YADSR::Parameters& p) { p.Tremolo = 0.5; });
  Voice voice;
  voice.Reset();
  adsr.Trigger(voice, 0.0);
  EXPECT_EQ(voice.TremoloPhase, 0.0);
  EXPECT_EQ(voice.TremoloAmount, 1.0) << "no fade-in";

  Commit(adsr, [](YADSR::Parameters& p) { p.TremoloFadeIn = 1.0; });
  // The voice is still at the start of its attack, where a retrigger keeps the time; the tremolo
  // amount is set again all the same.
  adsr.Trigger(voice, 0.0);
  EXPECT_EQ(voice.TremoloAmount, 0.0);

  adsr.TremoloRandomPhase = true;
  adsr.Update();
  SharedRandomState.store(12345);
  // A local copy of the seed runs in step with the shared state. The exact comparison holds only
  // while each trigger draws once.
  std::uint64_t state = 12345;
  for (int i = 0; i < 2; ++i) {
    adsr.Trigger(voice, 0.0);
    EXPECT_EQ(voice.TremoloPhase, NextRandom48(state) * 2.3283064370807974e-10) << i;
  }
  // A modulation state draws from its own random state only.
  struct NoModulation final : YADSRParameterBlock {
    bool IsModulationActive(std::int32_t) const override { return false; }
    double ModulatePosition(std::int32_t, double p, YADSRModulationState&) const override { return p; }
  } block;
  adsr.ParameterBlock = &block;
  YADSRModulationState modulation{777};
  std::uint64_t own = 777;
  adsr.Trigger(voice, 0.0, &modulation);
  EXPECT_EQ(voice.TremoloPhase, NextRandom48(own) * 2.3283064370807974e-10);
  // With no parameter modulated, the phase is the only draw, so the state has advanced exactly
  // once.
  EXPECT_EQ(modulation.RandomState, own);
}

// Adds a fixed amount to the positions of the modulated parameters.
class ShiftingBlock final : public YADSRParameterBlock {
 public:
  bool IsModulationActive(std::int32_t index) const override { return index == active || index == second; }
  double ModulatePosition(std::int32_t, double position, YADSRModulationState&) const override {
    // Positions are normalized, so the shift is clamped to 0 to 1 before it is turned back into a
    // parameter value.
    return std::clamp(position + shift, 0.0, 1.0);
  }
  // -1 matches no parameter index, so a block modulates nothing until a test sets one.
  std::int32_t active = -1;
  std::int32_t second = -1;
  double shift = 0.0;
};

TEST(ADSRVoice, ModulatedOwnValues) {
  YADSR adsr;
  SetUpAt48k(adsr);
  ShiftingBlock block;
  block.active = 1;  // Attack
  block.shift = 0.1;
  adsr.ParameterBlock = &block;
  YADSRModulationState modulation;
  Voice voice;
  voice.Reset();
  adsr.Trigger(voice, 0.0, &modulation);
  EXPECT_TRUE(voice.OwnValues);
  // A position shift of 0.1 adds 1 s to the live attack of 0.01 s.
  EXPECT_NEAR(voice.OwnParameters.Attack, 1.01, 1e-12);
  EXPECT_EQ(voice.OwnParameters.Decay, 0.01) << "without modulation the live value";
  EXPECT_NEAR(voice.AttackEnd, 1.01 * 48000, 1e-6);
  // Returns the level at time 0, then moves to 24240, half of the 48480-sample attack, which the
  // next read sees as 0.5.
  EXPECT_NEAR(adsr.StepVoice(voice, 24240.0), 0.0, 1e-12);
  EXPECT_NEAR(adsr.StepVoice(voice, 0.0), 0.5, 1e-9);
  EXPECT_EQ(adsr.Template.AttackEnd, 480.0) << "the template keeps its timeline";

  // A modulated release rebuilds the voice's release.
  block.active = 4;
  block.second = 12;
  block.shift = 0.05;
  voice.Reset();
  // Without a modulation state the trigger leaves the voice on the template's values, although the
  // block reports active parameters.
  adsr.Trigger(voice, 0.0);
  EXPECT_FALSE(voice.OwnValues);
  adsr.Release(voice, 0.0, true, &modulation);
  // The shift of 0.05 adds 0.5 s to the release of 0.05 s, and 0.1 to the shape, whose start value
  // is 0.
  EXPECT_NEAR(voice.OwnParameters.Release, 0.55, 1e-12);
  EXPECT_NEAR(voice.OwnParameters.ReleaseShape, 0.1, 1e-12);
  EXPECT_EQ(voice.OwnParameters.Attack, 0.01) << "the other values are the template's";
  EXPECT_NEAR(voice.End - voice.ReleaseStart, 0.55 * 48000, 1e-6);
}

TEST(ADSRVoice, NothingIsAllocatedOnceSetUp) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer's allocator";
  YADSR adsr;
  SetUpAt48k(adsr);
  // Every point of the standard form, smoothed: more segments than a curve keeps inline.
  Commit(adsr, [](YADSR::Parameters& p) {
    p.Delay = 0.01;
    p.Hold = 0.01;
    p.HoldLevel = 0.7;
    p.Sustain = 0.0;
    p.Smoothing = 0.5;
    p.Tremolo = 0.5;
  });
  adsr.TremoloInDecayStage = true;
  adsr.TremoloInReleaseStage = true;
  adsr.TremoloRandomPhase = true;
  Voice voice;
  voice.Reset();
  // Counting starts after the commit and the reset, so only triggers, steps and releases are
  // measured.
  AllocationCounter counter;
  for (int note = 0; note < 4; ++note) {
    adsr.Trigger(voice, 3.0);
    // 3200 samples pass the offset, delay, attack, hold and decay (3 + 4 × 480) and reach the
    // sustain with its tremolo.
    for (int i = 0; i < 100; ++i) adsr.StepVoice(voice, 32.0);
    adsr.Trigger(voice, 0.0);
    adsr.Release(voice, 5.0, true);
    for (int i = 0; i < 100; ++i) adsr.StepVoice(voice, 32.0);
  }
  EXPECT_EQ(counter.GetCount(), 0);
}

// ---- The voice step on a synthetic curve: attack 0 → 1 over 100 samples, decay to 0.5 at 200,
// sustain to 400, release to 0 at 500.

void Synthetic(Voice& voice, double sustain = 0.5) {
  YEnvelope envelope;
  envelope.MinX = 0.0;
  envelope.MaxX = 500.0;
  // Leaves room for the test that puts the sustain at -0.25.
  envelope.MinY = -1.0;
  const double points[][2] = {{0.0, 0.0}, {100.0, 1.0}, {200.0, sustain}, {400.0, sustain}, {500.0, 0.0}};
  for (const auto& [x, y] : points) envelope.AddPoint(x, y);
  voice.Curve.Build(envelope, false, true);
  // These times must agree with the points above, because the step takes its stage limits from
  // them and not from the curve.
  voice.AttackStart = 0.0;
  voice.AttackEnd = 100.0;
  voice.HoldEnd = 100.0;
  voice.DecayEnd = 200.0;
  voice.ReleaseStart = 400.0;
  voice.End = 500.0;
  voice.FadeInStep = 1.0;
  voice.FadeOutStep = 0.01;
  voice.TremoloStep = 0.0;
  voice.TremoloDepth = 0.0;
  voice.TremoloOn = false;
  voice.Time = 0.0;
  voice.TremoloAmount = 1.0;
}

void SyntheticTremolo(Voice& voice, double step, double depth) {
  // Must come first, since it switches the tremolo off and clears its step and depth.
  Synthetic(voice);
  voice.TremoloOn = true;
  voice.TremoloStep = step;
  voice.TremoloDepth = depth;
}

// The tremolo table read of an independent loop: linear between the two entries, in floats.
float TableAt(const float* table, double phase) {
  const double p = phase * 8192.0;
  const double whole = std::floor(p);
  const int i = static_cast<int>(whole) % 8192;
  // Reads entry i + 1 without wrapping, so the table needs one entry beyond its 8192. A phase of
  // 0.1 gives 819.2: entry 819 plus 0.2 of the way to 820.
  return table[i] + (table[i + 1] - table[i]) * static_cast<float>(p - whole);
}

TEST(ADSRStepVoice, DelayZeroStepsAndTheSustainHold) {
  YADSR adsr;
  Voice voice;
  Synthetic(voice);
  voice.Time = 50.0;
  EXPECT_EQ(adsr.StepVoice(voice, 0.0), 0.5);
  EXPECT_EQ(voice.Time, 50.0);

  voice.Time = -0.5;
  EXPECT_EQ(adsr.StepVoice(voice, 0.25), 0.0);
  EXPECT_EQ(adsr.StepVoice(voice, 0.25), 0.0);
  EXPECT_EQ(voice.Time, 0.0);
  EXPECT_EQ(adsr.StepVoice(voice, 10.0), 0.0);
  EXPECT_NEAR(adsr.StepVoice(voice, 0.0), 0.1, 1e-12);

  voice.Time = 150.0;
  // Read at 150, halfway down from 1 to 0.5; the time then moves to 250, inside the sustain, and
  // further steps leave it there.
  EXPECT_NEAR(adsr.StepVoice(voice, 100.0), 0.75, 1e-12);
  EXPECT_EQ(voice.Time, 250.0);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(adsr.StepVoice(voice, 100.0), 0.5, 1e-12);
  EXPECT_EQ(voice.Time, 250.0) << "the sustain holds";

  voice.Time = 190.0;
  adsr.StepVoice(voice, 1000.0);
  EXPECT_EQ(voice.Time, 400.0) << "never beyond the release position";
}

TEST(ADSRStepVoice, ReleaseIsContinuousWithinSlopeTimesStep) {
  YADSR adsr;
  for (const double dt : {1.0, 3.5}) {
    Voice voice;
    Synthetic(voice);
    voice.Time = 150.0;
    voice.ReleasePending = true;
    // Runs out at 180 with steps of 1, where the curve is at 0.6: 0.6 / 0.5 gives a scale of 1.2.
    // Steps of 3.5 do not divide 30, so the countdown ends inside a step.
    voice.ReleaseCountdown = 30.0;
    std::vector<double> values;
    for (int i = 0; i < 60; ++i) values.push_back(adsr.StepVoice(voice, dt));
    ASSERT_TRUE(voice.InRelease);
    // Decay slope 0.005 per sample; the release scaled by 1.2 to 1.3 falls a little faster.
    for (std::size_t i = 1; i < values.size(); ++i) EXPECT_LE(std::fabs(values[i] - values[i - 1]), 0.0065 * dt);
  }
  // A release position at 0 gives a scale of 1.
  Voice voice;
  // The scale is the level reached divided by the level at the release position, which would be 0
  // / 0 here.
  Synthetic(voice, 0.0);
  voice.Time = 300.0;
  voice.ReleasePending = true;
  voice.ReleaseCountdown = 0.0;
  adsr.StepVoice(voice, 1.0);
  EXPECT_TRUE(voice.InRelease);
  EXPECT_EQ(voice.ReleaseScale, 1.0);
}

TEST(ADSRStepVoice, TremoloStagesAndClamping) {
  YADSR adsr;
  SetUpAt48k(adsr);
  const float* table = adsr.GetTremoloShape()->GetTable();
  Voice voice;
  SyntheticTremolo(voice, 0.01, 0.2);
  voice.TremoloPhase = 0.1;
  voice.Time = 120.0;
  // Before the sustain without the decay switch: the curve alone, the phase stays.
  EXPECT_NEAR(adsr.StepVoice(voice, 1.0), 0.9, 1e-12);
  EXPECT_EQ(voice.TremoloPhase, 0.1);
  adsr.TremoloInDecayStage = true;
  voice.TremoloAmount = 0.5;
  voice.FadeInStep = 0.1;
  // The step before moved the time to 121, where the curve is 1 - 21 × 0.005 = 0.895. Depth,
  // amount and table value multiply and are subtracted from it.
  const double expected = 0.895 - 0.2 * 0.5 * TableAt(table, 0.1);
  EXPECT_NEAR(adsr.StepVoice(voice, 2.0), expected, 1e-6);
  // Phase and amount both advance by their step times the 2 samples: 0.1 + 0.02 and 0.5 + 0.2.
  EXPECT_NEAR(voice.TremoloPhase, 0.12, 1e-12);
  EXPECT_NEAR(voice.TremoloAmount, 0.7, 1e-12);

  // Full depth on a sustain of 0.5: the result never goes below 0, and reaches it.
  voice.TremoloDepth = 1.0;
  voice.TremoloAmount = 1.0;
  voice.Time = 300.0;
  double lowest = 1.0;
  // 200 samples at 0.01 cycles each pass through two full cycles, so the deepest point is met.
  for (int i = 0; i < 200; ++i) lowest = std::min(lowest, adsr.StepVoice(voice, 1.0));
  EXPECT_EQ(lowest, 0.0);
  // Without a tremolo a curve below 0 passes unchanged.
  Synthetic(voice, -0.25);
  voice.Time = 300.0;
  EXPECT_NEAR(adsr.StepVoice(voice, 1.0), -0.25, 1e-12);
}

TEST(ADSRStepVoice, TremoloInTheReleaseFadesInThenOut) {
  YADSR adsr;
  SetUpAt48k(adsr);
  adsr.TremoloInReleaseStage = true;
  Voice voice;
  Synthetic(voice);
  voice.TremoloOn = true;
  voice.TremoloDepth = 0.1;
  voice.TremoloAmount = 0.5;
  voice.FadingIn = true;
  voice.FadeInStep = 0.2;
  voice.FadeOutStep = 0.25;
  // Set directly, so the steps start in the release without a countdown.
  voice.InRelease = true;
  voice.Time = 400.0;
  adsr.StepVoice(voice, 1.0);
  EXPECT_NEAR(voice.TremoloAmount, 0.7, 1e-12);
  adsr.StepVoice(voice, 2.0);
  // 0.7 + 2 × 0.2 would be 1.1; the amount stops at 1 and clears FadingIn, and from the next step
  // on it falls by FadeOutStep.
  EXPECT_EQ(voice.TremoloAmount, 1.0);
  EXPECT_FALSE(voice.FadingIn);
  adsr.StepVoice(voice, 1.0);
  EXPECT_NEAR(voice.TremoloAmount, 0.75, 1e-12);
  adsr.StepVoice(voice, 10.0);
  // 0.75 - 10 × 0.25 is below 0 and is held at 0, so the tremolo does not come back inverted.
  EXPECT_EQ(voice.TremoloAmount, 0.0);
}

TEST(ADSRStepVoice, NotesHeldForHoursReadValidEntries) {
  YADSR adsr;
  SetUpAt48k(adsr);
  const float* table = adsr.GetTremoloShape()->GetTable();
  Voice voice;
  SyntheticTremolo(voice, 100.0 / 48000, 0.2);  // the highest rate
  voice.Time = 300.0;
  // 10^6 samples a step: 2083 cycles; 200 steps pass 4 × 10^5 cycles.
  for (int i = 0; i < 200; ++i) {
    // Saved before the step, because the returned value uses the phase from before the advance.
    const double phase = voice.TremoloPhase;
    const double value = adsr.StepVoice(voice, 1e6);
    ASSERT_GE(voice.TremoloPhase, 0.0);
    ASSERT_LT(voice.TremoloPhase, 1.0);
    ASSERT_NEAR(value, 0.5 - 0.2 * TableAt(table, phase), 1e-6) << i;
  }
}

}  // namespace
