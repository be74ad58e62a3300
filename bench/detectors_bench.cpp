// The measuring pieces of the modulators and dynamic bands against plain scalar code doing the same
// job, in ns per sample at 48 kHz in blocks of 512: "ours_ns", "reference_ns" and "ratio" = ours /
// reference (below 1 means ours is faster). Denormals flushed, as the audio thread runs them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "bench/Comparison.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "modulation/modulators/YLevelDetector.h"
#include "modulation/modulators/YSideChainFilter.h"
#include "modulation/modulators/YSlidingMaximum.h"
#include "modulation/modulators/YTransientDetector.h"
#include "platform/PlatformDenormals.h"

namespace {

constexpr int kBlock = 512;
constexpr double kRate = 48000.0;

std::vector<float> Power(int count) {
  std::mt19937 random(1);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  std::vector<float> values(count);
  for (int i = 0; i < count; ++i) {
    const float v = noise(random) * ((i / 2000) % 2 == 0 ? 0.8f : 0.05f);
    values[i] = v * v;
  }
  return values;
}

// The plain peak follower: the square root of the power, a one-pole attack and release.
struct ScalarFollower {
  float Block(float* samples) {
    float maximum = 0.0f;
    for (int i = 0; i < kBlock; ++i) {
      const double x = std::sqrt(samples[i]);
      envelope = (envelope - x) * (envelope < x ? attack : release) + x;
      samples[i] = static_cast<float>(envelope);
      maximum = std::max(maximum, samples[i]);
    }
    return maximum;
  }
  double attack = std::exp(-1.0 / (0.001 * kRate));
  double release = std::exp(-1.0 / (0.01 * kRate));
  double envelope = 0.0;
};

// Settings rows: 0 defaults, 1 running mean of 10 ms, 2 one-pole with hold, 3 and 4 sliding holds of
// 480 and 48000 samples, 5 logarithmic attack and release, 6 custom curves, 7 automatic release,
// 8 a dynamic band's defaults.
YLevelDetectorSettings Row(int row) {
  YLevelDetectorSettings s;
  s.SampleRate = kRate;
  switch (row) {
    case 1: s.RMSLength = 0.01; break;
    case 2: s.RMSLength = 0.005; s.TrueRMS = false; s.TrueHold = false; s.PeakHold = 0.01; break;
    case 3: s.PeakHold = 480.0 / kRate; break;
    case 4: s.PeakHold = 1.0; break;
    case 5: s.AttackMode = s.ReleaseMode = YLevelDetectorSettings::Extreme; break;
    case 6: s.AttackMode = s.ReleaseMode = YLevelDetectorSettings::Custom; break;
    case 7: s.ReleaseTimeMode = YLevelDetectorSettings::Automatic; break;
    case 8:
      // A dynamic equalizer band's defaults at 1 kHz: a running mean and a hold of 2 ms, an attack
      // of one period and a release of five that follows the signal.
      s.RMSLength = s.PeakHold = 0.002;
      s.Attack = 0.001;
      s.Release = 0.005;
      s.Threshold = 0.0;
      s.ReleaseTimeMode = YLevelDetectorSettings::Opto;
      break;
    default: break;
  }
  return s;
}

void LevelDetectorAgainstScalarFollower(benchmark::State& state) {
  const platform::DenormalGuard denormals;
  YLevelDetector detector;
  detector.Prepare(Row(static_cast<int>(state.range(0))));
  YLevelDetectorState detectorState;
  detector.BindState(detectorState);
  ScalarFollower follower;
  const std::vector<float> power = Power(kBlock * 64);
  std::vector<float> block(kBlock);
  CompareWithReference(
      state,
      [&](int i) {
        std::copy_n(power.data() + (i % 64) * kBlock, kBlock, block.data());
        detector.Process(detectorState, block.data(), kBlock);
        benchmark::DoNotOptimize(block.data());
      },
      [&](int i) {
        std::copy_n(power.data() + (i % 64) * kBlock, kBlock, block.data());
        benchmark::DoNotOptimize(follower.Block(block.data()));
      },
      kBlock, 64);
}
BENCHMARK(LevelDetectorAgainstScalarFollower)->DenseRange(0, 8);

// The maximum of the last H + 1 samples, searched in full for every sample.
void SlidingMaximumAgainstNaiveWindow(benchmark::State& state) {
  const int window = static_cast<int>(state.range(0)) + 1;
  YSlidingMaximum maximum;
  maximum.SetLength(window, true);
  const std::vector<float> power = Power(kBlock * 64);
  std::vector<float> ring(window, 0.0f);
  int at = 0;
  std::vector<float> block(kBlock);
  CompareWithReference(
      state,
      [&](int i) {
        std::copy_n(power.data() + (i % 64) * kBlock, kBlock, block.data());
        maximum.Process(block.data(), kBlock);
        benchmark::DoNotOptimize(block.data());
      },
      [&](int i) {
        const float* in = power.data() + (i % 64) * kBlock;
        for (int k = 0; k < kBlock; ++k) {
          ring[at] = in[k];
          at = at + 1 == window ? 0 : at + 1;
          block[k] = *std::max_element(ring.begin(), ring.end());
        }
        benchmark::DoNotOptimize(block.data());
      },
      kBlock, 1);
}
BENCHMARK(SlidingMaximumAgainstNaiveWindow)->Arg(480)->Arg(48000);

// Two running means in scalar code: the RMS over 50 ms, its mean, and the rising ratio.
struct ScalarTransients {
  explicit ScalarTransients(int length) : first(length, 0.0f), second(length, 0.0f), inverse(1.0 / length) {}
  void Block(const float* input, float* output) {
    const int length = static_cast<int>(first.size());
    for (int i = 0; i < kBlock; ++i) {
      sum1 += input[i] - first[at];
      first[at] = input[i];
      const auto m = static_cast<float>(std::sqrt(std::max(sum1 * inverse, 0.0)));
      const double previous = sum2;
      sum2 += m - second[at];
      second[at] = m;
      at = at + 1 == length ? 0 : at + 1;
      const double u = std::max(sum2 * inverse, 1e-8) / std::max(previous * inverse, 1e-8);
      output[i] = u > 1.0 ? static_cast<float>(input[i] * std::min((u - 1.0) * 1.088, 0.0039) / 0.0039) : 0.0f;
    }
  }
  std::vector<float> first;
  std::vector<float> second;
  double inverse;
  double sum1 = 0.0;
  double sum2 = 0.0;
  int at = 0;
};

void TransientAttackAgainstScalarMeans(benchmark::State& state) {
  const platform::DenormalGuard denormals;
  YTransientDetector detector;
  detector.Setup(kRate);
  ScalarTransients reference(static_cast<int>(0.05 * kRate));
  const std::vector<float> power = Power(kBlock * 64);
  std::vector<float> out(kBlock);
  CompareWithReference(
      state,
      [&](int i) {
        detector.ProcessAttack(power.data() + (i % 64) * kBlock, out.data(), kBlock, true);
        benchmark::DoNotOptimize(out.data());
      },
      [&](int i) {
        reference.Block(power.data() + (i % 64) * kBlock, out.data());
        benchmark::DoNotOptimize(out.data());
      },
      kBlock, 64);
}
BENCHMARK(TransientAttackAgainstScalarMeans);

// Stages: 0 every stage, 1 weighting, 2 loudness, 3 low-pass and high-pass, 4 equalizer, 5 three-phase,
// 6 gain. The reference is the bare cascade kernel over the same samples with the stage's sections
// (the weighting's four for the gain and the equalizer, which have no sections of their own here).
void SideChainChannelAgainstBareCascade(benchmark::State& state) {
  const platform::DenormalGuard denormals;
  const int stage = static_cast<int>(state.range(0));
  YSideChainFilter filter;
  filter.Initialize(nullptr);
  filter.EnabledSideChain = stage == 0 || stage == 3;
  if (filter.EnabledSideChain) {
    filter.SideChainMinF = 60.0;
    filter.SideChainMaxF = 9000.0;
  }
  filter.DynamicsPsychoAcousticPrefiltering = stage == 0 || stage == 1;
  filter.DynamicsPsychoAcousticPrefilteringITU1770 = stage == 0 || stage == 2;
  filter.SideChainEqEnabled = stage == 0 || stage == 4;
  filter.ThreePhaseFiltering = stage == 0 || stage == 5;
  filter.SideChainGain = stage == 0 || stage == 6 ? 1.5 : 1.0;
  filter.SetMaximumBlockLength(kBlock);
  filter.SetSampleRate(kRate);
  YSideChainChannel channels[2];
  filter.ResetChannel(channels[0]);
  filter.ResetChannel(channels[1]);
  // The reference runs every section the stage runs, as one cascade per channel.
  std::vector<YFilterSection> sections;
  auto add = [&sections](const YFilterSection* from, int count) { sections.insert(sections.end(), from, from + count); };
  if (filter.DynamicsPsychoAcousticPrefiltering || stage == 4 || stage == 6) add(filter.Weighting, 4);
  if (filter.DynamicsPsychoAcousticPrefilteringITU1770) add(filter.Loudness, 2);
  if (filter.EnabledSideChain) {
    add(&filter.LowPass, 1);
    add(&filter.HighPass, 1);
  }
  if (filter.ThreePhaseFiltering) {
    add(filter.AllPassA, 4);
    add(filter.AllPassB, 4);
  }
  std::vector<YFilterSectionState> states(sections.size() * 2);
  const int count = static_cast<int>(sections.size());
  std::vector<float> input(kBlock * 2);
  std::mt19937 random(2);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  for (float& v : input) v = noise(random);
  std::vector<float> out(kBlock * 2);
  CompareWithReference(
      state,
      [&](int) {
        for (int c = 0; c < 2; ++c) {
          filter.ProcessChannel(channels[c], input.data() + c * kBlock, out.data() + c * kBlock, kBlock, true);
        }
        benchmark::DoNotOptimize(out.data());
      },
      [&](int) {
        for (int c = 0; c < 2; ++c) {
          SimdKernelTable::Get<KernelSlot::FilterCascadeKernel>()(sections.data(), states.data() + c * count, count,
                                                                  input.data() + c * kBlock, out.data() + c * kBlock,
                                                                  kBlock, true);
        }
        benchmark::DoNotOptimize(out.data());
      },
      2.0 * kBlock, 64);
}
BENCHMARK(SideChainChannelAgainstBareCascade)->DenseRange(0, 6);

}  // namespace
