/*
 * Checks a gain stage that scales a plug-in's output until it is as loud as its input. A test sets
 * the public fields, calls Setup, then for a block calls MeasureInput with the dry signal and
 * ApplyGain with the processed one, which is scaled in place. Both sides are reduced to a mean
 * power, and the gain is the square root of input mean over output mean, kept at 1 or below while
 * the hold-off runs. The last test compares both means with a plain reference fed the same noise
 * and filter sections.
 */
#include "dsp/loudness/YLoudnessMatcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dsp/delay/YDelayLine.h"
#include "dsp/filters/FrequencyResponse.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/primitives/YMovingAverage.h"
#include "support/AllocationCounter.h"
#include "support/PublishedLoudnessWeighting.h"

namespace {

constexpr double kRate = 48000.0;

std::vector<float> Sine(double frequency, int count, double amplitude) {
  std::vector<float> x(count);
  for (int i = 0; i < count; ++i) x[i] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequency * i / kRate));
  return x;
}

// Runs blocks of a stereo signal through the matcher: the input is x, the output the plug-in
// made is x × outputFactor; returns the scaled output of the last block (left channel).
std::vector<float> RunBlocks(YLoudnessMatcher& matcher, const std::vector<float>& x, int block, double outputFactor) {
  std::vector<float> left(block);
  std::vector<float> right(block);
  // Only whole blocks run: 48000 samples in blocks of 512 give 93 blocks, and the last 384 samples
  // are left out. A signal shorter than one block returns zeros.
  for (std::size_t at = 0; at + block <= x.size(); at += block) {
    const float* inputs[2] = {x.data() + at, x.data() + at};
    matcher.MeasureInput(inputs, block, 2);
    // Refilled for every block because ApplyGain overwrites what it is given.
    for (int i = 0; i < block; ++i) left[i] = right[i] = static_cast<float>(x[at + i] * outputFactor);
    float* outputs[2] = {left.data(), right.data()};
    matcher.ApplyGain(outputs, block, 2);
  }
  return left;
}

// The hold-off is counted in samples per channel, so 96000 is two seconds at 48 kHz. The gain of 0
// is where the fade of the first block starts.
TEST(LoudnessMatcher, SetupRestartsTheGainAndTheHoldOff) {
  YLoudnessMatcher matcher;
  EXPECT_EQ(matcher.Setup(2, kRate), 96000);
  EXPECT_EQ(matcher.GetHoldOff(), 96000);
  EXPECT_EQ(matcher.GetGain(), 0.0);
}

// The two designed sections follow the K-weighting filters of ITU-R BS.1770 at 48 kHz.
TEST(LoudnessMatcher, TheWeightingIsTheBroadcastKWeighting) {
  YLoudnessMatcher matcher;
  matcher.Setup(1, kRate);
  const YFilterSection shelf = PublishedLoudnessStage(0);
  const YFilterSection highPass = PublishedLoudnessStage(1);
  for (const double f : {20.0, 50.0, 100.0, 500.0, 997.0, 2000.0, 5000.0, 10000.0, 20000.0}) {
    SCOPED_TRACE(f);
    // In a cascade the responses multiply, so the order of the two sections does not matter here.
    // Comparing in decibels makes the tolerance of 0.05 equally strict where the weighting cuts
    // and where it boosts.
    const double ours = std::abs(SectionResponse(matcher.GetSections()[0], f, kRate) *
                                 SectionResponse(matcher.GetSections()[1], f, kRate));
    const double reference = std::abs(SectionResponse(shelf, f, kRate) * SectionResponse(highPass, f, kRate));
    EXPECT_NEAR(20.0 * std::log10(ours), 20.0 * std::log10(reference), 0.05);
  }
}

TEST(LoudnessMatcher, EqualLoudnessFadesInOnceThenPassesThrough) {
  for (const bool weighted : {false, true}) {
    SCOPED_TRACE(weighted);
    YLoudnessMatcher matcher;
    matcher.kWeighting = weighted;
    matcher.Setup(2, kRate);
    const std::vector<float> x = Sine(440.0, 512, 0.3);
    const std::vector<float> first = RunBlocks(matcher, x, 512, 1.0);
    // The first block ramps from silence to unity.
    EXPECT_EQ(first[0], 0.0f);
    // The ramp has the gain i / 512 at sample i, so the last sample gets 511 / 512 ≈ 0.998, while
    // GetGain already reports the target of 1.
    EXPECT_NEAR(first[511] / x[511], 511.0 / 512.0, 1e-3);
    EXPECT_DOUBLE_EQ(matcher.GetGain(), 1.0);
    const std::vector<float> second = RunBlocks(matcher, x, 512, 1.0);
    // Exact equality: at a steady gain of 1 the samples come back bit for bit.
    EXPECT_EQ(second, x);
  }
}

