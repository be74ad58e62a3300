#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/Comparison.h"
#include "modulation/modulators/YLFOFactory.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/parameters/YFormattedParameter.h"

namespace {

constexpr std::int32_t kModulators = 32;
// The parameter objects of one modulator: 4 shared, 14 follower, 13 envelope with 21 of its
// generator set, 5 randomizer, 16 pitch, 2 input analysis and 6 of the tempo sync.
constexpr std::int32_t kParametersPerModulator = 81;

// A plug-in with one input bus, as the modulators' owner.
class OwnerPlugin final : public YAudioPlugin {
 public:
  OwnerPlugin() : YAudioPlugin(YPluginCreationInfo()) { sampleRate = 48000.0; }
};

}  // namespace

// Making (and destroying) a plug-in's 32 modulators against making as many plain continuous
// parameters as they hold, each ranged, named and reset as a definition does it.
static void BM_MakeThirtyTwoModulators(benchmark::State& state) {
  OwnerPlugin plugin;
  YLFOFactory factory;
  CompareWithReference(
      state,
      [&](int index) {
        std::vector<std::unique_ptr<YPluginFeature>> made;
        made.reserve(kModulators);
        for (std::int32_t i = 0; i < kModulators; ++i) made.emplace_back(factory.CreateLFO(plugin, i));
        benchmark::DoNotOptimize(made.data());
        benchmark::DoNotOptimize(index);
      },
      [&](int index) {
        std::vector<double> values(kModulators * kParametersPerModulator, 0.5);
        std::vector<std::unique_ptr<YFormattedParameter>> made;
        made.reserve(values.size());
        for (double& value : values) {
          auto parameter = std::make_unique<YFormattedParameter>(value, 0.0, 1.0);
          parameter->Value.Min = 0.0;
          parameter->Value.Max = 2.0;
          parameter->Value.UpdateSteps();
          parameter->Value.Default = 0.25;
          parameter->Value.Assign(0.25);
          parameter->SetupContinuousParameter(nullptr, YString("Parameter"), YString(), YString("A help text."));
          made.push_back(std::move(parameter));
        }
        benchmark::DoNotOptimize(made.data());
        benchmark::DoNotOptimize(index);
      },
      1.0, 1);
}
BENCHMARK(BM_MakeThirtyTwoModulators)->Unit(benchmark::kMillisecond);
