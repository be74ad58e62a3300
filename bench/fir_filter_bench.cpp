#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/Comparison.h"
#include "dsp/fir/YFIRFilter.h"

namespace {

// The oversampler's tap count at 44100 Hz: 513, 1025 and 2049 for the factors 2, 4 and 8.
int TapsForFactor(int factor) { return factor == 2 ? 512 : factor == 4 ? 1024 : 2048; }

// The plain reference: a time-domain FIR over a linear history, one multiply-add per tap and
// output sample, with the output samples as the inner loop so the compiler can vectorise it.
struct DirectFIR {
  explicit DirectFIR(const float* taps, int count, int block)
      : h(taps, taps + count), history(static_cast<std::size_t>(count - 1 + block), 0.0f) {}
  void Run(const float* in, float* out, int n) {
    const int len = static_cast<int>(h.size());
    std::memcpy(history.data() + len - 1, in, sizeof(float) * static_cast<std::size_t>(n));
    std::fill(out, out + n, 0.0f);
    for (int k = 0; k < len; ++k) {
      const float tap = h[static_cast<std::size_t>(len - 1 - k)];
      const float* x = history.data() + k;
      for (int i = 0; i < n; ++i) out[i] += tap * x[i];
    }
    std::memmove(history.data(), history.data() + n, sizeof(float) * static_cast<std::size_t>(len - 1));
  }
  std::vector<float> h;
  std::vector<float> history;
};

// FIR Process per output sample at a factor (range 0) and a block size (range 1).
void FIRProcess(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  const int block = static_cast<int>(state.range(1));
  const double rate = 44100.0;
  YFIRFilter filter;
  filter.DesignLowPass(0.49 * rate, factor * rate, TapsForFactor(factor), -1.0, true);
  filter.PrepareConvolution();
  YFIRFilterState channel;
  filter.PrepareState(channel, block);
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
