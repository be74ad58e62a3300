// The modular chain's block, ProcessChain with 8 trivial modules on lane 0 (stereo), against the
// same 8 module plug-ins called one after the other through their processing entry with a copy
// between them. With latency: the first module reports 64 samples, so the chain aligns the lanes
// and mixes; the reference adds a plain scalar ring-buffer delay of 64 samples per channel.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BenchModule.h"
#include "Comparison.h"
#include "plugin/modular/YModularProcessor.h"

namespace {

constexpr int kModules = 8;
constexpr int kDelay = 64;

// Copies its input to its output; reports a latency without causing one.
class Trivial final : public YAudioPlugin {
 public:
  using YAudioPlugin::YAudioPlugin;
  std::int32_t GetLatency() override { return latency; }
  void ProcessSignal(float** inputs, float** outputs, std::int32_t n) override {
    for (std::int32_t c = 0; c < processChannelCount; ++c) {
      if (inputs[c] != outputs[c]) std::memcpy(outputs[c], inputs[c], sizeof(float) * static_cast<std::size_t>(n));
    }
  }
  std::int32_t latency = 0;
};

// The scalar ring a module without the chain's lane alignment would run.
struct ScalarRing {
  void Process(float* samples, int n) {
    for (int i = 0; i < n; ++i) {
      const float delayed = ring[position];
      ring[position] = samples[i];
      samples[i] = delayed;
      position = position + 1 == kDelay ? 0 : position + 1;
    }
  }
  float ring[kDelay] = {};
  int position = 0;
};

void ChainBlock(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool withLatency = state.range(1) != 0;
  BenchModule module;
  YAudioPluginModular chain(YPluginCreationInfo(&module, module.GetName(), YString("KelvoryVST3")));
  YModuleDescriptor kind(YString("Trivial"), YString("Trivial"), YString("Trivial"), YString("Utility"),
                         [](const YPluginCreationInfo& info) -> YAudioPlugin* { return new Trivial(info); }, YString(), 1,
                         1, 0);
  std::vector<Trivial*> modules;
  for (int position = 0; position < kModules; ++position) {
    YAudioPluginModular::Processor* processor = chain.SetProcessor({0, position}, kind);
    modules.push_back(static_cast<Trivial*>(processor->GetPlugin()));
  }
  if (withLatency) modules[0]->latency = kDelay;
  chain.SetInputBusCount(1);
  chain.SetOutputBusCount(1);
  chain.SetBusChannelCount(2);
  chain.SetHostSampleRate(48000.0);
  chain.SetMaximumBlockLength(1024);
  chain.Setup();
  if (chain.GetStepCount() != kModules || chain.GetLatency() != (withLatency ? kDelay : 0)) {
    state.SkipWithError("the chain was not built as expected");
    return;
  }

  std::vector<std::vector<float>> input(2, std::vector<float>(n)), output(2, std::vector<float>(n));
  std::vector<std::vector<float>> a(2, std::vector<float>(n)), b(2, std::vector<float>(n));
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < n; ++i) input[c][i] = 0.25f * static_cast<float>((i * 7 + c) % 11 - 5);
  }
  float* inputs[2] = {input[0].data(), input[1].data()};
  float* outputs[2] = {output[0].data(), output[1].data()};
  float* first[2] = {a[0].data(), a[1].data()};
  float* second[2] = {b[0].data(), b[1].data()};
  ScalarRing rings[2];
  YTransportRecord& transport = chain.transportRecord;
  CompareWithReference(
      state,
      [&](int) {
        chain.ProcessSignal(inputs, outputs, n);
        benchmark::DoNotOptimize(outputs[0][0]);
        benchmark::ClobberMemory();
      },
      [&](int) {
        for (int c = 0; c < 2; ++c) std::memcpy(first[c], inputs[c], sizeof(float) * static_cast<std::size_t>(n));
        for (Trivial* trivial : modules) {
          trivial->ProcessBlock(first, second, n, transport);
          for (int c = 0; c < 2; ++c) std::memcpy(first[c], second[c], sizeof(float) * static_cast<std::size_t>(n));
        }
        if (withLatency) {
          for (int c = 0; c < 2; ++c) rings[c].Process(first[c], n);
        }
        for (int c = 0; c < 2; ++c) std::memcpy(outputs[c], first[c], sizeof(float) * static_cast<std::size_t>(n));
        benchmark::DoNotOptimize(outputs[0][0]);
        benchmark::ClobberMemory();
      },
      n, 64);
  chain.ClearChain();
}

BENCHMARK(ChainBlock)->ArgsProduct({{64, 256, 1024}, {0, 1}})->ArgNames({"samples", "latency"});

}  // namespace
