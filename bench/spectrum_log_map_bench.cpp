#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "analyzer/spectrum/YLogSpectrum.h"
#include "bench/Comparison.h"

namespace {

// The display grid (1024 points, 20 Hz to 20 kHz) of an FFT size (range 0) at 48 kHz, once per
// call, against a plain linear interpolation of the bins at every grid point.
void LogSpectrumMap(benchmark::State& state) {
  const int fftSize = static_cast<int>(state.range(0));
  YLogSpectrum grid;
  grid.Setup(fftSize, 1024, 48000.0, 20.0, 20000.0);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> magnitude(1e-6f, 1.0f);
  std::vector<float> bins(static_cast<std::size_t>(fftSize / 2) + 1);
  for (float& bin : bins) bin = magnitude(random);
  std::vector<float> out(1024);
  const float* positions = grid.GetBinPositions();
  CompareWithReference(
      state,
      [&](int) {
        grid.Map(bins.data(), out.data(), true, false);
        benchmark::DoNotOptimize(out.data());
      },
      [&](int) {
        for (int p = 0; p < 1024; ++p) {
          const int b = static_cast<int>(positions[p]);
          const float d = positions[p] - static_cast<float>(b);
          out[static_cast<std::size_t>(p)] = bins[static_cast<std::size_t>(b)] +
                                             d * (bins[static_cast<std::size_t>(b) + 1] - bins[static_cast<std::size_t>(b)]);
        }
        benchmark::DoNotOptimize(out.data());
      });
}

}  // namespace

BENCHMARK(LogSpectrumMap)->Arg(4096)->Arg(16384)->Arg(65536);
