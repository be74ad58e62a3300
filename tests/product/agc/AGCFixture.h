#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "dsp/filters/YFilterSection.h"
#include "product/agc/YAGC.h"
#include "support/ModuleSignals.h"

// A gain-compensation module set up as the chain would: C main channels, the side-chain bus after
// them at the channel stride, fed block by block from whole signals.
class AGCFixture {
 public:
  explicit AGCFixture(std::int32_t channels = 2, double rate = 48000.0, std::int32_t maximumBlock = 1024)
      : plugin(static_cast<YAGC*>(CreateYAGC(YPluginCreationInfo()))) {
    plugin->InitializePlugin();
    plugin->sampleRate = rate;
    plugin->SetProcessChannelCount(channels);
    plugin->SetChannelStride(channels);
    plugin->SetMaximumBlockLength(maximumBlock);
  }

  void Setup() {
    plugin->OnSetup();
    plugin->OnSetupApplied();
  }

  static void SetValue(YFormattedParameter& parameter, double value) {
    parameter.Value.Put(value);
    parameter.SyncApplied();
  }
  static void SetSwitch(YBoolParameter& parameter, bool on) { parameter.SetNormalized(on ? 1.0 : 0.0); }

  // Runs main[c] (and the side-chain channels, a null channel for a missing one) from sample
  // start on in blocks of block samples into out[c].
  void Run(const std::vector<std::vector<float>>& main, const std::vector<const std::vector<float>*>& side,
           std::vector<std::vector<float>>& out, std::size_t start, std::size_t count, std::int32_t block) {
    const std::int32_t c = plugin->GetProcessChannelCount();
    const std::int32_t stride = plugin->GetChannelStride();
    std::vector<float*> inputs(static_cast<std::size_t>(2 * stride), nullptr);
    std::vector<float*> outputs(static_cast<std::size_t>(stride), nullptr);
    for (std::size_t done = 0; done < count; done += static_cast<std::size_t>(block)) {
      const std::int32_t n = static_cast<std::int32_t>(std::min<std::size_t>(block, count - done));
      const std::size_t at = start + done;
      for (std::int32_t k = 0; k < c; ++k) {
        inputs[k] = const_cast<float*>(main[k].data() + at);
        outputs[k] = out[k].data() + at;
      }
      for (std::size_t k = 0; k < side.size(); ++k) {
        inputs[stride + k] = side[k] != nullptr ? const_cast<float*>(side[k]->data() + at) : nullptr;
      }
      plugin->ProcessSignal(inputs.data(), outputs.data(), n);
    }
  }

  std::unique_ptr<YAGC> plugin;
};

inline std::vector<float> WhiteNoise(std::size_t n, float amplitude, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
  std::vector<float> x(n);
  for (float& v : x) v = uniform(random);
  return x;
}

// The signal through one section, sample by sample in double.
inline std::vector<float> Filtered(const std::vector<float>& x, const YFilterSection& s) {
  std::vector<float> y(x.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double v = s.b0 * x[i] + s.b1 * x1 + s.b2 * x2 + s.c1 * y1 + s.c2 * y2;
    x2 = x1;
    x1 = x[i];
    y2 = y1;
    y1 = v;
    y[i] = static_cast<float>(v);
  }
  return y;
}
