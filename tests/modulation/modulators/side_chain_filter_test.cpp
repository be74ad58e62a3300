/*
 * Checks the side-chain filter from two sides: the sections it designs, and the samples it gives
 * out. Settings are plain fields that SetSampleRate turns into filter sections, so the tests set
 * the fields first and the rate after them. The running state lives in a YSideChainChannel, which
 * ResetChannel prepares before ProcessChannel carries it from block to block. MeasuredGain sends a
 * sine through that path, and CascadeGain computes what the sections should do to it, so design
 * and processing are held against each other.
 */
#include "modulation/modulators/YSideChainFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "FakeBandModel.h"
#include "dsp/filters/FrequencyResponse.h"

namespace {

// The RMS of the second half of a steady sine at frequency through the filter, over the input's.
double MeasuredGain(YSideChainFilter& filter, double frequency, double rate) {
  // One second of signal. The first half gives the filter time to settle; the second holds whole
  // periods of the tones used here, such as 50 periods of 100 Hz in 22050 samples.
  const int n = static_cast<int>(rate);
  std::vector<float> signal(n);
  for (int i = 0; i < n; ++i) signal[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * frequency * i / rate));
  YSideChainChannel channel;
  filter.ResetChannel(channel);
  std::vector<float> out(n);
  filter.ProcessChannel(channel, signal.data(), out.data(), n, true);
  double in = 0.0, through = 0.0;
  for (int i = n / 2; i < n; ++i) {
    in += double{signal[i]} * signal[i];
    through += double{out[i]} * out[i];
  }
  // Both sums run over the same samples, so the sample count cancels out and the root of their
  // ratio is already the ratio of the RMS values.
  return std::sqrt(through / in);
}

double CascadeGain(const YFilterSection* sections, int count, double frequency, double rate) {
  // Sections in series multiply their complex responses. Starting from 1 makes an empty cascade a
  // gain of one.
  std::complex<double> h = 1.0;
  for (int i = 0; i < count; ++i) h *= SectionResponse(sections[i], frequency, rate);
  return std::abs(h);
}

TEST(SideChainFilter, WeightingAndLoudnessFollowTheDesignedSections) {
  for (double rate : {44100.0, 8000.0}) {
    for (bool loudness : {false, true}) {
      YSideChainFilter filter;
      filter.Initialize(nullptr);
      // Exactly one of the two prefilters is on, so the measured gain belongs to a single cascade.
      filter.DynamicsPsychoAcousticPrefiltering = !loudness;
      filter.DynamicsPsychoAcousticPrefilteringITU1770 = loudness;
      filter.SetSampleRate(rate);
      const YFilterSection* sections = loudness ? filter.Loudness : filter.Weighting;
      // The loudness cascade has two sections and the weighting has four; the count has to match
      // the array chosen above.
      const int count = loudness ? 2 : 4;
      for (double frequency : {100.0, 1000.0, 3000.0, 6000.0, 15000.0}) {
        // Tones near or above half the rate are left out. At 8000 Hz the limit is 3600, so 100,
        // 1000 and 3000 are measured; at 44100 Hz it is 19845 and all five are.
        if (frequency >= 0.45 * rate) continue;
        const double expected = CascadeGain(sections, count, frequency, rate);
        // The tolerance is one percent of the expected gain, so strongly damped tones are held as
        // tightly as loud ones.
        EXPECT_NEAR(MeasuredGain(filter, frequency, rate), expected, 0.01 * expected)
            << rate << (loudness ? " loudness " : " weighting ") << frequency;
      }
    }
  }
}