TEST(LoudnessMatcher, ALouderOutputSettlesAtTheRatioOfTheLevels) {
  YLoudnessMatcher matcher;
  matcher.Setup(2, kRate);
  // Doubling the amplitude quadruples the power, and √(1/4) = 0.5. The run covers 47616 samples,
  // less than the hold-off, so it also shows that a reduction does not wait for it.
  const std::vector<float> x = Sine(1000.0, 48000, 0.2);
  RunBlocks(matcher, x, 512, 2.0);  // 6 dB louder
  EXPECT_NEAR(matcher.GetGain(), 0.5, 0.01);
}

TEST(LoudnessMatcher, AQuieterOutputIsRaisedOnlyAfterTheHoldOff) {
  YLoudnessMatcher matcher;
  matcher.Setup(2, kRate);
  const std::vector<float> x = Sine(1000.0, 48000, 0.2);
  for (int second = 0; second < 2; ++second) {
    // Blocks of 480 divide 48000 evenly, so two passes use up exactly the 96000 samples of the
    // hold-off. Blocks of 512 would drop a remainder in each pass and leave 768.
    RunBlocks(matcher, x, 480, 0.5);  // 6 dB quieter
    EXPECT_LE(matcher.GetGain(), 1.0) << second;
  }
  EXPECT_EQ(matcher.GetHoldOff(), 0);
  RunBlocks(matcher, x, 480, 0.5);
  EXPECT_NEAR(matcher.GetGain(), 2.0, 0.02);
}

// Silence at the input against a tone at the output asks for a gain of 0, which is held at the
// lower limit of 0.01, or -40 dB. The 200 blocks make 102400 samples, enough to pass the hold-off.
TEST(LoudnessMatcher, TheGainStaysWithinItsLimits) {
  YLoudnessMatcher matcher;
  matcher.Setup(1, kRate);
  const std::vector<float> tone = Sine(1000.0, 512, 0.5);
  std::vector<float> out(512);
  const std::vector<float> silence(512, 0.0f);
  for (int block = 0; block < 200; ++block) {
    const float* inputs[1] = {silence.data()};
    matcher.MeasureInput(inputs, 512, 1);
    // A new copy of the tone for each block; otherwise the output already scaled by the last call
    // would be measured and shrink further.
    out = tone;
    float* outputs[1] = {out.data()};
    matcher.ApplyGain(outputs, 512, 1);
  }
  EXPECT_DOUBLE_EQ(matcher.GetGain(), 0.01);
}

// The input is measured through a delay of the plug-in's latency: a tone that starts at once
// reaches the input mean only after it.
TEST(LoudnessMatcher, TheInputIsDelayedByTheLatency) {
  YLoudnessMatcher matcher;
  // Without the weighting a constant 0.5 has the power 0.25 at every sample; the high-pass section
  // would take a constant away.
  matcher.kWeighting = false;
  matcher.delay = 4800;
  matcher.Setup(1, kRate);
  const std::vector<float> tone(512, 0.5f);
  const float* inputs[1] = {tone.data()};
  for (int block = 0; block < 9; ++block) matcher.MeasureInput(inputs, 512, 1);  // 4608 samples
  EXPECT_EQ(matcher.GetInputMean(), 0.0);
  matcher.MeasureInput(inputs, 512, 1);
  // The tenth block brings the count to 5120, so 320 samples have left the delay. The mean divides
  // by the full window of 19200 samples even while it fills: 0.25 × 320 / 19200 ≈ 0.00417.
  EXPECT_NEAR(matcher.GetInputMean(), 0.25 * (5120 - 4800) / (0.4 * kRate), 1e-6);
}

TEST(LoudnessMatcher, BadCallsKeepTheGain) {
  YLoudnessMatcher matcher;
  matcher.Setup(2, kRate);
  const std::vector<float> x = Sine(1000.0, 4800, 0.2);
  RunBlocks(matcher, x, 480, 2.0);
  const double gain = matcher.GetGain();
  std::vector<float> block(480, 0.5f);
  float* outputs[2] = {block.data(), nullptr};
  const float* inputs[2] = {block.data(), block.data()};
  matcher.ApplyGain(outputs, 480, 0);
  matcher.ApplyGain(outputs, 0, 2);
  matcher.ApplyGain(outputs, -5, 2);
  matcher.ApplyGain(nullptr, 480, 2);
  matcher.ApplyGain(outputs, 480, 2);  // a missing channel
  matcher.MeasureInput(inputs, 480, 0);
  matcher.MeasureInput(nullptr, 480, 1);
  EXPECT_EQ(matcher.GetGain(), gain);
  // The left channel was valid in the call with the missing right one, yet it stays unscaled: such
  // a call is refused as a whole, not channel by channel.
  EXPECT_EQ(block, std::vector<float>(480, 0.5f));
}

