/*
 * Drives a band set directly, without the plugin around it, and compares its audio with
 * independent references: a double-precision direct form, SoX, or the same set run with other
 * block lengths. A one-band helper reserves, sets the format and designs the filters in that
 * order, then feeds input in calls of chosen lengths. Tests that alter a band or a listening
 * setting afterwards have to design again before they process. Filter and detector state carries
 * over from call to call, so comparisons from a clean start build a new helper for each run.
 */
#include "product/pellary/PellaryPluginBandSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/SoxTest.h"

namespace module_processing_test {

namespace {

constexpr double Rate = 48000.0;

// The generator is seeded on each call, so equal arguments give equal samples and two modules can
// be fed the same noise.
std::vector<float> Noise(int length, double peak, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(-peak, peak);
  std::vector<float> samples(length);
  for (float& x : samples) x = static_cast<float>(uniform(random));
  return samples;
}

// Frequency is in Hz and gain in dB; the band itself takes the frequency as a base-10 logarithm.
struct BandRow {
  std::string name;
  PellaryBandType type;
  double frequency;
  double gain;
  double width;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name for a parameter
// instead of its raw bytes.
void PrintTo(const BandRow& row, std::ostream* os) { *os << row.name; }

// The names become test names, so they may hold only letters and digits. The Peak row has to stay
// first: the dynamic peak helper and the listening test take it by index and rely on its type and
// its 1000 Hz centre.
const BandRow StaticBands[] = {
    {"Peak", PellaryBandType::Peak, 1000.0, 6.0, DefaultBandWidth},
    {"LowShelfHO", PellaryBandType::LowShelfHO, 300.0, -4.5, 0.3},
    {"BandShelfHO", PellaryBandType::BandShelfHO, 2500.0, 5.0, 0.5},
};

// A band set of one band on stereo at 48 kHz, set up as the module sets it up.
struct OneBand {
  // The default reserve is 1024 samples, while some tests pass 1025, 4096 or more in one call, so
  // a call longer than the reserve is part of what is tested.
  explicit OneBand(const BandRow& row, std::int32_t channels = 2, std::int32_t reserve = 1024) {
    auto* band = new PellaryBand;
    band->Type = row.type;
    // For example, 1000 Hz becomes 3.0.
    band->X = std::log10(row.frequency);
    band->Y = row.gain;
    band->Width = row.width;
    band->RefreshProcessingValues();
    set.GetBandList().Bands.Append(band);
    set.BandCount = 1;
    set.Reserve(reserve, channels);
    set.SetFormat(channels, Rate);
    set.UpdateFilters();
  }
  // A caller that changes the band's settings must call RefreshProcessingValues and then
  // UpdateFilters before the next Run, since the constructor has already designed the filter from
  // the row.
  PellaryBand& Band() { return *set.GetBandList().Bands[0]; }
  // Every channel the same input, in calls of the given lengths (repeated), out of place.
  std::vector<std::vector<float>> Run(const std::vector<float>& input, const std::vector<int>& lengths,
                                      std::int32_t channels = 2, const std::vector<float>* side = nullptr) {
    // The list of lengths must not be empty, as its size is the divisor below, and needs a
    // positive entry or the loop never ends. A side chain must be at least as long as the input.
    std::vector<std::vector<float>> out(channels, std::vector<float>(input.size()));
    std::size_t done = 0;
    for (std::size_t k = 0; done < input.size(); ++k) {
      // The last call is cut to what is left. With 12000 samples and lengths 1, 31, 1025, 64, ten
      // rounds of 1121 take 11210; then 1 and 31 leave 758, so the call of 1025 runs with 758.
      const int n = std::min<int>(lengths[k % lengths.size()], static_cast<int>(input.size() - done));
      // All channels point at the same samples; only the outputs have their own buffers.
      std::vector<const float*> in(channels, input.data() + done);
      std::vector<const float*> sc(channels, side != nullptr ? side->data() + done : nullptr);
      std::vector<float*> o(channels);
      for (int c = 0; c < channels; ++c) o[c] = out[c].data() + done;
      set.Process(in.data(), side != nullptr ? sc.data() : nullptr, o.data(), n, channels, nullptr);
      done += n;
    }
    return out;
  }
  // Lives as long as the helper, so a second Run continues from the state the first one left.
  PellaryPluginBandSet set;
};

// y = b0 x + b1 x1 + b2 x2 + c1 y1 + c2 y2 per section, all in double.
std::vector<double> DirectForm(const std::vector<YFilterSection>& sections, const std::vector<float>& input) {
  // The buffer is filtered in place once per section, so each section's output is the next one's
  // input. Every section starts with zero memories.
  std::vector<double> y(input.begin(), input.end());
  for (const YFilterSection& s : sections) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : y) {
      const double x = v;
      // The feedback terms are added, so c1 and c2 already carry the sign that the usual a1 and a2
      // form would subtract.
      const double out = s.b0 * x + s.b1 * x1 + s.b2 * x2 + s.c1 * y1 + s.c2 * y2;
      // The older memory is filled before the newer one is overwritten; swapped, both would hold
      // the current sample.
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = out;
      v = out;
    }
  }
  return y;
}

// Returns a copy, which stays as it is when the cascade is designed again.
std::vector<YFilterSection> SectionsOf(const YFilterCascade& cascade) {
  return std::vector<YFilterSection>(cascade.GetSections(), cascade.GetSections() + cascade.GetCount());
}

class StaticBand : public testing::TestWithParam<BandRow> {};

TEST_P(StaticBand, EqualsADoubleDirectFormOfItsSections) {
  OneBand module(GetParam());
  // With exactly one filter, the sections of filter 0 describe the whole path from input to
  // output.
  ASSERT_EQ(module.set.Processors.FilterCount, 1);
  const std::vector<YFilterSection> sections = SectionsOf(module.set.Processors.Filters[0].Cascades[0]);
  const std::vector<float> input = Noise(8192, 0.25, 7);
  const auto out = module.Run(input, {512});
  const std::vector<double> reference = DirectForm(sections, input);
  double worst = 0.0;
  // Only channel 1 is measured against the reference; the equality of both channels below extends
  // the result to channel 0.
  for (std::size_t i = 0; i < input.size(); ++i) worst = std::max(worst, std::fabs(out[1][i] - reference[i]));
  EXPECT_LT(worst, 1e-6) << sections.size() << " sections";
  EXPECT_EQ(out[0], out[1]);
}

// The comparison is exact, without a tolerance. The lengths include a single sample, the reserved
// 1024 and one sample more, and a mix, while the expected output comes from calls of 4096.
TEST_P(StaticBand, BlockLengthsDoNotChangeTheOutput) {
  const std::vector<float> input = Noise(12000, 0.25, 11);
  OneBand whole(GetParam());
  const auto expected = whole.Run(input, {4096});
  for (const std::vector<int>& lengths : std::vector<std::vector<int>>{{1}, {31}, {64}, {1000}, {1024}, {1025}, {1, 31, 1025, 64}}) {
    // A new module for each list, because the filter memories of the previous run would change the
    // first samples.
    OneBand module(GetParam());
    EXPECT_EQ(module.Run(input, lengths), expected) << "first length " << lengths[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Bands, StaticBand, testing::ValuesIn(StaticBands),
                         [](const testing::TestParamInfo<BandRow>& info) { return info.param.name; });

class StaticBandSox : public SoxTest {};

TEST_F(StaticBandSox, EqualsSoxBiquadsFedOurCoefficients) {
  for (const BandRow& row : StaticBands) {
    OneBand module(row, 1);
    const std::vector<YFilterSection> sections = SectionsOf(module.set.Processors.Filters[0].Cascades[0]);
    std::string effects;
    char text[256];
    for (const YFilterSection& s : sections) {
      // SoX takes b0 b1 b2 a0 a1 a2 and subtracts the a terms, so a0 is 1 and the feedback
      // coefficients change sign: a c1 of 1.9 is written as -1.9. Seventeen significant digits
      // carry a double over without loss.
      std::snprintf(text, sizeof text, " biquad %.17g %.17g %.17g 1 %.17g %.17g", s.b0, s.b1, s.b2, -s.c1, -s.c2);
      effects += text;
    }
    const std::vector<float> input = Noise(16384, 0.25, 5);
    const std::vector<float> expected = ThroughSox(input, effects);
    // Stops the test on a length mismatch, since the loop below indexes both vectors by the
    // input's size.
    ASSERT_EQ(expected.size(), input.size()) << row.name;
    const auto out = module.Run(input, {1024}, 1);
    double worst = 0.0;
    for (std::size_t i = 0; i < input.size(); ++i) worst = std::max(worst, std::fabs(double(out[0][i]) - expected[i]));
    EXPECT_LT(worst, 1e-5) << row.name;
  }
}

// A dynamic band that hears a constant level in its side chain settles at one gain: the output
// is then the static band at its gain plus the dynamic gain it reports. A wrong feedback sign or
// weight law in the per-sample path breaks this.
TEST(PellaryPluginBandSetDynamics, AtAConstantLevelEqualsTheStaticBandAtTheReportedGain) {
  for (const BandRow& row : StaticBands) {
    OneBand module(row);
    PellaryBand& band = module.Band();
    band.Dynamics.Depth = -6.0;
    band.Dynamics.Mode = PellaryDynamicsMode::EntireSpectrum;
    band.Dynamics.SideChain = true;
    band.Dynamics.Shape = PellaryDynamicsShape::Linear;
    band.Dynamics.Attack = 0.001;
    band.Dynamics.Release = 0.01;
    band.RefreshProcessingValues();
    // The constructor designed a static filter; this design makes it dynamic, which the next line
    // confirms.
    module.set.UpdateFilters();
    ASSERT_TRUE(module.set.Processors.Filters[0].Dynamic) << row.name;
    const std::vector<float> input = Noise(24000, 0.25, 3);
    const std::vector<float> side(input.size(), 0.5f);
    const auto out = module.Run(input, {256}, 2, &side);
    // The gain table holds the band's own gain plus the dynamic part, so the band's gain is taken
    // off. With a band at 6 dB, a table value of 2 would mean -4 dB of dynamics.
    const double reported = module.set.Processors.GainTables[0][0] - band.Y;
    // Without this bound the comparison could pass with dynamics that never moved the gain.
    EXPECT_LT(reported, -0.1) << row.name;
    EXPECT_GE(reported, -6.0) << row.name;

    YFilterCascade fixed;
    const YFilterCascade& designed = module.set.Processors.Filters[0].Cascades[0];
    // Same kind, width and order as the module's own cascade, but at the settled gain. The
    // frequency goes in as Hz here, not as the logarithm.
    fixed.Design(designed.GetKind(), band.Y + reported, row.frequency, Rate, BandWidthToQ(row.width), row.width,
                 band.Order);
    const std::vector<double> reference = DirectForm(SectionsOf(fixed), input);
    double worst = 0.0;
    // The reference has the settled gain from its first sample while the module's gain had to move
    // there, so the outputs agree only later. Comparing starts at sample 19904, about 0.41 s in.
    for (std::size_t i = input.size() - 4096; i < input.size(); ++i) {
      worst = std::max(worst, std::fabs(out[0][i] - reference[i]));
    }
    EXPECT_LT(worst, 1e-5) << row.name << " at " << reported << " dB";
  }
}

}  // namespace

namespace {

// A Peak band whose dynamics follow the main input, on noise whose level steps up and down.
struct DynamicPeak : OneBand {
  // The base constructor has already designed the static Peak row, so the dynamics set here take
  // effect through the refresh and the second design.
  explicit DynamicPeak(double depth = -6.0) : OneBand(StaticBands[0]) {
    PellaryBand& band = Band();
    band.Dynamics.Depth = depth;
    band.Dynamics.Shape = PellaryDynamicsShape::Linear;
    band.Dynamics.Attack = 0.002;
    band.Dynamics.Release = 0.02;
    band.RefreshProcessingValues();
    set.UpdateFilters();
  }
};

// The middle third is 12 times louder, about 21.6 dB: the peak goes from 0.05 to 0.6 and back. For
// 12000 samples the loud part is 4000 to 7999.
std::vector<float> SteppedNoise(int length) {
  std::vector<float> input = Noise(length, 0.05, 21);
  for (int i = length / 3; i < 2 * length / 3; ++i) input[i] *= 12.0f;
  return input;
}

TEST(PellaryPluginBandSetDynamics, BlockLengthsDoNotChangeTheOutput) {
  const std::vector<float> input = SteppedNoise(12000);
  DynamicPeak whole;
  const auto expected = whole.Run(input, {4096});
  for (const std::vector<int>& lengths :
       std::vector<std::vector<int>>{{1}, {31}, {64}, {1000}, {1024}, {1025}, {4096, 1, 1025}}) {
    DynamicPeak module;
    const auto out = module.Run(input, lengths);
    double worst = 0.0;
    for (std::size_t i = 0; i < input.size(); ++i) worst = std::max(worst, double(std::fabs(out[0][i] - expected[0][i])));
    // A small tolerance is allowed here, unlike the exact match asked of static bands.
    EXPECT_LE(worst, 1e-6) << "first length " << lengths[0];
  }
}

TEST(PellaryPluginBandSetDynamics, NonFiniteAndHugeBurstsGiveFiniteOutputAndThenTheCleanOutputAgain) {
  const std::vector<float> clean = SteppedNoise(48000);
  std::vector<float> burst = clean;
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), 1e30f, -1e30f};
  // Samples 1000 to 1049 take each bad value ten times and straddle a block edge, as the fourth
  // block of 256 ends at 1023.
  for (int i = 0; i < 50; ++i) burst[1000 + i] = bad[i % 5];
  DynamicPeak reference;
  const auto expected = reference.Run(clean, {256});
  DynamicPeak module;
  const auto out = module.Run(burst, {256});
  // Has to come before the difference check: std::max(worst, x) keeps worst when x is NaN, so a
  // NaN would not raise it.
  for (std::size_t i = 0; i < out[0].size(); ++i) ASSERT_TRUE(std::isfinite(out[0][i])) << i;
  double worst = 0.0;
  // From sample 12000 on, the range covers the end of the quiet third, the loud third and the last
  // quiet one, so the detector must have recovered as well as the filter.
  for (std::size_t i = 12000; i < out[0].size(); ++i) worst = std::max(worst, double(std::fabs(out[0][i] - expected[0][i])));
  EXPECT_LT(worst, 1e-6) << "a quarter of a second after the burst";
}

TEST(PellaryPluginBandSetDynamics, TheGainFollowsTheLevelToItsDepthAndBackForBothSigns) {
  for (const double depth : {-6.0, 6.0}) {
    DynamicPeak module(depth);
    // 141 blocks split into three thirds of 47, and 47 * 256 = 12032 is also a third of the
    // samples, so both level steps fall on block edges.
    const std::vector<float> input = SteppedNoise(256 * 141);
    std::vector<double> gains;
    for (std::size_t done = 0; done < input.size(); done += 256) {
      std::vector<float> piece(input.begin() + done, input.begin() + done + 256);
      // One block per call on the same module, so the detector runs on and the gain can be read
      // after each block.
      module.Run(piece, {256});
      gains.push_back(module.set.Processors.GainTables[0][0] - module.Band().Y);
    }
    const std::size_t third = gains.size() / 3;
    // Blocks 46, 93 and 140 are the last of each third, where the gain has had the longest time to
    // settle.
    const double quiet = gains[third - 1];
    const double loud = gains[2 * third - 1];
    const double after = gains.back();
    EXPECT_LT(std::fabs(quiet), std::fabs(loud)) << depth;
    // The product is positive only if both have the same sign, which lets one check serve both
    // depths.
    EXPECT_GT(loud * depth, 0.0) << "the gain moves towards the depth " << depth;
    EXPECT_LE(std::fabs(loud), std::fabs(depth) + 1e-9) << depth;
    EXPECT_LT(std::fabs(after), std::fabs(loud)) << "and back " << depth;
  }
}

}  // namespace