TEST(SideChainFilter, SectionsAreDesignedFromTheirTables) {
  YSideChainFilter filter;
  filter.Initialize(nullptr);
  filter.SetSampleRate(44100.0);
  const double frequencies[4] = {94.0, 22.27, 1371.3, 6396.5};
  const std::int32_t types[4] = {YFilterSection::HighPass, YFilterSection::LowShelf, YFilterSection::Peak,
                                 YFilterSection::HighShelf};
  for (int i = 0; i < 4; ++i) {
    // The designed frequency may differ from the table by up to one percent, while the all-pass
    // frequencies below must match exactly.
    EXPECT_NEAR(filter.Weighting[i].frequency, frequencies[i], 0.01 * frequencies[i]) << i;
    EXPECT_EQ(filter.Weighting[i].type, types[i]) << i;
  }
  // The loudness high-pass passes its band 0.0432 dB above unity.
  EXPECT_NEAR(20.0 * std::log10(std::abs(SectionResponse(filter.Loudness[1], 10000.0, 44100.0))), 0.0432, 1e-3);
  // The all-pass pair keeps every magnitude.
  for (double f : {50.0, 1000.0, 12000.0}) {
    EXPECT_NEAR(CascadeGain(filter.AllPassA, 4, f, 44100.0), 1.0, 1e-9);
    EXPECT_NEAR(CascadeGain(filter.AllPassB, 4, f, 44100.0), 1.0, 1e-9);
  }
  EXPECT_EQ(filter.AllPassA[0].frequency, 11629.519168);
  EXPECT_EQ(filter.AllPassB[3].frequency, 222.787805);
  // At 8 kHz the 6396.5 Hz shelf is above half the rate and passes through; the others are designed.
  filter.SetSampleRate(8000.0);
  EXPECT_EQ(filter.Weighting[3].b0, 1.0);
  EXPECT_EQ(filter.Weighting[3].c1, 0.0);
  EXPECT_EQ(filter.Weighting[3].b2, 0.0);
  // The peak at 1371.3 Hz lies below the new half rate of 4000 Hz, so it was designed again for
  // 8000.
  EXPECT_EQ(filter.Weighting[2].sampleRate, 8000.0);
  // The first all-pass, at about 11629.5 Hz, lies above 4000 Hz too, but unlike the shelf it keeps
  // the section designed for 44100.
  EXPECT_EQ(filter.AllPassA[0].sampleRate, 44100.0);
}

TEST(SideChainFilter, PassFiltersSwitchByTheirFrequencies) {
  struct Row {
    bool enabled;
    double minF;
    double maxF;
    double rate;
    bool lowPass;
    bool highPass;
  };
  // A cut-off about at the end of the range leaves its filter off: 19999.5 and 20.5 do, 19998 and
  // 21.5 do not. So does one above half the rate, such as 25000 at 44100 or 5000 at 8000, and so
  // do a negative value and a NaN. Without EnabledSideChain both stay off whatever the frequencies
  // are.
  const Row rows[] = {
      {true, 20.0, 20000.5, 44100.0, false, false}, {true, 20.0, 19998.0, 44100.0, true, false},
      {true, 25000.0, 20000.0, 44100.0, false, false}, {false, 100.0, 1000.0, 44100.0, false, false},
      {true, 100.0, 1000.0, 44100.0, true, true},   {true, 21.5, 20000.0, 44100.0, false, true},
      {true, 20.5, 19999.5, 44100.0, false, false}, {true, 100.0, 5000.0, 8000.0, false, true},
      {true, -50.0, std::nan(""), 44100.0, false, false},
  };
  for (const Row& row : rows) {
    YSideChainFilter filter;
    filter.Initialize(nullptr);
    filter.EnabledSideChain = row.enabled;
    filter.SideChainMinF = row.minF;
    filter.SideChainMaxF = row.maxF;
    // The rate comes last because this call designs the filters and decides both switches from the
    // fields set before it.
    filter.SetSampleRate(row.rate);
    EXPECT_EQ(filter.LowPassOn, row.lowPass) << row.minF << " " << row.maxF << " at " << row.rate;
    EXPECT_EQ(filter.HighPassOn, row.highPass) << row.minF << " " << row.maxF << " at " << row.rate;
  }
  YSideChainFilter filter;
  filter.Initialize(nullptr);
  filter.EnabledSideChain = true;
  filter.SideChainMaxF = 1000.0;
  filter.SideChainResonance = 2.0;
  filter.SetSampleRate(44100.0);
  EXPECT_EQ(filter.LowPass.type, YFilterSection::LowPass);
  EXPECT_EQ(filter.LowPass.q, 2.0);
  const double expected = std::abs(SectionResponse(filter.LowPass, 3000.0, 44100.0));
  EXPECT_NEAR(MeasuredGain(filter, 3000.0, 44100.0), expected, 0.01 * expected);
  // A rate below 1 is only stored.
  filter.SideChainMaxF = 500.0;
  filter.SetSampleRate(0.5);
  EXPECT_EQ(filter.SampleRate, 0.5);
  // The section still has the 1000 Hz of the earlier call and not the new 500, so nothing was
  // designed for the rate of 0.5.
  EXPECT_EQ(filter.LowPass.frequency, 1000.0);
}

