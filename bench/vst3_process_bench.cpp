/*
 * Sends the same stereo block into one plug-in by two roads and times them against each other. The
 * buffers, the parameter points and the plug-in are shared by both closures, so the roads differ
 * just in how a block gets in. The adapter has to be initialised, set up, activated and set
 * processing before the first block, and is taken down in the reverse order after the last.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/Comparison.h"
#include "bench/Uncounted.h"
#include "host/vst3/YAudioPluginVST3Adapter.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/parameters/YGainParameter.h"
#include "tests/support/FakeModule.h"

// The VST 3 road of one stereo block, process with its bus records and a queue of points for one
// parameter, against the plug-in base's own block entry with the same points set directly: what
// the adapter adds (bus mapping, queue walking, transport, the audio-thread scope).
namespace {

class BenchPlugin final : public YAudioPlugin {
 public:
  explicit BenchPlugin(const YPluginCreationInfo& info) : YAudioPlugin(info) {
    features.minimumChannelCount = 2;
    features.maximumChannelCount = 2;
    features.controllerCount = 0;
    features.multiParameterCount = 0;
    // Emptied before the gain is set up: both roads address the gain as parameter 0.
    parameterList.Clear();
    gain.SetupContinuousParameter(this, YString("Output gain"), YString("Gain"), YString("The level of the output."));
    gain.SetFlags(YParameterBase::Counted, true);
  }
  void ProcessSignal(float** inputs, float** outputs, std::int32_t samples) override {
    double level = 1.0;
    double step = 0.0;
    gain.GetRamp(samples, level, step, 1.0);
    // The gain of sample i is computed from i rather than accumulated, so rounding does not build
    // up over 4096 samples. With level 1.0 and step 0.001, sample 100 is multiplied by 1.1.
    for (std::int32_t c = 0; c < 2; ++c)
      for (std::int32_t i = 0; i < samples; ++i) outputs[c][i] = static_cast<float>(inputs[c][i] * (level + step * i));
  }

  // Declared before gain, whose constructor takes it: members are initialised in declaration
  // order.
  double gainValue = 0.0;
  YGainParameter gain{gainValue, -24.0, 24.0};
};

// One parameter's points as two parallel vectors, which must stay equally long. getPoint does not
// check its index, so callers stay below getPointCount().
class Points final : public Uncounted<vst3::IParamValueQueue> {
 public:
  vst3::ParamID getParameterId() override { return 0; }
  std::int32_t getPointCount() override { return static_cast<std::int32_t>(offsets.size()); }
  vst3::tresult getPoint(std::int32_t index, std::int32_t* offset, vst3::ParamValue* value) override {
    *offset = offsets[static_cast<std::size_t>(index)];
    *value = values[static_cast<std::size_t>(index)];
    return vst3::kResultOk;
  }
  vst3::tresult addPoint(std::int32_t, vst3::ParamValue, std::int32_t*) override { return vst3::kResultFalse; }

  std::vector<std::int32_t> offsets;
  std::vector<double> values;
};

class Changes final : public Uncounted<vst3::IParameterChanges> {
 public:
  // Without points no parameter is reported at all, so the runs with 0 points measure a block
  // without a queue to walk.
  std::int32_t getParameterCount() override { return points.offsets.empty() ? 0 : 1; }
  vst3::IParamValueQueue* getParameterData(std::int32_t) override { return &points; }
  vst3::IParamValueQueue* addParameterData(const vst3::ParamID*, std::int32_t*) override { return nullptr; }

  Points points;
};

void Process(benchmark::State& state) {
  const auto samples = static_cast<std::int32_t>(state.range(0));
  const auto count = static_cast<std::int32_t>(state.range(1));
  FakeModule module;
  std::unique_ptr<YAudioPlugin> owned(new BenchPlugin(YPluginCreationInfo(&module, module.GetName(), YString("KelvoryVST3"))));
  auto* adapter = new YAudioPluginVST3Adapter(owned);
  Uncounted<vst3::FUnknown> host;
  adapter->initialize(&host);
  // 4096 is the largest block announced to the plug-in and also the largest "samples" argument
  // registered below; raise both together.
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 4096, 48000.0};
  adapter->setupProcessing(&setup);
  adapter->setActive(1);
  adapter->setProcessing(1);

  // Buffers 0 and 1 are inputs, 2 and 3 outputs. Keeping them apart leaves the input at 0.25
  // through every repetition.
  std::vector<std::vector<float>> buffers(4, std::vector<float>(static_cast<std::size_t>(samples), 0.25f));
  float* inputs[2] = {buffers[0].data(), buffers[1].data()};
  float* outputs[2] = {buffers[2].data(), buffers[3].data()};
  vst3::AudioBusBuffers in{2, 0, {inputs}};
  vst3::AudioBusBuffers out{2, 0, {outputs}};
  Changes changes;
  for (std::int32_t i = 0; i < count; ++i) {
    // Spreads the points evenly and in rising order, always below samples. For 64 samples and 8
    // points the offsets are 0, 8, up to 56; for 32 samples and 64 points each offset occurs
    // twice.
    changes.points.offsets.push_back(i * samples / count);
    // Alternates 0.25 and 0.75, so each point really moves the parameter.
    changes.points.values.push_back(0.25 + 0.5 * (i % 2));
  }
  vst3::ProcessContext context{};
  context.state = vst3::ProcessContext::kPlaying | vst3::ProcessContext::kTempoValid;
  context.sampleRate = 48000.0;
  context.tempo = 120.0;
  vst3::ProcessData data{vst3::kRealtime, vst3::kSample32, samples, 1, 1, &in, &out, &changes, nullptr, nullptr, nullptr, &context};

  YAudioPlugin& plugin = *adapter->GetPlugin();
  // Has a slot for each channel of each input bus; those beyond the first two stay null.
  std::vector<float*> rows(static_cast<std::size_t>(plugin.GetChannelStride() * plugin.GetInputBusCount()), nullptr);
  rows[0] = inputs[0];
  rows[1] = inputs[1];
  CompareWithReference(
      state,
      [&](int) {
        adapter->process(&data);
        benchmark::DoNotOptimize(outputs[0][0]);
      },
      [&](int) {
        // The adapter runs its block as the audio thread; so does the reference.
        YAudioThreadScope audioThread;
        for (std::size_t i = 0; i < changes.points.offsets.size(); ++i) {
          plugin.SetParameterFromHost(changes.points.offsets[i], 0, changes.points.values[i]);
        }
        // The qualified name calls the base's own ProcessAudio without virtual dispatch. The
        // points must be set before it.
        adapter->YAudioPluginInterface::ProcessAudio(rows.data(), outputs, samples);
        benchmark::DoNotOptimize(outputs[0][0]);
      },
      samples);
  adapter->setProcessing(0);
  adapter->setActive(0);
  adapter->terminate();
  // The adapter is reference counted, so it is released, not deleted.
  adapter->release();
}

}  // namespace

BENCHMARK(Process)->ArgsProduct({{32, 64, 512, 4096}, {0, 8, 64}})->ArgNames({"samples", "points"});
