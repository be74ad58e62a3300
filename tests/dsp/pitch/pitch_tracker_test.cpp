/*
 * Checks a tracker that collects incoming samples into overlapping blocks and hands them to its
 * public detector field, where the pitch is read. Process takes pieces of different lengths, and a
 * frame comes due when a hop of new samples has arrived. The block size is picked by SetSampleRate
 * or set directly through Configure, which ends with Setup. Detector settings such as averaging
 * time and stabilization are written before that.
 */
#include "dsp/pitch/YPitchTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/pitch/PitchSignals.h"
#include "support/AllocationCounter.h"

namespace {

TEST(PitchTracker, StartsInactiveWithHalfOverlap) {
  YPitchTracker tracker;
  EXPECT_EQ(tracker.GetBlockSize(), 0);
  EXPECT_DOUBLE_EQ(tracker.GetOverlapFraction(), 0.5);
  EXPECT_EQ(tracker.detector.pitch, -1.0);
  const std::vector<float> tone = Tones({{440.0, 0.5}}, 8192, 48000.0);
  // With a block size of 0 there is no block to fill, so the samples have no effect.
  tracker.Process(tone.data(), 8192);
  EXPECT_EQ(tracker.detector.pitch, -1.0);
}

TEST(PitchTracker, TheTunerSizesItsBlockByRateAndAccuracy) {
  struct Case {
    double rate;
    bool highAccuracy;
    int blockSize;
  };
  // The block is a power of two that grows with the rate: 4096 at 48000 and 8192 at 96000 both
  // give bins of 11.7 Hz. With the flag false the block is four times as long.
  const Case cases[] = {{48000, true, 4096},  {48000, false, 16384}, {44100, true, 4096}, {44100, false, 16384},
                        {96000, true, 8192},  {96000, false, 32768}, {33000, true, 2048}, {36000, true, 2048}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << (c.highAccuracy ? " high" : " low"));
    YPitchTracker tracker;
    const bool flag = c.highAccuracy;
    // The tracker gets the flag's address, and SetSampleRate sizes the block by it, so the source
    // is set first.
    tracker.SetHighAccuracySource(&flag);
    tracker.SetSampleRate(c.rate);
    EXPECT_EQ(tracker.GetBlockSize(), c.blockSize);
    EXPECT_EQ(tracker.detector.windowLength, c.blockSize);
    EXPECT_DOUBLE_EQ(tracker.detector.sampleRate, c.rate);
  }
  YPitchTracker tracker;
  tracker.SetSampleRate(48000);
  EXPECT_EQ(tracker.GetBlockSize(), 4096);  // no flag reads as high accuracy
  // A refused rate leaves block size and detector as they were; 0.5 shows that being positive is
  // not enough.
  for (const double bad : {0.5, -48000.0, std::numeric_limits<double>::quiet_NaN()}) {
    tracker.SetSampleRate(bad);
    EXPECT_EQ(tracker.GetBlockSize(), 4096);
    EXPECT_DOUBLE_EQ(tracker.detector.sampleRate, 48000.0);
  }
}

TEST(PitchTracker, OnlyAChangedOverlapRunsTheSetup) {
  YPitchTracker tracker;
  tracker.SetSampleRate(48000);
  const std::vector<float> tone = Tones({{440.0, 0.5}}, 1000, 48000.0);
  tracker.Process(tone.data(), 1000);
  // A difference of 1e-12 counts as no change, so the 1000 collected samples survive. A real
  // change empties the block, and 0.75 × 4096 = 3072 samples then overlap.
  tracker.SetOverlap(0.5 + 1e-12);
  EXPECT_EQ(tracker.GetFillPosition(), 1000);
  tracker.SetOverlap(0.75);
  EXPECT_EQ(tracker.GetFillPosition(), 0);
  EXPECT_EQ(tracker.detector.overlapSamples, 3072);
}

struct ToneCase {
  double frequency;
  int mode;
};

class PitchTrackerTones : public testing::TestWithParam<ToneCase> {};

