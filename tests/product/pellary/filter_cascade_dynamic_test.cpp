// A dynamic cascade (gain-carrying sections redesigned at every sample) against the same cascade
// in exact arithmetic: every factor from std::exp in double, every section a double direct form.
// The gain sweeps ±18 dB fast enough that every coefficient changes from sample to sample.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "product/pellary/YFilterCascade.h"

namespace {

constexpr double Rate = 48000.0;
constexpr double NepersPerDecibel = 0.11512925464970228;

struct Fixture {
  FilterKind kind;
  double order;
};

std::vector<double> ExactRun(const YFilterCascade& cascade, const std::vector<float>& input,
                             const std::vector<float>& gain) {
  const int count = cascade.GetCount();
  std::vector<YFilterSection> sections(cascade.GetSections(), cascade.GetSections() + count);
  std::vector<YFilterSectionState> states(count);
  std::vector<double> y(input.begin(), input.end());
  for (std::size_t j = 0; j < y.size(); ++j) {
    double factor = 1.0;
    for (int i = 0; i < count; ++i) {
      YFilterSection& s = sections[i];
      if (YFilterSection::CarriesGain(s.type)) {
        const double w = cascade.GetWeights()[i];
        if (w != 0.0) factor = std::exp(gain[j] * w * 0.5 * NepersPerDecibel);
        s.ComputeBiquad(factor);
      }
      YFilterSectionState& m = states[i];
      const double v = s.b0 * y[j] + s.b1 * m.x1 + s.b2 * m.x2 + s.c1 * m.y1 + s.c2 * m.y2;
      m.x2 = m.x1;
      m.x1 = y[j];
      m.y2 = m.y1;
      m.y1 = v;
      y[j] = static_cast<float>(v);
    }
  }
  return y;
}

TEST(FilterCascadeDynamic, OutputStaysWithinATenThousandthOfADecibelOfExactArithmetic) {
  const Fixture fixtures[] = {{FilterKind::Peak, 1.0}, {FilterKind::LowShelf, 1.0}, {FilterKind::HighShelf, 1.0},
                              {FilterKind::BandShelfOrderHO, 3.0}, {FilterKind::LowShelfHO, 2.0}};
  constexpr int N = 4096;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
  std::vector<float> input(N);
  for (float& x : input) x = uniform(random);
  std::vector<float> gain(N);
  for (int j = 0; j < N; ++j) gain[j] = static_cast<float>(18.0 * std::sin(2.0 * M_PI * j / 1500.0));
  for (const Fixture& f : fixtures) {
    YFilterCascade cascade;
    cascade.Design(f.kind, 6.0, 900.0, Rate, 1.2, 0.5, f.order);
    ASSERT_GT(cascade.GetCount(), 0);
    const std::vector<double> exact = ExactRun(cascade, input, gain);

    std::vector<YFilterSectionState> states(cascade.GetCount());
    YFilterSectionState* memories[] = {states.data()};
    const std::int32_t counts[] = {cascade.GetCount()};
    std::vector<float> ours = input;
    float* channels[] = {ours.data()};
    std::vector<double> rows(6 * N);
    cascade.ProcessDynamic(memories, counts, channels, 1, N, gain.data(), rows.data(), 0.0);

    double error = 0.0;
    double signal = 0.0;
    for (int j = 0; j < N; ++j) {
      error += (ours[j] - exact[j]) * (ours[j] - exact[j]);
      signal += exact[j] * exact[j];
    }
    // The difference as a level change of the whole output; float output rounding alone is ~5e-7 dB.
    const double decibels = 20.0 * std::log10(1.0 + std::sqrt(error / signal));
    EXPECT_LT(decibels, 1e-4) << "kind " << static_cast<int>(f.kind);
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
    std::vector<double> rows(6 * N);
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

}  // namespace
