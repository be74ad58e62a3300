// The filter-cascade kernel and the saturation kernels against plain scalar loops doing the same
// work, in ns per sample in the same run: "ours_ns", "reference_ns" and "ratio" = ours / reference
// (below 1 means ours is faster). Denormals flushed, as the audio thread runs them.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/Comparison.h"
#include "bench/Noise.h"
#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/saturation/YSaturator.h"
#include "platform/PlatformDenormals.h"

namespace {

using T = SimdKernelTable;
using S = KernelSlot;

std::vector<YFilterSection> Cascade(int count) {
  std::vector<YFilterSection> sections(count);
  for (int i = 0; i < count; ++i) sections[i].Design(YFilterSection::Peak, 4.0, 300.0 + 1700.0 * i, 48000.0, 1.0);
  sections[0].pairingAllowed = 1;
  YFilterSection::PrepareCascade(sections.data(), count);
  return sections;
}

// The textbook cascade: every sample through every section, direct form, in double.
void ScalarCascade(const std::vector<YFilterSection>& sections, std::vector<YFilterSectionState>& states,
                   const float* input, float* output, int count) {
  const int n = static_cast<int>(sections.size());
  for (int i = 0; i < count; ++i) {
    double x = input[i];
    for (int k = 0; k < n; ++k) {
      const YFilterSection& f = sections[k];
      YFilterSectionState& s = states[k];
      const double y = f.b0 * x + f.b1 * s.x1 + f.b2 * s.x2 + f.c1 * s.y1 + f.c2 * s.y2;
      s = {y, x, s.y1, s.x1};
      x = y;
    }
    output[i] = static_cast<float>(x);
  }
}

// Arguments: sections, samples per block.
void CascadeArguments(benchmark::internal::Benchmark* b) {
  for (int sections : {1, 2, 4, 10}) {
    for (int samples : {8, 64, 256, 1024, 4096}) b->Args({sections, samples});
  }
}

template <bool Pairs>
void CascadeAgainstScalar(benchmark::State& state) {
  const platform::DenormalGuard denormals;
  const int count = static_cast<int>(state.range(0));
  const int samples = static_cast<int>(state.range(1));
  std::vector<YFilterSection> sections = Cascade(count);
  std::vector<YFilterSectionState> ours(count), reference(count);
  const std::vector<float> input = Noise(samples, 1);
  std::vector<float> output(samples);
  CompareWithReference(
      state,
      [&](int) {
        T::Get<S::FilterCascadeKernel>()(sections.data(), ours.data(), count, input.data(), output.data(), samples,
                                         Pairs);
        benchmark::ClobberMemory();
      },
      [&](int) {
        ScalarCascade(sections, reference, input.data(), output.data(), samples);
        benchmark::ClobberMemory();
      },
      samples);
}

// The pair form against the plain form of the same cascade.
void PairsAgainstPlain(benchmark::State& state) {
  const platform::DenormalGuard denormals;
  const int count = static_cast<int>(state.range(0));
  const int samples = static_cast<int>(state.range(1));
  std::vector<YFilterSection> paired = Cascade(count);
  std::vector<YFilterSection> plain = Cascade(count);
  std::vector<YFilterSectionState> pairedStates(count), plainStates(count);
  const std::vector<float> input = Noise(samples, 2);
  std::vector<float> output(samples);
  const auto cascade = T::Get<S::FilterCascadeKernel>();
  CompareWithReference(
      state,
      [&](int) {
        cascade(paired.data(), pairedStates.data(), count, input.data(), output.data(), samples, true);
        benchmark::ClobberMemory();
      },
      [&](int) {
        cascade(plain.data(), plainStates.data(), count, input.data(), output.data(), samples, false);
        benchmark::ClobberMemory();
      },
      samples);
}

constexpr int SaturationBlock = 1024;

// A kind-0 saturator (normalised, even-harmonic weight 0.5, mix 0.7) of the given amount on noise
// of the given level, against the per-sample formula whose shaped magnitude of |x| is magnitude(s, a).
template <class Magnitude>
void SineAgainstFormula(benchmark::State& state, double amount, float level, unsigned seed, Magnitude magnitude) {
  const platform::DenormalGuard denormals;
  YSaturator s;
  s.Setup(0, amount, true, false);
  s.evenFactor = 0.5f;
  s.mix = 0.7f;
  std::vector<float> input = Noise(SaturationBlock, seed);
  for (float& x : input) x *= level;
  std::vector<float> output(SaturationBlock);
  CompareWithReference(
      state,
      [&](int) {
        s.blockKernel(&s, nullptr, input.data(), output.data(), SaturationBlock);
        benchmark::ClobberMemory();
      },
      [&](int) {
        for (int i = 0; i < SaturationBlock; ++i) {
          const float x = input[i];
          const float m = magnitude(s, std::fabs(x));
          const float y = x < 0.0f ? -m : m;
          const float d = y - x;
          const float e = std::fmin(std::fabs(y), std::fabs(d));
          output[i] = x + s.mix * (d + s.evenFactor * e * e);
        }
        benchmark::ClobberMemory();
      },
      SaturationBlock);
}

// The saturator the modules run: clip, against the formula with the single-precision sine.
void SaturationProduction(benchmark::State& state) {
  SineAgainstFormula(state, 0.0, 1.4f, 3, [](const YSaturator& s, float a) {
    return a >= 1.0f ? s.top : std::sin(a * s.driveFactor) * s.scale * s.gain;
  });
}

// A knee at 0.3, a third of the samples beyond 1.
void SaturationKneeLoud(benchmark::State& state) {
  SineAgainstFormula(state, 0.3, 1.5f, 5, [](const YSaturator& s, float a) {
    if (a >= 1.0f) return s.top;
    if (!(a >= s.amount)) return a * s.gain;
    return (std::sin((a - s.amount) * s.driveFactor) * s.scale + s.amount) * s.gain;
  });
}

// The anti-aliased kind 0 against its formula in a plain loop.
void SaturationAntialiased(benchmark::State& state) {
  const platform::DenormalGuard denormals;
  YSaturator s;
  s.Setup(0, 0.0, true, true);
  s.evenFactor = 0.5f;
  s.mix = 0.7f;
  const std::vector<float> input = Noise(SaturationBlock, 4);
  std::vector<float> output(SaturationBlock);
  YSaturatorState ours{}, reference{};
  const auto kernel = T::Get<S::SaturationKernelSelector>()(true, false, false, 0);
  CompareWithReference(
      state,
      [&](int) {
        kernel(&s, &ours, input.data(), output.data(), SaturationBlock);
        benchmark::ClobberMemory();
      },
      [&](int) {
        constexpr double K = 1.5707963267948966;
        for (int i = 0; i < SaturationBlock; ++i) {
          const float x = input[i];
          const double u = x * K;
          const double f = std::fabs(x) > 1.0f ? std::fabs(u) - 0.5707963267948966 : 1.0 - std::cos(u);
          const double du = u - reference.previousInput;
          const double v =
              std::fabs(du) > 1e-10 ? (f - reference.previousAntiderivative) / du : reference.previousValue;
          reference = {u, f, v};
          const float y = static_cast<float>(v) * s.gain;
          const float d = y - x;
          const float e = std::fmin(std::fabs(y), std::fabs(d));
          output[i] = x + s.mix * (d + s.evenFactor * e * e);
        }
        benchmark::ClobberMemory();
      },
      SaturationBlock);
}

BENCHMARK(CascadeAgainstScalar<false>)->Name("CascadePlain")->Apply(CascadeArguments);
BENCHMARK(CascadeAgainstScalar<true>)->Name("CascadePairs")->Apply(CascadeArguments);
BENCHMARK(PairsAgainstPlain)->Apply(CascadeArguments);
BENCHMARK(SaturationProduction);
BENCHMARK(SaturationKneeLoud);
BENCHMARK(SaturationAntialiased);

}  // namespace