// The phase advance between frames measures a tone between bin centres within a tenth of a bin.
// (The spectral search weighs bins by their harmonics, so it needs them for low fundamentals: a
// pure low tone goes through the time-domain estimate of mode 0.)
TEST_P(PitchTrackerTones, APureToneIsReportedAtItsFrequency) {
  const ToneCase c = GetParam();
  YPitchTracker tracker;
  tracker.detector.mode = c.mode;
  Configure(tracker, 48000.0, 4096, 0.5);
  const std::vector<float> tone = Tones({{c.frequency, 0.5}}, 72000, 48000.0);
  tracker.Process(tone.data(), 72000);
  // The bins are 11.72 Hz wide, so the tolerance is 1.17 Hz. 440 Hz falls at bin 37.5, where the
  // nearest bin centre alone would be off by more than 5 Hz.
  EXPECT_NEAR(tracker.detector.pitch, c.frequency, 0.1 * 48000.0 / 4096);
}

INSTANTIATE_TEST_SUITE_P(TonesAndModes, PitchTrackerTones,
                         testing::Values(ToneCase{110.0, 0}, ToneCase{261.63, 0}, ToneCase{440.0, 0},
                                         ToneCase{880.0, 0}, ToneCase{440.0, 1},
                                         ToneCase{880.0, 1}, ToneCase{440.0, 2}),
                         [](const testing::TestParamInfo<ToneCase>& info) {
                           // Test names must be unique and may not hold a decimal point: 261.63 is
                           // cut to Hz261Mode0, and the mode tells the three 440 Hz cases apart.
                           return "Hz" + std::to_string(static_cast<int>(info.param.frequency)) + "Mode" +
                                  std::to_string(info.param.mode);
                         });

TEST(PitchTracker, AStrongOctaveAboveTheFundamentalIsNotReported) {
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    YPitchTracker tracker;
    tracker.detector.mode = mode;
    Configure(tracker, 48000.0, 4096, 0.5);
    // The octave at 400 Hz is more than three times as strong as the fundamental, so taking the
    // largest peak would report 400.
    const std::vector<float> signal = Tones({{200.0, 0.3}, {400.0, 1.0}, {600.0, 0.3}}, 48000, 48000.0);
    tracker.Process(signal.data(), 48000);
    EXPECT_NEAR(tracker.detector.pitch, 200.0, 1.2);
  }
}

// With stabilization 0.5 and a hop of 512 samples at 48000 Hz, every report moves the pitch by at
// most (20 × 0.5⁴ + 0.01) × 512 / 48000 decades.
TEST(PitchTracker, TheGlideLimitBoundsEveryStep) {
  YPitchTracker tracker;
  tracker.detector.mode = 1;
  tracker.detector.stabilization = 0.5;
  Configure(tracker, 48000.0, 1024, 0.5);
  // 1.26 × 512 / 48000 = 0.01344 decades, a factor of about 1.031 per report.
  const double step = (20 * 0.0625 + 0.01) * 512 / 48000;
  ASSERT_DOUBLE_EQ(tracker.detector.stabilizationStep, step);
  // The first frame has no phase history; the glide limit then takes a while to correct it.
  const std::vector<float> low = Tones({{300.0, 0.5}, {600.0, 0.3}, {900.0, 0.2}}, 48000, 48000.0);
  tracker.Process(low.data(), 48000);
  ASSERT_NEAR(tracker.detector.pitch, 300.0, 5.0);
  const std::vector<float> high = Tones({{900.0, 0.5}, {1800.0, 0.3}, {2700.0, 0.2}}, 48000, 48000.0);
  double previous = tracker.detector.pitch;
  int reports = 0;
  // One hop per call, so at most one report falls between two readings. Larger pieces would add
  // several steps together and break the comparison.
  for (int at = 0; at + 512 <= 48000; at += 512) {
    tracker.Process(high.data() + at, 512);
    const double pitch = tracker.detector.pitch;
    EXPECT_LE(std::fabs(std::log10(pitch) - std::log10(previous)), step + 1e-12) << at;
    reports += pitch != previous;
    previous = pitch;
  }
  // From 300 to 900 Hz is log10(3) ≈ 0.477 decades, about 36 steps of 0.01344; a jump would show
  // as far fewer changes.
  EXPECT_GT(reports, 30);
  EXPECT_NEAR(tracker.detector.pitch, 900.0, 5.0);
}

