// The vector kernels against plain scalar loops of the same formulas, on blocks of 64 to 4096
// samples with flush-to-zero on, as the audio thread runs them. Each benchmark times the kernel
// through the table; the counter "scalar/kernel" is how many times longer the scalar loop took in
// the same run. The dispatch benchmarks compare a slot call with a direct call of the SSE2 body.

#include <benchmark/benchmark.h>
#include <xmmintrin.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"

namespace {

using T = SimdKernelTable;
using S = KernelSlot;

std::vector<float> RandomFloats(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> values(count);
  for (float& value : values) value = uniform(random);
  return values;
}

template <typename Function>
double SecondsPerCall(Function function) {
  using Clock = std::chrono::steady_clock;
  function();
  long calls = 0;
  const auto start = Clock::now();
  auto elapsed = Clock::duration::zero();
  while (elapsed < std::chrono::milliseconds(20)) {
    for (int i = 0; i < 64; ++i) {
      function();
      benchmark::ClobberMemory();
    }
    calls += 64;
    elapsed = Clock::now() - start;
  }
  return std::chrono::duration<double>(elapsed).count() / static_cast<double>(calls);
}

// Times kernel in the benchmark loop and reports reference's time relative to it.
template <typename Kernel, typename Reference>
void Compare(benchmark::State& state, const char* counter, Kernel kernel, Reference reference) {
  _mm_setcsr(_mm_getcsr() | 0x8040);  // flush-to-zero and denormals-are-zero
  for (auto _ : state) {
    kernel();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters[counter] = SecondsPerCall(reference) / SecondsPerCall(kernel);
}

template <typename Kernel, typename Scalar>
void AgainstScalar(benchmark::State& state, Kernel kernel, Scalar scalar) {
  Compare(state, "scalar/kernel", kernel, scalar);
}

void RampGainFloat(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> input = RandomFloats(n, 1);
  std::vector<float> output(n);
  AgainstScalar(
      state, [&] { T::Get<S::RampGainFloat>()(output.data(), input.data(), n, 0.5, 1e-4); },
      [&] {
        double gain = 0.5;
        for (int i = 0; i < n; ++i, gain += 1e-4) output[i] = input[i] * static_cast<float>(gain);
      });
}

void ClampFloat(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> input = RandomFloats(n, 2);
  std::vector<float> output(n);
  AgainstScalar(
      state, [&] { T::Get<S::ClampFloat>()(output.data(), input.data(), n, -0.5f, 0.5f); },
      [&] {
        for (int i = 0; i < n; ++i) {
          const float upper = input[i] < 0.5f ? input[i] : 0.5f;
          output[i] = upper > -0.5f ? upper : -0.5f;
        }
      });
}

void MixTwoFloat(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> a = RandomFloats(n, 3), b = RandomFloats(n, 4);
  std::vector<float> output(n);
  AgainstScalar(
      state, [&] { T::Get<S::MixTwoFloat>()(output.data(), a.data(), b.data(), n, 0.3f, 0.7f); },
      [&] {
        for (int i = 0; i < n; ++i) output[i] = b[i] * 0.7f + a[i] * 0.3f;
      });
}

void GatherStrided(benchmark::State& state, int stride) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> input = RandomFloats(n * stride, 5);
  std::vector<float> output(n);
  AgainstScalar(
      state, [&] { T::Get<S::GatherStrided>()(output.data(), input.data(), n, stride); },
      [&] {
        for (int i = 0; i < n; ++i) output[i] = input[i * stride];
      });
}

void SumOfSquares(benchmark::State& state, int channelCount) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> a = RandomFloats(n, 6), b = RandomFloats(n, 7), c = RandomFloats(n, 8);
  const float* channels[] = {a.data(), b.data(), c.data()};
  std::vector<float> output(n);
  AgainstScalar(
      state, [&] { T::Get<S::SumOfSquares>()(output.data(), channels, channelCount, n); },
      [&] {
        for (int i = 0; i < n; ++i) {
          float sum = 0.0f;
          for (int channel = 0; channel < channelCount; ++channel) sum += channels[channel][i] * channels[channel][i];
          output[i] = sum;
        }
      });
}

