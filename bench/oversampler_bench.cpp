#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/Comparison.h"
#include "bench/DirectFIR.h"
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
    for (int k = 0; k < 20; ++k) {
      const YFilterSection& s = sections[k];
      YFilterSectionState& m = states[k];
      for (int i = 0; i < count; ++i) {
        const double x = samples[i];
        const double y = s.b0 * x + s.b1 * m.x1 + s.b2 * m.x2 + s.c1 * m.y1 + s.c2 * m.y2;
        m.x2 = m.x1;
        m.x1 = x;
        m.y2 = m.y1;
        m.y1 = y;
        samples[i] = static_cast<float>(y);
      }
    }
  }
  YFilterSection sections[20];
  YFilterSectionState states[20] = {};
};

// One channel's 512-sample block up, through an identity processing, and down again.
void OversamplerBlock(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  YOversampler oversampler;
  oversampler.SetRate(48000.0, factor, false);
  YOversamplerChannel channel;
  oversampler.SizeChannel(channel, oversampler.GetBlockSize());
  std::vector<float> input(kBlock);
  for (int i = 0; i < kBlock; ++i) input[i] = static_cast<float>(0.5 * std::sin(0.05 * i));
  std::vector<float> output(kBlock);
  SerialSections reference(oversampler.GetSections());
  std::vector<float> high(kBlock * factor);
  CompareWithReference(
      state,
      [&](int) {
        oversampler.Upsample(channel, input.data(), kBlock);
        oversampler.PrepareDown(channel, kBlock);
        oversampler.Downsample(channel, output.data(), kBlock, true);
        benchmark::DoNotOptimize(output.data());
      },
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
  YOversampler oversampler;
  oversampler.SetRate(48000.0, factor, true);
  YOversamplerChannel channel;
  oversampler.SizeChannel(channel, oversampler.GetBlockSize());
  std::vector<float> input(kBlock);
  for (int i = 0; i < kBlock; ++i) input[i] = static_cast<float>(0.5 * std::sin(0.05 * i));
  std::vector<float> output(kBlock);
  const YFIRFilter& fir = oversampler.GetFIR();
  DirectFIR up(fir.GetCoefficients(), fir.GetLength(), kBlock * factor);
  DirectFIR down(fir.GetCoefficients(), fir.GetLength(), kBlock * factor);
  std::vector<float> high(kBlock * factor);
  CompareWithReference(
      state,
      [&](int) {
        oversampler.Upsample(channel, input.data(), kBlock);
        oversampler.PrepareDown(channel, kBlock);
        oversampler.Downsample(channel, output.data(), kBlock, true);
        benchmark::DoNotOptimize(output.data());
      },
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
