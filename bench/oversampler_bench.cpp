#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/Comparison.h"
#include "bench/DirectFIR.h"
#include "bench/ScalarSections.h"
#include "dsp/filters/YFilterSection.h"
#include "dsp/oversampling/YOversampler.h"

namespace {

constexpr int kBlock = 512;

// The plain reference: the same twenty sections, ten up and ten down, one after another over the
// high-rate block in direct form.
struct SerialSections {
  explicit SerialSections(const YFilterSection* designed) {
    for (int k = 0; k < 20; ++k) sections[k] = designed[k % 10];
  }
  void Run(float* samples, int count) {
    for (int k = 0; k < 20; ++k) ScalarSectionOverBlock(sections[k], states[k], samples, count);
  }
  YFilterSection sections[20];
  YFilterSectionState states[20] = {};
};

// A channel's block through the oversampler: up, an identity processing, and down again.
struct OversampledBlock {
  OversampledBlock(int factor, bool highQuality) : input(kBlock), output(kBlock) {
    oversampler.SetRate(48000.0, factor, highQuality);
    oversampler.SizeChannel(channel, oversampler.GetBlockSize());
    for (int i = 0; i < kBlock; ++i) input[i] = static_cast<float>(0.5 * std::sin(0.05 * i));
  }
  void Run() {
    oversampler.Upsample(channel, input.data(), kBlock);
    oversampler.PrepareDown(channel, kBlock);
    oversampler.Downsample(channel, output.data(), kBlock, true);
    benchmark::DoNotOptimize(output.data());
  }
  YOversampler oversampler;
  YOversamplerChannel channel;
  std::vector<float> input;
  std::vector<float> output;
};

// One channel's 512-sample block up, through an identity processing, and down again.
void OversamplerBlock(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  OversampledBlock block(factor, false);
  const std::vector<float>& input = block.input;
  std::vector<float>& output = block.output;
  SerialSections reference(block.oversampler.GetSections());
  std::vector<float> high(kBlock * factor);
  CompareWithReference(
      state,
      [&](int) { block.Run(); },
      [&](int) {
        for (int i = 0; i < kBlock * factor; ++i) high[i] = i % factor == 0 ? input[i / factor] : 0.0f;
        reference.Run(high.data(), kBlock * factor);
        for (int i = 0; i < kBlock; ++i) output[i] += high[i * factor];
        benchmark::DoNotOptimize(output.data());
      },
      1.0, 64);
}

BENCHMARK(OversamplerBlock)->Arg(2)->Arg(4)->Arg(8);

// The high-quality mode's 512-sample block up and down, against the same FIR run directly in
// the time domain both ways.
void OversamplerBlockHighQuality(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  OversampledBlock block(factor, true);
  const std::vector<float>& input = block.input;
  std::vector<float>& output = block.output;
  const YFIRFilter& fir = block.oversampler.GetFIR();
  DirectFIR up(fir.GetCoefficients(), fir.GetLength(), kBlock * factor);
  DirectFIR down(fir.GetCoefficients(), fir.GetLength(), kBlock * factor);
  std::vector<float> high(kBlock * factor);
  CompareWithReference(
      state,
      [&](int) { block.Run(); },
      [&](int) {
        for (int i = 0; i < kBlock * factor; ++i) high[i] = i % factor == 0 ? input[i / factor] * factor : 0.0f;
        up.Run(high.data(), high.data(), kBlock * factor);
        down.Run(high.data(), high.data(), kBlock * factor);
        for (int i = 0; i < kBlock; ++i) output[i] += high[i * factor];
        benchmark::DoNotOptimize(output.data());
      },
      1.0, 16);
}

BENCHMARK(OversamplerBlockHighQuality)->Arg(2)->Arg(4)->Arg(8);

}  // namespace