void StereoWidthBalance(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> left = RandomFloats(n, 9), right = RandomFloats(n, 10);
  std::vector<float> one(n), two(n);
  AgainstScalar(
      state,
      [&] {
        T::Get<S::StereoWidthBalance>()(one.data(), two.data(), left.data(), right.data(), n, 0.9f, 0.2f, 0.6f, false,
                                        nullptr);
      },
      [&] {
        const float f0 = 0.12f, f1 = 0.6f, e0 = 0.7f, e1 = 0.2f;
        for (int i = 0; i < n; ++i) {
          one[i] = left[i] * f1 + right[i] * f0;
          two[i] = left[i] * e1 + right[i] * e0;
        }
      });
}

void QuadraticRampFloat(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const QuadraticCurve curve{0.5, -0.25, 0.1};
  std::vector<float> output(n);
  AgainstScalar(
      state, [&] { T::Get<S::QuadraticRampFloat>()(&curve, output.data(), 0.0, 1.0 / n, n); },
      [&] {
        const float a = 0.5f, b = -0.25f, c = 0.1f;
        for (int i = 0; i < n; ++i) {
          const float x = static_cast<float>(i * (1.0 / n));
          output[i] = (a * x + b) * x + c;
        }
      });
}

void PowerMapFloat(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const PowerCurve curve{0.0, 1.0, 0.0, 1.0, 1.7, 0.6};
  const std::vector<float> input = RandomFloats(n, 11);
  std::vector<float> output(n);
  AgainstScalar(
      state, [&] { T::Get<S::PowerMapFloat>()(&curve, output.data(), input.data(), n); },
      [&] {
        for (int i = 0; i < n; ++i) {
          const float w = 1.0f - std::pow(input[i], 1.7f);
          const float v = w > 0.0f ? w : 0.0f;
          output[i] = 1.0f - std::pow(v, 0.6f);
        }
      });
}

void SineRampDouble(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const SineCurve curve{0.0, 0.0, 1.0, 6.283185307179586};
  std::vector<double> output(n);
  AgainstScalar(
      state, [&] { T::Get<S::SineRampDouble>()(&curve, output.data(), 0.0, 1.0 / n, n); },
      [&] {
        for (int i = 0; i < n; ++i) output[i] = std::sin(i * (1.0 / n) * 6.283185307179586 - 1.5707963267948966);
      });
}

// The cost of the table: a bound slot against a direct call of the same body.
void SlotCall(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> input = RandomFloats(n, 12);
  std::vector<float> output(n);
  Compare(
      state, "direct/slot", [&] { T::Get<S::ScaleOffsetFloat>()(output.data(), input.data(), n, 0.5f, 0.1f); },
      [&] { sse2::ScaleOffsetFloat(output.data(), input.data(), n, 0.5f, 0.1f); });
}

void Blocks(benchmark::internal::Benchmark* benchmark) {
  for (const int n : {64, 256, 1024, 4096}) benchmark->Arg(n);
}

BENCHMARK(RampGainFloat)->Apply(Blocks);
BENCHMARK(ClampFloat)->Apply(Blocks);
BENCHMARK(MixTwoFloat)->Apply(Blocks);
BENCHMARK_CAPTURE(GatherStrided, stride2, 2)->Apply(Blocks);
BENCHMARK_CAPTURE(GatherStrided, stride3, 3)->Apply(Blocks);
BENCHMARK_CAPTURE(GatherStrided, stride4, 4)->Apply(Blocks);
BENCHMARK_CAPTURE(SumOfSquares, twoChannels, 2)->Apply(Blocks);
BENCHMARK_CAPTURE(SumOfSquares, threeChannels, 3)->Apply(Blocks);
BENCHMARK(StereoWidthBalance)->Apply(Blocks);
BENCHMARK(QuadraticRampFloat)->Apply(Blocks);
BENCHMARK(PowerMapFloat)->Apply(Blocks);
BENCHMARK(SineRampDouble)->Apply(Blocks);
BENCHMARK(SlotCall)->Arg(8)->Apply(Blocks);

}  // namespace
