// A dynamic cascade (gain-carrying sections redesigned at every sample) against the same cascade
// in exact arithmetic: every factor from the exponential in long double, every section the
// state-variable form of its direct-form design at that sample (MakeStateVariableForm), run in
// double. The gain sweeps ±18 dB and ±48 dB (a band's gain and its dynamics' whole depth) fast
// enough that every coefficient changes from sample to sample.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "dsp/filters/StateVariableForm.h"
#include "foundation/math/Decibels.h"
#include "product/pellary/YFilterCascade.h"

namespace filter_cascade_dynamic_test {

namespace {

constexpr double Rate = 48000.0;

struct Fixture {
  FilterKind kind;
  double order;
};

std::vector<double> ExactRun(const YFilterCascade& cascade, const std::vector<float>& input,
                             const std::vector<float>& gain) {
  const int count = cascade.GetCount();
  std::vector<YFilterSection> sections(cascade.GetSections(), cascade.GetSections() + count);
  std::vector<YStateVariableState> states(count);
  std::vector<double> y(input.begin(), input.end());
  for (std::size_t j = 0; j < y.size(); ++j) {
    double factor = 1.0;
    for (int i = 0; i < count; ++i) {
      YFilterSection& s = sections[i];
      if (YFilterSection::CarriesGain(s.type)) {
        const double w = cascade.GetWeights()[i];
        const long double exponent = static_cast<long double>(gain[j]) * w * 0.5 * kNepersPerDecibel;
        if (w != 0.0) factor = static_cast<double>(std::exp(exponent));
        s.ComputeBiquad(factor);
      }
      StateVariableForm f;
      EXPECT_TRUE(MakeStateVariableForm(s, f));
      YStateVariableState& m = states[i];
      const double x = y[j];
      const double v = f.output[0] * m.band + f.output[1] * m.low + f.direct * x;
      const double band = f.transition[0][0] * m.band + f.transition[0][1] * m.low + f.input[0] * x;
      m.low = f.transition[1][0] * m.band + f.transition[1][1] * m.low + f.input[1] * x;
      m.band = band;
      y[j] = static_cast<float>(v);
    }
  }
  return y;
}

std::vector<float> Noise(int n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
  std::vector<float> input(n);
  for (float& x : input) x = uniform(random);
  return input;
}

// The first sample of every block after the first when a run is cut into blocks of `block`
// samples (0: one block).
std::vector<int> EveryBlock(int block, int n) {
  std::vector<int> starts;
  for (int start = block; block > 0 && start < n; start += block) starts.push_back(start);
  return starts;
}

// How far the channels through ProcessDynamic, side by side in blocks that start at 0 and at each
// of `starts` (ascending), lie from ExactRun, as a level change of the whole output in dB, the
// furthest channel's; float output rounding alone is ~5e-7 dB.
double DecibelsFromExactCut(YFilterCascade& cascade, const std::vector<std::vector<float>>& inputs,
                            const std::vector<float>& gain, std::vector<int> starts) {
  const int n = static_cast<int>(gain.size());
  const int channelCount = static_cast<int>(inputs.size());
  std::vector<std::vector<YFilterSectionState>> states(channelCount,
                                                       std::vector<YFilterSectionState>(cascade.GetCount()));
  std::vector<std::vector<float>> ours = inputs;
  std::vector<YFilterSectionState*> memories;
  std::vector<std::int32_t> counts(channelCount, cascade.GetCount());
  for (auto& memory : states) memories.push_back(memory.data());
  starts.push_back(n);
  std::vector<double> rows(7 * static_cast<std::size_t>(n));
  int done = 0;
  for (const int end : starts) {
    const int m = end - done;
    std::vector<float*> channels;
    for (auto& channel : ours) channels.push_back(channel.data() + done);
    cascade.ProcessDynamic(memories.data(), counts.data(), channels.data(), channelCount, m, gain.data() + done,
                           rows.data(), 0.0);
    done = end;
  }
  double furthest = 0.0;
  for (int c = 0; c < channelCount; ++c) {
    const std::vector<double> exact = ExactRun(cascade, inputs[c], gain);
    double error = 0.0;
    double signal = 0.0;
    for (int j = 0; j < n; ++j) {
      error += (ours[c][j] - exact[j]) * (ours[c][j] - exact[j]);
      signal += exact[j] * exact[j];
    }
    furthest = std::max(furthest, 20.0 * std::log10(1.0 + std::sqrt(error / signal)));
  }
  return furthest;
}

// DecibelsFromExactCut in blocks of `block` samples (0: one block).
double DecibelsFromExact(YFilterCascade& cascade, const std::vector<std::vector<float>>& inputs,
                         const std::vector<float>& gain, int block = 0) {
  return DecibelsFromExactCut(cascade, inputs, gain, EveryBlock(block, static_cast<int>(gain.size())));
}

TEST(FilterCascadeDynamic, OutputStaysWithinATenThousandthOfADecibelOfExactArithmetic) {
  // Peaks, shelves, a band of shelves and a peak whose Nyquist gain follows the analog prototype
  // (whose sections the form takes from each sample's direct form).
  const Fixture fixtures[] = {{FilterKind::Peak, 1.0},         {FilterKind::LowShelf, 1.0},
                              {FilterKind::HighShelf, 1.0},    {FilterKind::BandShelfOrderHO, 3.0},
                              {FilterKind::LowShelfHO, 2.0},   {FilterKind::HighShelfHO, 2.0},
                              {FilterKind::PeakAnalog, 1.0}};
  constexpr int N = 4096;
  const std::vector<float> input = Noise(N, 11);
  for (const double sweep : {18.0, 48.0}) {
    std::vector<float> gain(N);
    for (int j = 0; j < N; ++j) gain[j] = static_cast<float>(sweep * std::sin(2.0 * M_PI * j / 1500.0));
    for (const Fixture& f : fixtures) {
      YFilterCascade cascade;
      cascade.Design(f.kind, 6.0, 900.0, Rate, 1.2, 0.5, f.order);
      ASSERT_GT(cascade.GetCount(), 0);
      // Measured with the gain factors in float lanes: 2.6e-7 to 2.0e-6 dB.
      EXPECT_LT(DecibelsFromExact(cascade, {input}, gain), 1e-4)
          << "kind " << static_cast<int>(f.kind) << ", ±" << sweep << " dB";
    }
  }
}

// Gains as a detector makes them: a one-pole envelope that attacks towards steps of the band's
// depth and releases back over 100 ms, with a small jitter on top (a mean over noise), at an attack
// of one sample (the shortest) and of 1 ms, over peaks and shelves low, in the middle and high. A
// gain interpolated between samples some way apart misses the one-sample attack by far more.
TEST(FilterCascadeDynamic, EnvelopesFromTheShortestAttackOnStayWithinATenThousandthOfADecibel) {
  constexpr int N = 4096;
  const std::vector<float> input = Noise(N, 17);
  const FilterKind kinds[] = {FilterKind::Peak, FilterKind::LowShelf, FilterKind::HighShelf, FilterKind::LowShelfHO};
  for (const double attackSamples : {1.0, 48.0}) {
    for (const double depth : {-24.0, 18.0}) {
      std::vector<float> gain(N);
      const double attack = std::exp(-1.0 / attackSamples);
      const double release = std::exp(-1.0 / 4800.0);
      double g = 0.0;
      for (int j = 0; j < N; ++j) {
        const double target = (j / 512) % 2 == 1 ? depth : 0.0;
        const double c = std::fabs(target) > std::fabs(g) ? attack : release;
        g = c * g + (1.0 - c) * target;
        gain[j] = static_cast<float>(g + 1e-4 * depth * std::sin(0.37 * j) * std::sin(0.011 * j));
      }
      for (const FilterKind kind : kinds) {
        for (const double frequency : {30.0, 900.0, 12000.0}) {
          YFilterCascade cascade;
          cascade.Design(kind, 3.0, frequency, Rate, 2.0, 0.5, 2.0);
          ASSERT_GT(cascade.GetCount(), 0);
          // Measured: 7.5e-8 to 1.8e-6 dB.
          EXPECT_LT(DecibelsFromExact(cascade, {input}, gain), 1e-4)
              << "kind " << static_cast<int>(kind) << " at " << frequency << " Hz, attack " << attackSamples
              << ", depth " << depth;
        }
      }
    }
  }
}

// A band's output does not depend on where the host cuts its blocks: a detector's envelope that
// attacks by −48 dB from the band's own gain and releases, run in one block, cut right at the
// attack's start (and one sample after it), and in blocks of 1, 7, 64 and 4096 samples, stays
// within 1e-4 dB of exact arithmetic, for a channel alone and for a stereo pair. Only a design that
// changes between blocks (an edit of the band) carries the memories over; a gain that moves at a
// block's start is followed as it is within a block, and a band at 0 dB, which passes its samples,
// keeps its memories on them. Measured: 2.3e-7 to 6.8e-7 dB (7e-2 dB before, at the attack's start).
TEST(FilterCascadeDynamic, OutputDoesNotDependOnWhereBlocksAreCut) {
  constexpr int N = 6000;
  constexpr int AttackStart = 1024;
  const std::vector<std::vector<float>> pair = {Noise(N, 47), Noise(N, 53)};
  const std::vector<std::vector<float>> alone = {pair[0]};
  struct Cut {
    const char* name;
    std::vector<int> starts;
  };
  const Cut cuts[] = {{"one block", {}},
                      {"at the attack", {AttackStart}},
                      {"at and after the attack", {AttackStart, AttackStart + 1, AttackStart + 9}},
                      {"blocks of 1", EveryBlock(1, N)},
                      {"blocks of 7", EveryBlock(7, N)},
                      {"blocks of 64", EveryBlock(64, N)},
                      {"blocks of 4096", EveryBlock(4096, N)}};
  const FilterKind kinds[] = {FilterKind::Peak, FilterKind::LowShelf, FilterKind::HighShelf};
  // The band's own gain, to which its dynamics add: at 0 dB the band passes its samples until the
  // attack.
  for (const double bandGain : {0.0, 3.0}) {
    for (const double attackSamples : {1.0, 48.0}) {
      std::vector<float> gain(N);
      const double attack = std::exp(-1.0 / attackSamples);
      const double release = std::exp(-1.0 / 2400.0);
      double g = 0.0;
      for (int j = 0; j < N; ++j) {
        const double target = j >= AttackStart && j < 3000 ? -48.0 : 0.0;
        const double c = std::fabs(target) > std::fabs(g) ? attack : release;
        if (j >= AttackStart) g = c * g + (1.0 - c) * target;
        gain[j] = static_cast<float>(bandGain + g);
      }
      for (const FilterKind kind : kinds) {
        for (const Cut& cut : cuts) {
          for (const auto* inputs : {&alone, &pair}) {
            YFilterCascade cascade;
            cascade.Design(kind, bandGain, 900.0, Rate, 2.0, 0.5, 1.0);
            EXPECT_LT(DecibelsFromExactCut(cascade, *inputs, gain, cut.starts), 1e-4)
                << "kind " << static_cast<int>(kind) << " at " << bandGain << " dB, attack " << attackSamples << ", "
                << cut.name << ", " << inputs->size() << " channels";
          }
        }
      }
    }
  }
}

// Every design step between blocks (even one that designs the band as it was) tells the next block
// that its memories may be another design's, which it carries over as a fresh cascade of that
// design does, bit for bit; without one, a gain that steps at the block's start is followed.
TEST(FilterCascadeDynamic, ADesignStepBetweenBlocksCarriesTheMemoriesOver) {
  constexpr int N = 256;
  const std::vector<float> input = Noise(2 * N, 59);
  std::vector<float> gain(2 * N, 3.0f);
  std::fill(gain.begin() + N, gain.end(), -45.0f);
  const auto design = [](YFilterCascade& c) { c.Design(FilterKind::Peak, 3.0, 900.0, Rate, 2.0, 0.5, 1.0); };
  struct Step {
    const char* name;
    void (*to)(YFilterCascade& cascade, const YFilterCascade& designed);
  };
  const Step steps[] = {
      {"none", [](YFilterCascade&, const YFilterCascade&) {}},
      {"Design",
       [](YFilterCascade& c, const YFilterCascade&) { c.Design(FilterKind::Peak, 3.0, 900.0, Rate, 2.0, 0.5, 1.0); }},
      {"AddSection", [](YFilterCascade& c, const YFilterCascade&) {
         c.Empty();
         c.AddSection(YFilterSection::Peak, 3.0, 900.0, Rate, 2.0, 1.0);
       }},
      {"AssignSections", [](YFilterCascade& c, const YFilterCascade& designed) { c.AssignSections(designed); }},
  };
  for (const Step& step : steps) {
    YFilterCascade cascade;
    design(cascade);
    YFilterCascade fresh;
    design(fresh);
    const std::int32_t count = cascade.GetCount();
    ASSERT_EQ(count, 1);
    std::vector<double> rows(7 * N);
    YFilterSectionState state{};
    YFilterSectionState* memory[] = {&state};
    std::vector<float> samples = input;
    float* first[] = {samples.data()};
    cascade.ProcessDynamic(memory, &count, first, 1, N, gain.data(), rows.data(), 0.0);
    step.to(cascade, fresh);
    YFilterSectionState kept = state;
    std::vector<float> carried(input.begin() + N, input.end());
    float* second[] = {samples.data() + N};
    cascade.ProcessDynamic(memory, &count, second, 1, N, gain.data() + N, rows.data(), 0.0);
    YFilterSectionState* keptMemory[] = {&kept};
    float* afresh[] = {carried.data()};
    fresh.ProcessDynamic(keptMemory, &count, afresh, 1, N, gain.data() + N, rows.data(), 0.0);
    const bool same = std::equal(carried.begin(), carried.end(), samples.begin() + N);
    EXPECT_EQ(same, std::strcmp(step.name, "none") != 0) << step.name;
  }
}

// A stereo pair runs a block whose gain holds still in float lanes, both channels at once, over
// the reach where that keeps within 1e-4 dB of double (40 Hz to 20 kHz at 48 kHz, ±24 dB): blocks
// of 64 and a shorter last one, whose samples after the last whole step of four go through the
// double form, over peaks and shelves at the reach's edges and inside it, broad and narrow.
TEST(FilterCascadeDynamic, StillBlocksOfAPairStayWithinATenThousandthOfADecibel) {
  constexpr int N = 4096 + 37;
  const std::vector<std::vector<float>> inputs = {Noise(N, 29), Noise(N, 31)};
  const FilterKind kinds[] = {FilterKind::Peak,       FilterKind::LowShelf,         FilterKind::HighShelf,
                              FilterKind::LowShelfHO, FilterKind::BandShelfOrderHO, FilterKind::PeakAnalog};
  for (const float still : {-24.0f, -6.0f, 12.0f, 24.0f}) {
    const std::vector<float> gain(N, still);
    for (const FilterKind kind : kinds) {
      for (const double frequency : {40.0, 900.0, 20000.0}) {
        for (const double q : {0.7, 10.0, 40.0}) {
          YFilterCascade cascade;
          cascade.Design(kind, 3.0, frequency, Rate, q, 0.5, 2.0);
          ASSERT_GT(cascade.GetCount(), 0);
          // Measured: 4.2e-5 dB at most (a channel alone in double: 1.3e-5 dB).
          EXPECT_LT(DecibelsFromExact(cascade, inputs, gain, 64), 1e-4) << "kind " << static_cast<int>(kind) << " at " << frequency << " Hz, Q " << q
                                    << ", " << still << " dB";
        }
      }
    }
  }
}

// Outside that reach a still pair runs a channel at a time in double: each channel's samples and
// memories are what a call for it alone gives, bit for bit (a centre too low, too high, a gain too
// deep and too high).
TEST(FilterCascadeDynamic, StillPairsBeyondTheFloatReachRunInDouble) {
  struct Row {
    double frequency;
    float gain;
  };
  const Row rows[] = {{39.0, 6.0f}, {20500.0, 6.0f}, {900.0, -24.5f}, {900.0, 24.5f}};
  constexpr int N = 300;
  const std::vector<std::vector<float>> inputs = {Noise(N, 41), Noise(N, 43)};
  for (const Row& row : rows) {
    YFilterCascade cascade;
    cascade.Design(FilterKind::Peak, 3.0, row.frequency, Rate, 1.0, 0.5, 1.0);
    const std::int32_t count = cascade.GetCount();
    const std::vector<float> gain(N, row.gain);
    std::vector<double> work(7 * N);
    std::vector<std::vector<YFilterSectionState>> states(2, std::vector<YFilterSectionState>(count));
    std::vector<std::vector<float>> together = inputs;
    YFilterSectionState* memories[] = {states[0].data(), states[1].data()};
    const std::int32_t counts[] = {count, count};
    float* channels[] = {together[0].data(), together[1].data()};
    cascade.ProcessDynamic(memories, counts, channels, 2, N, gain.data(), work.data(), 0.0);
    for (int c = 0; c < 2; ++c) {
      std::vector<YFilterSectionState> alone(count);
      std::vector<float> samples = inputs[c];
      YFilterSectionState* memory[] = {alone.data()};
      float* channel[] = {samples.data()};
      cascade.ProcessDynamic(memory, counts, channel, 1, N, gain.data(), work.data(), 0.0);
      EXPECT_EQ(together[c], samples) << row.frequency << " Hz, " << row.gain << " dB, channel " << c;
      EXPECT_EQ(std::memcmp(states[c].data(), alone.data(), alone.size() * sizeof(YFilterSectionState)), 0);
    }
  }
}

// Two channels in one call (they run side by side) give each channel's samples as a call for it
// alone does, bit for bit, with and without the analog stage; so do three, whose last runs alone.
TEST(FilterCascadeDynamic, ChannelsSideBySideEqualEachChannelAlone) {
  constexpr int N = 1000;
  std::mt19937 random(5);
  std::uniform_real_distribution<float> uniform(-0.9f, 0.9f);
  std::vector<std::vector<float>> inputs(3, std::vector<float>(N));
  for (auto& input : inputs)
    for (float& x : input) x = uniform(random);
  // Samples that are not finite read as 0, and outputs beyond the limit are held at it, in each
  // channel on its own.
  inputs[0][100] = std::numeric_limits<float>::quiet_NaN();
  inputs[1][200] = std::numeric_limits<float>::infinity();
  for (int j = 300; j < 340; ++j) inputs[1][j] = 3e38f;
  inputs[2][400] = -std::numeric_limits<float>::infinity();
  std::vector<float> gain(N);
  for (int j = 0; j < N; ++j) gain[j] = static_cast<float>(12.0 * std::sin(2.0 * M_PI * j / 700.0));
  for (double analog : {0.0, 0.3}) {
    YFilterCascade cascade;
    cascade.Design(FilterKind::LowShelfHO, 6.0, 300.0, Rate, 1.0, 0.5, 2.0);
    const std::int32_t count = cascade.GetCount();
    std::vector<double> rows(7 * N);
    std::vector<std::vector<YFilterSectionState>> states(3, std::vector<YFilterSectionState>(count));
    std::vector<std::vector<float>> together = inputs;
    YFilterSectionState* memories[] = {states[0].data(), states[1].data(), states[2].data()};
    const std::int32_t counts[] = {count, count, count};
    float* channels[] = {together[0].data(), together[1].data(), together[2].data()};
    cascade.ProcessDynamic(memories, counts, channels, 3, N, gain.data(), rows.data(), analog);
    for (int c = 0; c < 3; ++c) {
      std::vector<YFilterSectionState> alone(count);
      std::vector<float> samples = inputs[c];
      YFilterSectionState* memory[] = {alone.data()};
      float* channel[] = {samples.data()};
      cascade.ProcessDynamic(memory, counts, channel, 1, N, gain.data(), rows.data(), analog);
      EXPECT_EQ(together[c], samples) << "channel " << c << " analog " << analog;
      for (int i = 0; i < count; ++i) {
        EXPECT_EQ(states[c][i].y1, alone[i].y1);
        EXPECT_EQ(states[c][i].x2, alone[i].x2);
      }
    }
  }
}

// A block runs as one still design only where every gain is the first one's: gains that move
// between equal ends, that end elsewhere, or that hold still, over a short block, each within
// 1e-4 dB of exact arithmetic (a block taken for still at 0 dB misses a 12 dB middle by far more).
TEST(FilterCascadeDynamic, OnlyABlockOfOneGainRunsAsAStillDesign) {
  constexpr int N = 64;
  struct Row {
    const char* name;
    float ends;
    float middle;
    float last;
  };
  const Row rows[] = {{"moves between equal ends", 0.0f, 12.0f, 0.0f},
                      {"ends elsewhere", 0.0f, 0.0f, 12.0f},
                      {"holds still", -5.0f, -5.0f, -5.0f}};
  const std::vector<float> input = Noise(N, 23);
  for (const Row& row : rows) {
    std::vector<float> gain(N, row.middle);
    gain.front() = row.ends;
    gain.back() = row.last;
    YFilterCascade cascade;
    cascade.Design(FilterKind::Peak, 6.0, 900.0, Rate, 1.2, 0.5, 1.0);
    EXPECT_LT(DecibelsFromExact(cascade, {input}, gain), 1e-4) << row.name;
  }
}

// A dynamic block runs sections of a still gain and sections without gain through their kept
// forms: with forms for none or some of the sections it gives the samples and memories of one
// with forms for all of them, bit for bit.
TEST(FilterCascadeDynamic, StillAndGainlessSectionsDoNotDependOnTheFormsKept) {
  constexpr int N = 300;
  std::mt19937 random(9);
  std::uniform_real_distribution<float> uniform(-0.9f, 0.9f);
  std::vector<float> input(N);
  for (float& x : input) x = uniform(random);
  const std::vector<float> still(N, -5.0f);
  for (const FilterKind kind : {FilterKind::LowShelfHO, FilterKind::BandPassHO}) {
    SCOPED_TRACE(static_cast<int>(kind));
    std::vector<float> expected;
    std::vector<YFilterSectionState> expectedStates;
    for (const std::int32_t forms : {64, 0, 2}) {
      YFilterCascade cascade;
      cascade.ReserveSections(64);
      cascade.KeepForms(forms);
      cascade.Design(kind, 6.0, 700.0, Rate, 1.0, 0.4, 3.0);
      ASSERT_GT(cascade.GetCount(), 2);
      const std::int32_t count = cascade.GetCount();
      std::vector<YFilterSectionState> states(count);
      std::vector<double> rows(7 * N);
      std::vector<float> samples = input;
      YFilterSectionState* memories[] = {states.data()};
      float* channels[] = {samples.data()};
      // Two blocks: the second runs through forms the first made.
      for (int block = 0; block < 2; ++block) {
        cascade.ProcessDynamic(memories, &count, channels, 1, N, still.data(), rows.data(), 0.0);
      }
      if (expected.empty()) {
        expected = samples;
        expectedStates = states;
        continue;
      }
      EXPECT_EQ(samples, expected) << forms << " forms";
      EXPECT_EQ(std::memcmp(states.data(), expectedStates.data(), states.size() * sizeof(YFilterSectionState)), 0);
    }
  }
}

}  // namespace

namespace {

// Designs that jump every 32 samples at random between peaks and shelves of ±24 dB, Q 0.1 to 10
// and 20 Hz to 20 kHz (what a flood of host automation does to a band), over a 60 Hz sine. A
// direct form's feedback memory holds outputs of the design before, which the next design's
// resonance can amplify hundreds of times; the state-variable memory stays on the signal's scale,
// so the output stays within a few times the largest gain any of the designs has at rest. Static
// bands run Process, dynamic bands ProcessDynamic with a moving and with a still gain.
TEST(FilterCascadeDynamic, DesignsThatJumpEveryFewSamplesStayBounded) {
  enum class Path { Static, DynamicMoving, DynamicStill };
  constexpr int Block = 32;
  constexpr int Blocks = 3000;
  const FilterKind kinds[] = {FilterKind::Peak, FilterKind::LowShelf, FilterKind::HighShelf,
                              FilterKind::LowShelfHO, FilterKind::HighShelfHO, FilterKind::BandShelfHO};
  for (const Path path : {Path::Static, Path::DynamicMoving, Path::DynamicStill}) {
    std::mt19937 random(21);
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<YFilterSectionState> states(64);
    YFilterSectionState* memories[] = {states.data()};
    const std::int32_t counts[] = {64};
    std::vector<double> rows(7 * Block);
    std::vector<float> samples(Block);
    std::vector<float> gain(Block);
    double largestGain = 0.0;
    double peak = 0.0;
    for (int b = 0; b < Blocks; ++b) {
      const FilterKind k = kinds[kind(random)];
      const double frequency = 20.0 * std::pow(1000.0, unit(random));
      const double q = 0.1 * std::pow(100.0, unit(random));
      const double order = 1.0 + 4.0 * unit(random);
      YFilterCascade cascade;
      cascade.Design(k, -24.0 + 48.0 * unit(random), frequency, Rate, q, 0.5, order);
      ASSERT_LE(cascade.GetCount(), 64);
      const double depth = path == Path::Static ? 0.0 : -24.0 + 48.0 * unit(random);
      for (int j = 0; j < Block; ++j) {
        const int n = b * Block + j;
        samples[j] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 60.0 * n / Rate));
        gain[j] = static_cast<float>(path == Path::DynamicMoving ? depth * (0.5 + 0.5 * std::sin(n * 0.01)) : depth);
      }
      // The largest gain this block's designs have at rest: the band's own, and a dynamic band's at
      // the far end of its gain.
      YFilterCascade atDepth;
      atDepth.Design(k, depth, frequency, Rate, q, 0.5, order);
      for (double f = 10.0; f < Rate / 2; f *= 1.02) {
        largestGain = std::max(largestGain, path == Path::Static ? cascade.MagnitudeDbAt(f, Rate)
                                                                 : atDepth.MagnitudeDbAt(f, Rate));
      }
      if (path == Path::Static) {
        cascade.Process(states.data(), 64, samples.data(), samples.data(), Block, 0.0);
      } else {
        float* channels[] = {samples.data()};
        cascade.ProcessDynamic(memories, counts, channels, 1, Block, gain.data(), rows.data(), 0.0);
      }
      for (float y : samples) {
        ASSERT_TRUE(std::isfinite(y));
        peak = std::max(peak, static_cast<double>(std::fabs(y)));
      }
    }
    const double bound = 4.0 * 0.5 * std::pow(10.0, largestGain / 20.0);
    EXPECT_LE(peak, bound) << "path " << static_cast<int>(path) << ": peak " << 20.0 * std::log10(peak) << " dBFS";
  }
}

}  // namespace

}  // namespace filter_cascade_dynamic_test
