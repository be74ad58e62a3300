// The whole host road of a block, YAudioPluginInterface::ProcessAudio with a pass-through plug-in
// (stereo, awake, no oversampling), against a plain copy loop over the same buffers.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BenchModule.h"
#include "Comparison.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "tests/support/QuietInterface.h"

namespace {

// The least a plug-in can do, so that the time measured is almost wholly that of the interface
// around it.
class PassThrough final : public YAudioPlugin {
 public:
  using YAudioPlugin::YAudioPlugin;
  void ProcessSignal(float** inputs, float** outputs, std::int32_t n) override {
    for (std::int32_t c = 0; c < processChannelCount; ++c) {
      // In place, both pointers are the same, and memcpy must not be given overlapping buffers;
      // there the samples are already where they belong.
      if (inputs[c] != outputs[c]) std::memcpy(outputs[c], inputs[c], sizeof(float) * static_cast<std::size_t>(n));
    }
  }
};

void ProcessAudio(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool inPlace = state.range(1) != 0;
  BenchModule module;
  QuietInterface host;
  auto* plugin = new PassThrough(YPluginCreationInfo(&module, module.GetName(), YString("KelvoryVST3")));
  plugin->GetFeatures().maximumChannelCount = 2;
  host.SetPlugin(plugin, YString("VST3"));
  host.SetSampleRate(48000.0);
  host.SetChannelCounts(2, 2);
  // Matches the largest block in the argument list at the end; a longer one there needs a higher
  // limit here.
  plugin->SetMaximumBlockLength(4096);
  host.UpdateChannelConfiguration(false);
  std::vector<float> left(n), right(n), outLeft(n), outRight(n);
  // Repeats seven steps from -0.75 to 0.75, so the input is not silence.
  for (int i = 0; i < n; ++i) left[i] = right[i] = 0.25f * static_cast<float>((i % 7) - 3);
  float* inputs[2] = {left.data(), right.data()};
  float* separate[2] = {outLeft.data(), outRight.data()};
  // In place, the outputs are the very same pointer array as the inputs, and the reference loop
  // writes each sample back onto itself.
  float** outputs = inPlace ? inputs : separate;
  CompareWithReference(
      state, [&](int) { host.ProcessAudio(inputs, outputs, n); benchmark::DoNotOptimize(outputs[0][0]); },
      [&](int) {
        for (int c = 0; c < 2; ++c)
          for (int i = 0; i < n; ++i) outputs[c][i] = inputs[c][i];
        benchmark::DoNotOptimize(outputs[0][0]);
        // Makes the compiler treat the copied samples as read, so the loop's stores cannot be
        // dropped.
        benchmark::ClobberMemory();
      });
}

BENCHMARK(ProcessAudio)->ArgsProduct({{32, 64, 512, 4096}, {0, 1}})->ArgNames({"samples", "in_place"});

}  // namespace