TEST(SideChainFilter, GainAndActivity) {
  YSideChainFilter filter;
  filter.Initialize(nullptr);
  filter.SetSampleRate(48000.0);
  EXPECT_TRUE(filter.IsActive());
  YSideChainChannel channel;
  filter.ResetChannel(channel);
  const std::vector<float> input{0.5f, -0.25f, 1.0f};
  // The output starts at a value that the input does not contain, so a sample left unwritten would
  // fail the comparison.
  std::vector<float> out(3, 9.0f);
  filter.ProcessChannel(channel, input.data(), out.data(), 3, true);
  EXPECT_EQ(out, input);
  filter.SideChainGain = 0.5;
  // The new gain works without another SetSampleRate, as it is read while processing. Halving
  // these inputs is exact in float, which allows the comparison for equality.
  filter.ProcessChannel(channel, input.data(), out.data(), 3, true);
  EXPECT_EQ(out, (std::vector<float>{0.25f, -0.125f, 0.5f}));
  filter.SideChainGain = 0.0;
  // A gain of zero makes the filter inactive, but the three-phase stage alone is enough to make it
  // active again.
  EXPECT_FALSE(filter.IsActive());
  filter.ThreePhaseFiltering = true;
  EXPECT_TRUE(filter.IsActive());
}

TEST(SideChainFilter, ThreePhaseGivesNoNegativeSample) {
  YSideChainFilter filter;
  filter.Initialize(nullptr);
  filter.ThreePhaseFiltering = true;
  filter.SetSampleRate(44100.0);
  std::vector<float> signal(5000);
  std::mt19937 random(3);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  for (float& v : signal) v = noise(random);
  YSideChainChannel channel;
  filter.ResetChannel(channel);
  std::vector<float> out(signal.size());
  filter.ProcessChannel(channel, signal.data(), out.data(), 5000, true);
  for (float v : out) ASSERT_GE(v, 0.0f);
  // Not allowed, the stage is skipped.
  filter.ResetChannel(channel);
  // The last argument overrides ThreePhaseFiltering, which is still on. With no other stage
  // enabled the input must come out bit for bit.
  filter.ProcessChannel(channel, signal.data(), out.data(), 5000, false);
  EXPECT_EQ(out, signal);
}

TEST(SideChainFilter, BlocksSplitAnywhereGiveTheSameOutputWithEveryStage) {
  FakeBandModel model;
  model.gains = {6.0, -4.0, 3.0, 0.0, 2.0, -1.0};
  // Both filters get the same settings apart from the maximum block length, so a difference in
  // output can only come from how the signal is cut.
  auto configure = [&model](YSideChainFilter& filter, std::int32_t maximumBlock) {
    filter.Initialize(&model);
    filter.EnabledSideChain = true;
    filter.SideChainMinF = 60.0;
    filter.SideChainMaxF = 9000.0;
    filter.SideChainGain = 1.5;
    filter.DynamicsPsychoAcousticPrefiltering = true;
    filter.DynamicsPsychoAcousticPrefilteringITU1770 = true;
    filter.ThreePhaseFiltering = true;
    filter.SideChainEqEnabled = true;
    filter.SetMaximumBlockLength(maximumBlock);
    filter.SetSampleRate(48000.0);
  };
  std::vector<float> signal(8192);
  std::mt19937 random(9);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  for (float& v : signal) v = noise(random);
  YSideChainFilter whole;
  configure(whole, 8192);
  YSideChainChannel channel;
  whole.ResetChannel(channel);
  std::vector<float> once(signal.size());
  whole.ProcessChannel(channel, signal.data(), once.data(), 8192, true);
  // The latest call the model saw is the one for the curve, which shows that the equalizer took
  // part in the run.
  EXPECT_EQ(model.calls.back(), "curve");
  // Pieces longer than the scratch run in parts of it; in place.
  YSideChainFilter split;
  configure(split, 300);
  YSideChainChannel splitChannel;
  split.ResetChannel(splitChannel);
  std::vector<float> pieces = signal;
  std::mt19937 lengths(11);
  for (std::size_t done = 0; done < pieces.size();) {
    // Lengths run from 1 to 700, so many exceed the 300 set as the maximum; the last piece is cut
    // to what remains.
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(1 + lengths() % 700, pieces.size() - done));
    // The channel is not reset between pieces, since its state is what joins them. Input and
    // output are the same memory here, while the whole run used two buffers.
    split.ProcessChannel(splitChannel, pieces.data() + done, pieces.data() + done, n, true);
    done += static_cast<std::size_t>(n);
  }
  // Within a few float steps: the cascade kernels run four-sample steps inside long pieces, whose
  // double sums round differently where the pieces cut them, and each stage rounds to float.
  for (std::size_t i = 0; i < once.size(); ++i) {
    // The limit is absolute up to a magnitude of 1 and relative above it: for a sample of 2.0 it
    // is 8e-7.
    ASSERT_NEAR(pieces[i], once[i], 4e-7 * std::max(1.0f, std::fabs(once[i]))) << i;
  }
}

}  // namespace
