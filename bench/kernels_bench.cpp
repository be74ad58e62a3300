// The vector kernels against plain scalar loops of the same formulas, on blocks of 64 to 4096
// samples with flush-to-zero on, as the audio thread runs them. The dispatch benchmark compares a
// slot call with a direct call of the SSE2 body.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/Comparison.h"
#include "bench/Noise.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "platform/PlatformDenormals.h"

namespace {

using T = SimdKernelTable;
using S = KernelSlot;

// Times the kernel through the table against a reference doing the same work (a scalar loop, a
// direct call), under the audio thread's denormal mode; "ratio" below 1 means the kernel is faster.
template <typename Kernel, typename Scalar>
void CompareKernel(benchmark::State& state, Kernel kernel, Scalar scalar) {
  // The guard is made before either side runs and lives until the function returns, so kernel and
  // reference are timed in the same denormal mode.
  const platform::DenormalGuard flushDenormals;
  CompareWithReference(
      state,
      [&](int) {
        kernel();
        // ClobberMemory makes the compiler treat memory as read and written here, so the output
        // stores of a pass cannot be dropped as dead, nor merged with those of the next pass.
        benchmark::ClobberMemory();
      },
      [&](int) {
        scalar();
        benchmark::ClobberMemory();
      },
      static_cast<double>(state.range(0)));
}

void RampGainFloat(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> input = Noise(n, 1);
  std::vector<float> output(n);
  CompareKernel(
      state, [&] { T::Get<S::RampGainFloat>()(output.data(), input.data(), n, 0.5, 1e-4); },
      [&] {
        // The gain is accumulated in double and narrowed per sample, so the small step is not lost
        // to float rounding. For n = 4096 the last sample is scaled by 0.5 + 4095 * 1e-4 = 0.9095.
        double gain = 0.5;
        for (int i = 0; i < n; ++i, gain += 1e-4) output[i] = input[i] * static_cast<float>(gain);
      });
}

void ClampFloat(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> input = Noise(n, 2);
  std::vector<float> output(n);
  CompareKernel(
      state, [&] { T::Get<S::ClampFloat>()(output.data(), input.data(), n, -0.5f, 0.5f); },
      [&] {
        for (int i = 0; i < n; ++i) {
          // The upper limit is applied first, then the lower. A NaN fails the first comparison and
          // so leaves as 0.5, which is a result to keep if this expression is rewritten.
          const float upper = input[i] < 0.5f ? input[i] : 0.5f;
          output[i] = upper > -0.5f ? upper : -0.5f;
        }
      });
}

void MixTwoFloat(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> a = Noise(n, 3), b = Noise(n, 4);
  std::vector<float> output(n);
  CompareKernel(
      state, [&] { T::Get<S::MixTwoFloat>()(output.data(), a.data(), b.data(), n, 0.3f, 0.7f); },
      [&] {
        // The first gain, 0.3, belongs to a and the second, 0.7, to b; the sum is merely written
        // with b first.
        for (int i = 0; i < n; ++i) output[i] = b[i] * 0.7f + a[i] * 0.3f;
      });
}

void GatherStrided(benchmark::State& state, int stride) {
  const int n = static_cast<int>(state.range(0));
  // The input holds n * stride samples so that the last read, at (n - 1) * stride, stays inside.
  // With n = 64 and stride 3 that is index 189 of 192.
  const std::vector<float> input = Noise(n * stride, 5);
  std::vector<float> output(n);
  CompareKernel(
      state, [&] { T::Get<S::GatherStrided>()(output.data(), input.data(), n, stride); },
      [&] {
        for (int i = 0; i < n; ++i) output[i] = input[i * stride];
      });
}

void SumOfSquares(benchmark::State& state, int channelCount) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> a = Noise(n, 6), b = Noise(n, 7), c = Noise(n, 8);
  // There are three channel pointers whatever channelCount is, so channelCount must not exceed 3.
  // With two channels the third is generated but not read.
  const float* channels[] = {a.data(), b.data(), c.data()};
  std::vector<float> output(n);
  CompareKernel(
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
  const std::vector<float> left = Noise(n, 9), right = Noise(n, 10);
  std::vector<float> one(n), two(n);
  const float gain = 0.9f, balance = 0.2f, width = 0.6f;
  CompareKernel(
      state,
      [&] {
        T::Get<S::StereoWidthBalance>()(one.data(), two.data(), left.data(), right.data(), n, gain, balance, width,
                                        false, nullptr);
      },
      [&] {
        // The same matrix from the same inputs, unknown to the compiler as they are to the kernel:
        // the width as an equal-power pair, the balance, then the gain.
        float g = gain, b = balance, w = width;
        // The captured settings are constants, which would let the compiler fold the whole matrix
        // away. DoNotOptimize on writable copies makes it assume they may have changed, so the
        // coefficients are worked out in every pass.
        benchmark::DoNotOptimize(g);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(w);
        // The factor u makes b0 * b0 + b1 * b1 equal 1 for any width. With w = 0.6, u is about
        // 0.606, b0 about 0.243 and b1 about 0.970.
        const float u = 0.5f / std::sqrt(0.5f + 0.5f * (w * w));
        const float b0 = u * (1.0f - w), b1 = u * (1.0f + w);
        const bool toRight = b >= 0.0f;
        // The balance moves part of one channel into the other: p and q weigh the widened left and
        // right in the first output, rr and ss in the second. With b = 0.2 and g = 0.9, p = 0.72,
        // q = 0, rr = 0.18 and ss = 0.9.
        const float p = toRight ? (1.0f - b) * g : g, q = toRight ? 0.0f : -b * g;
        const float rr = toRight ? b * g : 0.0f, ss = toRight ? g : (1.0f + b) * g;
        // Width and balance are multiplied into four coefficients ahead of the loop, which leaves
        // two products and one addition per output sample. In the example f1 is about 0.698 and f0
        // about 0.175.
        const float f0 = q * b1 + p * b0, f1 = q * b0 + p * b1, e0 = ss * b1 + rr * b0, e1 = ss * b0 + rr * b1;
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
  CompareKernel(
      state, [&] { T::Get<S::QuadraticRampFloat>()(&curve, output.data(), 0.0, 1.0 / n, n); },
      [&] {
        const float a = 0.5f, b = -0.25f, c = 0.1f;
        for (int i = 0; i < n; ++i) {
          // The position is computed from the index in double rather than summed up, so no error
          // builds up along the block. For n = 64 the last position is 63 / 64 = 0.984375.
          const float x = static_cast<float>(i * (1.0 / n));
          output[i] = (a * x + b) * x + c;
        }
      });
}

// Positions in 0 to 1, as a curve segment maps them.
std::vector<float> Positions(int count, unsigned seed) {
  std::vector<float> values = Noise(count, seed);
  // Noise from -1 to 1 is mapped to 0 to 1, since std::pow gives NaN for a negative base with a
  // fractional exponent.
  for (float& value : values) value = 0.5f + 0.5f * value;
  return values;
}

void PowerMapFloat(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const PowerCurve curve{0.0, 1.0, 0.0, 1.0, 1.7, 0.6};
  const std::vector<float> input = Positions(n, 11);
  std::vector<float> output(n);
  CompareKernel(
      state, [&] { T::Get<S::PowerMapFloat>()(&curve, output.data(), input.data(), n); },
      [&] {
        PowerCurve record = curve;
        // The copy handed to DoNotOptimize hides the curve's values, so std::pow cannot be
        // specialised for exponents known at compile time.
        benchmark::DoNotOptimize(record);
        const float shift = static_cast<float>(record.shift), scale = static_cast<float>(record.scale);
        const float offset = static_cast<float>(record.offset), amplitude = static_cast<float>(record.amplitude);
        const float p = static_cast<float>(record.p), q = static_cast<float>(record.q);
        for (int i = 0; i < n; ++i) {
          const float w = 1.0f - std::pow((input[i] + shift) * scale, p);
          // A scaled position above 1 makes w negative, and the second power would then be NaN;
          // holding v at 0 turns such a sample into amplitude + offset.
          const float v = w > 0.0f ? w : 0.0f;
          output[i] = (1.0f - std::pow(v, q)) * amplitude + offset;
        }
      });
}

void SineRampDouble(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const SineCurve curve{0.0, 0.0, 1.0, 6.283185307179586};
  std::vector<double> output(n);
  const double step = 1.0 / n;
  CompareKernel(
      state, [&] { T::Get<S::SineRampDouble>()(&curve, output.data(), 0.0, step, n); },
      [&] {
        SineCurve record = curve;
        benchmark::DoNotOptimize(record);
        double position = 0.0;
        for (int i = 0; i < n; ++i, position += step) {
          // Subtracting half of pi starts the sine at its lowest point: where position equals
          // origin, the output is base - amplitude.
          const double phase = (position - record.origin) * record.rate - 1.5707963267948966;
          output[i] = std::sin(phase) * record.amplitude + record.base;
        }
      });
}

// The cost of the table: a bound slot against a direct call of the same body.
void SlotCall(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> input = Noise(n, 12);
  std::vector<float> output(n);
  // Both sides receive the same arguments, and the slot is fetched inside the timed call, so the
  // lookup counts towards the table's cost.
  CompareKernel(
      state, [&] { T::Get<S::ScaleOffsetFloat>()(output.data(), input.data(), n, 0.5f, 0.1f); },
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
// The extra block of 8 samples makes the call itself a larger share of the time than in the blocks
// from 64 upwards.
BENCHMARK(SlotCall)->Arg(8)->Apply(Blocks);

}  // namespace
