// The plug-in base's block-gain operations (a ramp or a constant gain from source to destination,
// replacing or adding, and a ramp raised to a power in place) against a scalar loop that computes
// each sample's gain and product one by one, on 2 and 8 channels of 64, 512 and 4096 samples.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "BenchModule.h"
#include "Comparison.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/parameters/YFormattedParameter.h"

namespace {

// A gain source with a fixed ramp, as a decibel gain reports one while it moves.
class FixedGain final : public YFormattedParameter {
 public:
  FixedGain(double start, double step) : YFormattedParameter(variable, 0.0, 1.0), start(start), step(step) {}
  bool GetRamp(std::int32_t, double& rampStart, double& rampStep, double scale) override {
    rampStart = start * scale;
    rampStep = step * scale;
    return step != 0.0;
  }
  double variable = 0.0;
  double start;
  double step;
};

enum Operation : int { RampReplace, ConstantReplace, RampAdd, ConstantAdd, PowerRampInPlace };

struct Buffers {
  Buffers(int channels, int n) : data(2 * channels, std::vector<float>(n)) {
    for (int c = 0; c < 2 * channels; ++c) {
      for (int k = 0; k < n; ++k) data[c][k] = 0.001f * static_cast<float>((k * 37 + c * 11) % 1000) - 0.5f;
    }
    for (int c = 0; c < channels; ++c) {
      sources.push_back(data[c].data());
      destinations.push_back(data[channels + c].data());
    }
  }
  std::vector<std::vector<float>> data;
  std::vector<float*> sources;
  std::vector<float*> destinations;
};

// The scalar loop a module would write for the same job.
void Reference(Operation operation, const Buffers& buffers, int channels, int n, double start, double step) {
  const double power = 2.0;
  if (operation == PowerRampInPlace) {
    const double first = std::pow(start, power);
    const double rampStep = (std::pow(start + step * n, power) - first) / n;
    for (int c = 0; c < channels; ++c) {
      float* buffer = buffers.destinations[c];
      for (int k = 0; k < n; ++k) buffer[k] *= static_cast<float>(first + k * rampStep);
    }
    return;
  }
  const bool add = operation == RampAdd || operation == ConstantAdd;
  const double rampStep = operation == RampReplace || operation == RampAdd ? step : 0.0;
  for (int c = 0; c < channels; ++c) {
    const float* source = buffers.sources[c];
    float* destination = buffers.destinations[c];
    for (int k = 0; k < n; ++k) {
      const float product = source[k] * static_cast<float>(start + k * rampStep);
      destination[k] = add ? destination[k] + product : product;
    }
  }
}

void BlockGainOperation(benchmark::State& state) {
  const auto operation = static_cast<Operation>(state.range(0));
  const int channels = static_cast<int>(state.range(1));
  const int n = static_cast<int>(state.range(2));
  BenchModule module;
  YAudioPlugin plugin(YPluginCreationInfo(&module, module.GetName(), YString("KelvoryVST3")));
  plugin.SetProcessChannelCount(channels);
  const bool ramps = operation != ConstantReplace && operation != ConstantAdd;
  // Gains near 1 keep the signal in range however often a batch runs in place.
  FixedGain gain(1.0, ramps ? 1e-7 : 0.0);
  if (!ramps) gain.start = 0.999999;
  Buffers ours(channels, n);
  Buffers reference(channels, n);
  CompareWithReference(
      state,
      [&](int) {
        switch (operation) {
          case RampReplace:
          case ConstantReplace:
            plugin.ApplyBlockGains(gain, ours.sources.data(), ours.destinations.data(), n, 1.0, false);
            break;
          case RampAdd:
          case ConstantAdd:
            plugin.ApplyBlockGains(gain, ours.sources.data(), ours.destinations.data(), n, 1.0, true);
            break;
          case PowerRampInPlace:
            plugin.ApplyGainPowerInPlace(gain, ours.destinations.data(), n, 1.0, 2.0);
            break;
        }
        benchmark::DoNotOptimize(ours.destinations[0][0]);
      },
      [&](int) {
        Reference(operation, reference, channels, n, gain.start, gain.step);
        benchmark::DoNotOptimize(reference.destinations[0][0]);
      },
      static_cast<double>(channels) * n, 64);
  static const char* const names[] = {"ramp replace", "constant replace", "ramp add", "constant add",
                                      "power ramp in place"};
  state.SetLabel(names[operation]);
}

BENCHMARK(BlockGainOperation)->ArgsProduct({{RampReplace, ConstantReplace, RampAdd, ConstantAdd, PowerRampInPlace},
                                            {2, 8},
                                            {64, 512, 4096}});

}  // namespace
