// The smoothing kernel's two forms against each other and the direct form against a plain FIR:
// where the FFT convolution overtakes the direct one decides the kernel's fast half width.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "analyzer/smoothing/YSmoothingKernel.h"
#include "bench/Comparison.h"
#include "bench/Noise.h"
#include "bench/DirectFIR.h"

namespace {

// Range 0: the half width; range 1: the points of one period. The FFT form at any half width
// against the direct form.
void PeriodicFFTAgainstDirect(benchmark::State& state) {
  const int h = static_cast<int>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  YSmoothingKernel kernel(static_cast<double>(h));
  kernel.SetFastHalfWidth(0);
  const auto x = Noise(n);
  std::vector<float> y(static_cast<std::size_t>(n));
  kernel.ApplyPeriodic(x.data(), y.data(), n, true);
  state.SetLabel("ApplyPeriodic FFT form vs direct form");
  CompareWithReference(
      state,
      [&](int) {
        kernel.ApplyPeriodic(x.data(), y.data(), n, true);
        benchmark::DoNotOptimize(y.data());
      },
      [&](int) {
        kernel.ApplyPeriodic(x.data(), y.data(), n, false);
        benchmark::DoNotOptimize(y.data());
      },
      n, 16);
}

// The direct form against a plain FIR of the same taps over the wrapped period.
void PeriodicDirectAgainstPlainFIR(benchmark::State& state) {
  const int h = static_cast<int>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  YSmoothingKernel kernel(static_cast<double>(h));
  const auto x = Noise(n);
  std::vector<float> y(static_cast<std::size_t>(n));
  std::vector<float> wrapped(static_cast<std::size_t>(n + 2 * h));
  for (int i = 0; i < n + 2 * h; ++i) wrapped[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(((i - h) % n + n) % n)];
  std::vector<float> plainOut(wrapped.size());
  DirectFIR plain(kernel.GetCoefficients(), kernel.GetCount(), static_cast<int>(wrapped.size()));
  state.SetLabel("ApplyPeriodic direct form vs plain FIR");
  CompareWithReference(
      state,
      [&](int) {
        kernel.ApplyPeriodic(x.data(), y.data(), n, false);
        benchmark::DoNotOptimize(y.data());
      },
      [&](int) {
        plain.Run(wrapped.data(), plainOut.data(), static_cast<int>(wrapped.size()));
        benchmark::DoNotOptimize(plainOut.data());
      },
      n, 16);
}

// A 1024-point display spectrum, edges repeated: the fast form against the direct one.
void AverageFastAgainstDirect(benchmark::State& state) {
  const int h = static_cast<int>(state.range(0));
  YSmoothingKernel kernel(static_cast<double>(h));
  const auto x = Noise(1024);
  std::vector<float> y(1024);
  kernel.ApplyAverage(x.data(), y.data(), 1024, true);
  CompareWithReference(
      state,
      [&](int) {
        kernel.ApplyAverage(x.data(), y.data(), 1024, true);
        benchmark::DoNotOptimize(y.data());
      },
      [&](int) {
        kernel.ApplyAverage(x.data(), y.data(), 1024, false);
        benchmark::DoNotOptimize(y.data());
      });
}

void HalfWidthsAndPeriods(benchmark::internal::Benchmark* b) {
  for (int n : {256, 2048}) {
    for (int h : {8, 16, 24, 31, 64, 128, 256}) b->Args({h, n});
  }
}

}  // namespace

BENCHMARK(PeriodicFFTAgainstDirect)->Apply(HalfWidthsAndPeriods);
BENCHMARK(PeriodicDirectAgainstPlainFIR)->Apply(HalfWidthsAndPeriods);
BENCHMARK(AverageFastAgainstDirect)->Arg(16)->Arg(31)->Arg(64)->Arg(256);
