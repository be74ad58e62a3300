#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "bench/Comparison.h"
#include "modulation/modulators/YLFO.h"
#include "modulation/modulators/YLFOFactory.h"
#include "plugin/links/YParameterLink.h"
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

namespace {

// A plug-in of 64 continuous parameters that the modulators target, with one input bus.
class TargetPlugin final : public YAudioPlugin {
 public:
  TargetPlugin() : YAudioPlugin(YPluginCreationInfo()) {
    parameterList.Clear();
    for (std::int32_t i = 0; i < 64; ++i) {
      parameters.emplace_back();
      parameters.back().SetupContinuousParameter(this, YString("P"), YString(), YString());
    }
    UpdateParameterOrder(true);
    sampleRate = 48000.0;
  }
  std::deque<YFormattedParameter> parameters;
};

// Two biquads over two channels, direct form I: the cost of the lightest audio a sub-block does.
struct TwoBiquads {
  double b0 = 0.2, b1 = 0.4, b2 = 0.2, a1 = -0.5, a2 = 0.3;
  double state[2][2][4] = {};
  void Run(float* const* channels, std::int32_t n) {
    for (std::int32_t c = 0; c < 2; ++c) {
      for (std::int32_t s = 0; s < 2; ++s) {
        double* z = state[c][s];
        float* x = channels[c];
        for (std::int32_t i = 0; i < n; ++i) {
          const double y = b0 * x[i] + b1 * z[0] + b2 * z[1] - a1 * z[2] - a2 * z[3];
          z[1] = z[0];
          z[0] = x[i];
          z[3] = z[2];
          z[2] = y;
          x[i] = static_cast<float>(y);
        }
      }
    }
  }
};

}  // namespace

// One sub-block of a modulator (mode, links, samples) against the two biquads over the same
// samples. Mode 1 analyses a stereo input through the side-chain filter and an RMS window.
static void BM_ModulatorSubBlock(benchmark::State& state) {
  const auto mode = static_cast<std::int32_t>(state.range(0));
  const auto links = static_cast<std::int32_t>(state.range(1));
  const auto n = static_cast<std::int32_t>(state.range(2));
  TargetPlugin plugin;
  YLFO lfo(plugin);
  lfo.Mode = mode;
  lfo.RandomizerPart.EachTargetDifferent = true;
  lfo.FollowerPart.BandpassMin.Value.Assign(100.0);
  lfo.Bind();
  lfo.Setup(48000.0, 512);
  for (std::int32_t i = 0; i < links; ++i) {
    auto link = std::make_unique<YParameterLink>(&plugin);
    link->ParameterIndex = i % 64;
    link->FullRange = i % 5;
    lfo.AppendLink(std::move(link));
  }
  std::vector<float> left(static_cast<std::size_t>(n)), right(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) left[i] = right[i] = 0.3f * static_cast<float>(std::sin(0.01 * i));
  float* inputs[2] = {left.data(), right.data()};
  std::vector<float> copyLeft(left), copyRight(right);
  float* copies[2] = {copyLeft.data(), copyRight.data()};
  TwoBiquads reference;
  CompareWithReference(
      state, [&](int) { lfo.ProcessBlock(inputs, n, 2); }, [&](int) { reference.Run(copies, n); }, 1.0, 64);
}
BENCHMARK(BM_ModulatorSubBlock)
    ->ArgNames({"mode", "links", "samples"})
    ->Args({0, 1, 32})
    ->Args({0, 8, 32})
    ->Args({0, 64, 32})
    ->Args({3, 64, 32})
    ->Args({1, 8, 32})
    ->Args({1, 8, 128})
    ->Args({1, 8, 512})
    ->Args({4, 8, 512});