namespace {

// Gain, frequency, width and depth automated block by block, each block redesigning as the
// module does: once the layout exists, the audio thread allocates nothing.
TEST(PellaryPluginBandSetDynamics, AutomatedBandsAllocateNothing) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer's allocator hook";
  DynamicPeak module;
  auto* shelf = new PellaryBand;
  shelf->Type = PellaryBandType::LowShelfHO;
  shelf->X = std::log10(200.0);
  shelf->Y = 3.0;
  shelf->Dynamics.Depth = 4.0;
  shelf->RefreshProcessingValues();
  module.set.GetBandList().Bands.Append(shelf);
  module.set.BandCount = 2;
  module.set.UpdateFilters();
  const std::vector<float> input = SteppedNoise(256);
  std::vector<float> left(256), right(256);
  const float* in[2] = {input.data(), input.data()};
  float* out[2] = {left.data(), right.data()};
  // The first design and block of the two-band layout run before counting starts, so storage they
  // take is not counted.
  module.set.Process(in, nullptr, out, 256, 2, nullptr);
  int allocations = 0;
  for (int block = 0; block < 64; ++block) {
    PellaryBand& peak = module.Band();
    const double t = block / 64.0;
    // Made anew in each round, so it spans the parameter writes, the design and the block.
    AllocationCounter counter;
    // The processing values are written directly, without a refresh from the band's settings. The
    // frequency is a logarithm: 2.5 to about 3.48 sweeps from roughly 316 Hz to 3 kHz.
    peak.ProcessingGain = 6.0 * std::sin(6.0 * t);
    peak.ProcessingFrequency = 2.5 + t;
    peak.ProcessingWidth = 0.3 + 0.6 * t;
    peak.ProcessingDepth = -3.0 - 3.0 * t;
    shelf->ProcessingGain = 2.0 + t;
    module.set.Changed.store(true);
    // The exchange reads and clears the flag in one step, so a change flagged during the design
    // would remain set for the next block.
    if (module.set.Changed.exchange(false)) module.set.UpdateFilters();
    module.set.Process(in, nullptr, out, 256, 2, nullptr);
    allocations += counter.GetCount();
  }
  EXPECT_EQ(allocations, 0);
  for (float x : left) EXPECT_TRUE(std::isfinite(x));
}

}  // namespace