TEST(LoudnessMatcher, NaNInTheSignalLeavesTheGainFinite) {
  YLoudnessMatcher matcher;
  matcher.Setup(2, kRate);
  std::vector<float> x = Sine(1000.0, 48000, 0.2);
  // RunBlocks builds the output from x, so the bad samples reach both measurements. A NaN added to
  // a running sum would stay there for good, since NaN minus NaN is NaN again.
  for (int i = 20000; i < 20100; ++i) x[i] = std::numeric_limits<float>::quiet_NaN();
  x[30000] = std::numeric_limits<float>::infinity();
  RunBlocks(matcher, x, 512, 2.0);
  EXPECT_TRUE(std::isfinite(matcher.GetGain()));
  EXPECT_TRUE(std::isfinite(matcher.GetInputMean()));
  EXPECT_TRUE(std::isfinite(matcher.GetOutputMean()));
}

TEST(LoudnessMatcher, AFixedInputMeanStandsInForMissingInputs) {
  YLoudnessMatcher matcher;
  matcher.Setup(1, kRate);
  // ApplyGain can then run with no MeasureInput before it. Against 0.05 an output power of 0.1² =
  // 0.01 would ask for a gain of √5 ≈ 2.24, so the 1 read below comes from the hold-off and not
  // from the levels.
  matcher.SetInputMean(0.05);
  EXPECT_EQ(matcher.GetInputMean(), 0.05);
  std::vector<float> out(512, 0.1f);
  float* outputs[1] = {out.data()};
  matcher.ApplyGain(outputs, 512, 1);
  EXPECT_DOUBLE_EQ(matcher.GetGain(), 1.0);  // held at 1 during the hold-off
}

TEST(LoudnessMatcher, BlocksOfAnyLengthAllocateNothing) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs the sanitizer allocator";
  YLoudnessMatcher matcher;
  matcher.delay = 300;
  matcher.Setup(2, kRate);
  const std::vector<float> x = Sine(1000.0, 4096, 0.2);
  std::vector<float> left(4096);
  std::vector<float> right(4096);
  // Counting starts after Setup and the test's own buffers have taken their memory.
  AllocationCounter counter;
  for (const int count : {512, 1024, 1025, 4096}) {
    const float* inputs[2] = {x.data(), x.data()};
    matcher.MeasureInput(inputs, count, 2);
    float* outputs[2] = {left.data(), right.data()};
    matcher.ApplyGain(outputs, count, 2);
  }
  // Changing the weighting after Setup must not allocate either.
  matcher.kWeighting = false;
  float* outputs[2] = {left.data(), right.data()};
  matcher.ApplyGain(outputs, 4096, 2);
  EXPECT_EQ(counter.GetCount(), 0);
}

// A block measured whole and in pieces gives the same means.
TEST(LoudnessMatcher, LongBlocksMeasureLikeTheirPieces) {
  YLoudnessMatcher whole;
  YLoudnessMatcher pieces;
  whole.Setup(1, kRate);
  pieces.Setup(1, kRate);
  // The matcher cuts 3000 samples at multiples of 1024 and the test at multiples of 1000, so
  // filter state and sum must carry over wherever a piece ends.
  const std::vector<float> x = Sine(300.0, 3000, 0.4);
  const float* all[1] = {x.data()};
  whole.MeasureInput(all, 3000, 1);
  for (int at = 0; at < 3000; at += 1000) {
    const float* part[1] = {x.data() + at};
    pieces.MeasureInput(part, 1000, 1);
  }
  EXPECT_NEAR(whole.GetInputMean(), pieces.GetInputMean(), 1e-9 * whole.GetInputMean());
}