TEST(PitchTracker, TheTimeDomainEstimateServesOnlyLowPitchesBelowTheLimit) {
  YPitchTracker tracker;
  Configure(tracker, 48000.0, 4096, 0.5);
  // The spectral search relies on harmonics to find a low fundamental.
  const std::vector<float> low = Tones({{150.0, 0.5}, {300.0, 0.3}, {450.0, 0.2}}, 20000, 48000.0);
  tracker.Process(low.data(), 20000);
  EXPECT_TRUE(tracker.detector.timeDomainValid);
  const std::vector<float> high = Tones({{900.0, 0.5}}, 20000, 48000.0);
  tracker.Process(high.data(), 20000);
  EXPECT_FALSE(tracker.detector.timeDomainValid);
  // Takes effect with no new Setup: the time-domain estimate is now left out, and 150 Hz has to be
  // found from the spectrum and its harmonics.
  tracker.detector.maxFrequency = 5001.0;
  tracker.Process(low.data(), 20000);
  EXPECT_FALSE(tracker.detector.timeDomainValid);
  EXPECT_NEAR(tracker.detector.pitch, 150.0, 1.2);
}

// Frames that hold a NaN or an infinity are skipped whole; the tracking goes on after them.
TEST(PitchTracker, ABurstOfNaNLeavesThePitchAndTheCandidate) {
  YPitchTracker tracker;
  tracker.detector.averagingTime = 0.1;
  Configure(tracker, 48000.0, 4096, 0.5);
  std::vector<float> signal = Tones({{440.0, 0.5}}, 96000, 48000.0);
  tracker.Process(signal.data(), 48000);
  const double pitch = tracker.detector.pitch;
  ASSERT_NEAR(pitch, 440.0, 1.2);
  const double candidate = tracker.detector.candidateFrequency;
  for (int i = 48000; i < 48000 + 300; ++i) signal[i] = std::numeric_limits<float>::quiet_NaN();
  signal[48400] = std::numeric_limits<float>::infinity();
  // Every frame that holds one of these samples ends by 48400 + 4096.
  const int burstEnd = 52496;
  // With a hop of 2048 the frames due in this stretch end at 49152 and 51200, and both hold bad
  // samples, so pitch and candidate must be exactly unchanged. The next frame starts at 49152,
  // past the last bad sample.
  tracker.Process(signal.data() + 48000, burstEnd - 48000);
  EXPECT_EQ(tracker.detector.pitch, pitch);
  EXPECT_EQ(tracker.detector.candidateFrequency, candidate);
  tracker.Process(signal.data() + burstEnd, 96000 - burstEnd);
  EXPECT_NEAR(tracker.detector.pitch, 440.0, 1.2);
}

TEST(PitchTracker, FramesAllocateNothingAfterSetup) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator";
  YPitchTracker tracker;
  tracker.detector.harmonicCount = 4;
  tracker.SetSampleRate(48000.0);
  const std::vector<float> signal = Tones({{110.0, 0.4}, {220.0, 0.2}, {330.0, 0.1}}, 48000, 48000.0);
  AllocationCounter counter;
  tracker.Process(signal.data(), 48000);
  // The mode changes without a new setup, so the other search must find its memory already there.
  tracker.detector.mode = 1;
  tracker.Process(signal.data(), 48000);
  EXPECT_EQ(counter.GetCount(), 0);
  // Shows that the counted frames were really analysed and not skipped.
  EXPECT_NEAR(tracker.detector.pitch, 110.0, 1.2);
}

}  // namespace