namespace {

// Measures the gain of the left channel with a sine of amplitude 0.1. Only the second half of the
// 0.2 s is searched for the peak, which leaves out the filter's settling. A peak of 0.05 gives
// about -6 dB.
double SineGainDb(PellaryPluginBandSet& set, double frequency) {
  std::vector<float> input(9600);
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<float>(0.1 * std::sin(2.0 * M_PI * frequency * i / Rate));
  std::vector<float> left(input.size()), right(input.size());
  const float* in[2] = {input.data(), input.data()};
  float* out[2] = {left.data(), right.data()};
  set.Process(in, nullptr, out, static_cast<int>(input.size()), 2, nullptr);
  double peak = 0.0;
  for (std::size_t i = input.size() / 2; i < input.size(); ++i) peak = std::max(peak, double(std::fabs(left[i])));
  // The peak is taken from samples: at 1000 Hz there are 48 per period, so the crest is missed by
  // at most half a sample, or about 0.02 dB, within the 0.05 dB the listening test allows.
  return 20.0 * std::log10(peak / 0.1);
}

TEST(PellaryPluginBandSetListening, TheListenFilterPlaysItsBandAloneWithoutThePassFilters) {
  OneBand module(StaticBands[0]);
  double highPass = std::log10(2000.0);
  std::int32_t slope = 11;
  // The set is given the addresses of these locals, so they must outlive its designs and blocks.
  module.set.HighPassFrequency = &highPass;
  module.set.HighPassType = &slope;
  module.set.ListenFilterOn = true;
  module.set.ListenFrequency = 1000.0;
  module.set.ListenWidth = DefaultBandWidth;
  module.set.UpdateFilters();
  module.set.RefreshStates(module.set.defaultStates, 2);
  // A level of 0 dB also shows that the band's own 6 dB boost is not applied while listening.
  EXPECT_NEAR(SineGainDb(module.set, 1000.0), 0.0, 0.05) << "the band's centre passes, the high-pass is off";
  EXPECT_LT(SineGainDb(module.set, 100.0), -15.0);
}

// Soft saturation at 0 that stays there skips the stage; from 0 to 0.5 it ramps across the block,
// so that the block starts clean and ends saturated as a block that stays at 0.5.
TEST(PellaryPluginBandSetSaturation, AtZeroItIsSkippedAndAMoveRampsAcrossTheBlock) {
  // No band is added, so saturation is the only stage that can change the samples and the exact
  // comparison at 0 is possible.
  PellaryPluginBandSet set;
  set.softSaturation.Name = "Soft saturation";
  set.Reserve(1024, 2);
  set.SetFormat(2, Rate);
  set.UpdateFilters();
  const std::vector<float> input = Noise(1024, 0.9, 7);
  std::vector<float> left(input.size()), right(input.size());
  const float* in[2] = {input.data(), input.data()};
  float* out[2] = {left.data(), right.data()};
  set.Process(in, nullptr, out, 1024, 2, nullptr);
  EXPECT_EQ(left, input) << "skipped at 0";

  set.softSaturation.ApplyNormalized(0.5);  // as the host's change applies it: the ramp stays at 0
  set.Process(in, nullptr, out, 1024, 2, nullptr);
  // The block has moved the ramp's start up to the target, so the next block runs at a constant
  // 0.5.
  EXPECT_EQ(set.softSaturation.RampStart, 0.5);
  EXPECT_NEAR(left[0], input[0], 1e-6) << "the ramp starts at 0";
  // Copied because the next block writes into the same buffer.
  const std::vector<float> ramped = left;
  set.Process(in, nullptr, out, 1024, 2, nullptr);
  const std::vector<float> held = left;
  double early = 0.0, late = 0.0, lateHeld = 0.0;
  for (int i = 0; i < 64; ++i) {
    // Sums how far the output departs from the input over the first and last 64 samples, on the
    // ramped block and, for the end, on the held one.
    early += std::fabs(ramped[i] - input[i]);
    late += std::fabs(ramped[1023 - i] - input[1023 - i]);
    lateHeld += std::fabs(held[1023 - i] - input[1023 - i]);
  }
  // Makes sure there is saturation to measure before the ratio below is judged.
  EXPECT_GT(late, 0.01);
  EXPECT_LT(early, late * 0.2) << "the amount grows across the block";
  EXPECT_NEAR(late, lateHeld, lateHeld * 0.1) << "the ramp ends where the held amount runs";
  EXPECT_NE(held, input);
  for (float x : held) EXPECT_TRUE(std::isfinite(x));
  EXPECT_EQ(held, right) << "both channels alike";
}

}  // namespace

}  // namespace module_processing_test