// The matcher measured pass by pass: each channel delayed, then through the cascade kernel, the
// float squares summed channel after channel and scaled, a power that is not finite as silence.
class PassByPassMeasure {
 public:
  // The sections are copied from the matcher under test, so a difference in the means comes from
  // the measuring and not from the filter design. The averaging length is in samples: 0.05 × 48000
  // = 2400.
  PassByPassMeasure(const YFilterSection* designed, int channels, int delay, double length) : states(channels * 2) {
    sections[0] = designed[0];
    sections[1] = designed[1];
    if (delay > 0) {
      lines = std::vector<YDelayLine>(channels);
      for (YDelayLine& line : lines) line.SetLength(delay);
    }
    average.SetLength(length);
  }
  void Measure(const std::vector<std::vector<float>>& block, bool weighted) {
    const int count = static_cast<int>(block[0].size());
    std::vector<float> power(count, 0.0f);
    std::vector<float> x(count);
    for (std::size_t c = 0; c < block.size(); ++c) {
      // Works on a copy because the delay and the filter run in place and the caller hands the
      // same block to the matcher afterwards.
      x = block[c];
      if (!lines.empty()) lines[c].ProcessInPlace(x.data(), count);
      if (weighted) {
        // Channel c owns the states 2c and 2c + 1, one for each section, and they persist from
        // block to block.
        SimdKernelTable::Get<KernelSlot::FilterCascadeKernel>()(sections, &states[2 * c], 2, x.data(), x.data(), count,
                                                                true);
      }
      for (int i = 0; i < count; ++i) power[i] = c == 0 ? x[i] * x[i] : power[i] + x[i] * x[i];
    }
    for (float& p : power) {
      // The check comes after the channels are summed, so a NaN in one channel drops that sample
      // for all of them.
      p *= 1.0f / static_cast<float>(block.size());
      if (!std::isfinite(p)) p = 0.0f;
    }
    average.Push(power.data(), count);
  }
  // Rounding in the sum could leave it slightly below zero, and a mean power must not be negative.
  double Mean() const { return std::max(average.GetSum() / average.GetLength(), 0.0); }

 private:
  YFilterSection sections[2];
  std::vector<YFilterSectionState> states;
  // Stays empty without a delay, which Measure takes as the sign to skip that step.
  std::vector<YDelayLine> lines;
  YMovingAverage average;
};

// Seeded noise in blocks that cross the matcher's 1024-sample pieces, with a NaN in one block:
// both means follow the pass-by-pass form to float rounding, for odd and even channel counts.
TEST(LoudnessMatcher, MeasuresLikeThePassByPassForm) {
  struct Case {
    int channels;
    int delay;
    bool weighted;
  };
  const Case cases[] = {{1, 0, true}, {2, 0, true}, {2, 37, true}, {3, 0, true}, {5, 300, true}, {3, 0, false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.channels << " channels, delay " << test.delay
                                    << (test.weighted ? ", weighted" : ", flat"));
    YLoudnessMatcher matcher;
    matcher.delay = test.delay;
    matcher.kWeighting = test.weighted;
    // The window of 2400 samples is shorter than the first block of 2500, so old samples already
    // leave the average inside that block.
    matcher.averagingTime = 0.05;
    matcher.Setup(test.channels, kRate);
    PassByPassMeasure input(matcher.GetSections(), test.channels, test.delay, 0.05 * kRate);
    PassByPassMeasure output(matcher.GetSections(), test.channels, 0, 0.05 * kRate);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    // 2500 splits into 1024, 1024 and 452, and 1500 into 1024 and 476; 7 and 3 cover very short
    // blocks in between.
    for (const int count : {2500, 7, 1024, 1500, 3}) {
      std::vector<std::vector<float>> in(test.channels, std::vector<float>(count));
      std::vector<std::vector<float>> out(test.channels, std::vector<float>(count));
      for (int c = 0; c < test.channels; ++c) {
        for (int i = 0; i < count; ++i) {
          in[c][i] = noise(random);
          out[c][i] = 0.5f * in[c][i] + 0.1f * noise(random);
        }
      }
      // Sample 1100 lies in the second piece of this block. The output was derived before this
      // line, so it stays finite.
      if (count == 1500) in[test.channels - 1][1100] = std::numeric_limits<float>::quiet_NaN();
      std::vector<const float*> inputs;
      std::vector<float*> outputs;
      for (int c = 0; c < test.channels; ++c) {
        inputs.push_back(in[c].data());
        outputs.push_back(out[c].data());
      }
      // The reference has to measure first, because ApplyGain scales the output buffers in place.
      input.Measure(in, test.weighted);
      output.Measure(out, test.weighted);
      matcher.MeasureInput(inputs.data(), count, test.channels);
      matcher.ApplyGain(outputs.data(), count, test.channels);
      SCOPED_TRACE(count);
      EXPECT_NEAR(matcher.GetInputMean(), input.Mean(), 1e-5 * input.Mean());
      EXPECT_NEAR(matcher.GetOutputMean(), output.Mean(), 1e-5 * output.Mean());
    }
  }
}

}  // namespace
