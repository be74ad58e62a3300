// A chain processor's step meters (the peak of the step's channels as its square root and in dB,
// through the plug-in's meter setters) against a plain scalar max-abs loop that feeds the same two
// values, on 2 channels of 64, 256 and 1024 samples.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BenchModule.h"
#include "Comparison.h"
#include "plugin/container/YAudioPluginWithFXProcessor.h"

namespace {

void MeterUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  constexpr int kChannels = 2;
  BenchModule module;
  const YPluginCreationInfo info(&module, module.GetName(), YString("KelvoryVST3"));
  YAudioPluginWithFX host(info);
  host.processorFlags |= YAudioPluginWithFX::ShowsMeters;
  auto* processor = new YAudioPluginWithFX::Processor(
      host, YString("Bench"), YString("Bench 1"), YString("Bench"),
      [](const YPluginCreationInfo& made) -> YAudioPlugin* { return new YAudioPlugin(made); }, true);
  std::vector<std::vector<float>> data(kChannels, std::vector<float>(n));
  for (int c = 0; c < kChannels; ++c) {
    for (int k = 0; k < n; ++k) data[c][k] = 0.001f * static_cast<float>((k * 37 + c * 11) % 1000) - 0.5f;
  }
  const float* channels[kChannels] = {data[0].data(), data[1].data()};
  double linear = 0.0;
  double decibels = 0.0;
  CompareWithReference(
      state,
      [&](int) {
        processor->UpdateInputMeters(channels, n, kChannels);
        benchmark::DoNotOptimize(processor->GetMeter(YAudioPluginWithFX::Processor::In).GetEdited());
      },
      [&](int) {
        float peak = 0.0f;
        for (int c = 0; c < kChannels; ++c) {
          for (int k = 0; k < n; ++k) peak = std::max(peak, std::fabs(channels[c][k]));
        }
        linear = std::max(linear * 0.999, std::sqrt(static_cast<double>(peak)));
        decibels = std::max(decibels - 0.01, 20.0 * std::log10(std::max(static_cast<double>(peak), 1e-10)));
        benchmark::DoNotOptimize(linear);
        benchmark::DoNotOptimize(decibels);
      },
      static_cast<double>(kChannels) * n, 256);
  host.GetMeterMarks().Drain([](YParameterBase*) {});
}

BENCHMARK(MeterUpdate)->Arg(64)->Arg(256)->Arg(1024);

}  // namespace
