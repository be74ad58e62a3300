/*
 * Times YFIRFilter::Process against DirectFIR in the same run, over nine pairs of factor and block
 * size. Both sides get the same coefficients, block length and sine input and write to one output
 * buffer, so the filtering is what differs.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/Comparison.h"
#include "bench/DirectFIR.h"
#include "dsp/fir/YFIRFilter.h"

namespace {

// The oversampler's tap count at 44100 Hz: 513, 1025 and 2049 for the factors 2, 4 and 8.
int TapsForFactor(int factor) { return factor == 2 ? 512 : factor == 4 ? 1024 : 2048; }

// FIR Process per output sample at a factor (range 0) and a block size (range 1).
void FIRProcess(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  const int block = static_cast<int>(state.range(1));
  const double rate = 44100.0;
  YFIRFilter filter;
  // The cutoff is 0.49 * 44100 = 21609 Hz, just under the base rate's 22050 Hz Nyquist limit,
  // while the design runs at the oversampled rate, 88200 Hz for factor 2.
  filter.DesignLowPass(0.49 * rate, factor * rate, TapsForFactor(factor), -1.0, true);
  filter.PrepareConvolution();
  YFIRFilterState channel;
  filter.PrepareState(channel, block);
  // Built from the designed filter's coefficients, so it has to follow DesignLowPass.
  DirectFIR reference(filter.GetCoefficients(), filter.GetLength(), block);
  std::vector<float> input(static_cast<std::size_t>(block));
  for (int i = 0; i < block; ++i) input[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * std::sin(0.05 * i));
  std::vector<float> output(input.size());
  CompareWithReference(
      state,
      [&](int) {
        filter.Process(channel, input.data(), output.data(), block);
        benchmark::DoNotOptimize(output.data());
      },
      [&](int) {
        reference.Run(input.data(), output.data(), block);
        benchmark::DoNotOptimize(output.data());
      },
      block, 16);
}

}  // namespace

BENCHMARK(FIRProcess)->ArgsProduct({{2, 4, 8}, {32, 512, 4096}});
