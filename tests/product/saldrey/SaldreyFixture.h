/*
 * Builds and sets up an auto-equalizer plugin and drives whole signals through it in blocks, so
 * tests can edit bands and measure the output. Setup happens once in the constructor. Edits
 * written straight into the band model need the equalizer marked for update before the next run,
 * as DisableBands does. State in the plugin carries over from one Run to the next.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "product/saldrey/SaldreyPlugin.h"
#include "support/ModuleSignals.h"

// An auto-equalizer set up as the chain would, fed block by block from whole signals.
class SaldreyFixture {
 public:
  explicit SaldreyFixture(std::int32_t channels = 2, double rate = 48000.0, std::int32_t maximumBlock = 512)
      : plugin(static_cast<SaldreyPlugin*>(CreateSaldreyPlugin(YPluginCreationInfo()))) {
    plugin->InitializePlugin();
    // Rate, channel count, stride and maximum block length are all set before OnSetup.
    plugin->sampleRate = rate;
    plugin->SetProcessChannelCount(channels);
    plugin->SetChannelStride(channels);
    plugin->SetMaximumBlockLength(maximumBlock);
    plugin->OnSetup();
  }

  YEqBand& Band(std::int32_t index) { return plugin->equalizer.model.GetBand(index); }
  // No band runs: the default layout keeps one 0 dB band on.
  void DisableBands() {
    for (std::int32_t i = 0; i < plugin->equalizer.model.GetBandCount(); ++i) Band(i).Enabled = false;
    plugin->equalizer.MarkForUpdate();
  }
  template <class Parameter>
  static void SetValue(Parameter& parameter, double value) {
    // Put changes the value and SyncApplied then brings the applied copy in line with it.
    parameter.Value.Put(value);
    parameter.SyncApplied();
  }

  // Runs in[c] through the plain path (or a context) in blocks of block samples.
  std::vector<std::vector<float>> Run(const std::vector<std::vector<float>>& in, std::int32_t block,
                                      SaldreyPlugin::ProcessingContext* context = nullptr) {
    const std::size_t channels = in.size();
    std::vector<std::vector<float>> out(channels, std::vector<float>(in[0].size()));
    // Twice as many input pointers as channels: the second half stays null, so these runs supply
    // no side signal.
    std::vector<float*> inputs(2 * channels, nullptr);
    std::vector<float*> outputs(channels, nullptr);
    for (std::size_t done = 0; done < in[0].size(); done += static_cast<std::size_t>(block)) {
      // The last block takes what is left: 1000 samples in blocks of 512 run as 512, then 488.
      const auto n = static_cast<std::int32_t>(std::min<std::size_t>(block, in[0].size() - done));
      for (std::size_t c = 0; c < channels; ++c) {
        inputs[c] = const_cast<float*>(in[c].data() + done);
        outputs[c] = out[c].data() + done;
      }
      if (context != nullptr) {
        // The context path refreshes the shared state before every block, then processes it.
        plugin->RefreshBeforeContexts(nullptr);
        plugin->ProcessContext(nullptr, *context, inputs.data(), outputs.data(), n);
      } else {
        plugin->ProcessSignal(inputs.data(), outputs.data(), n);
      }
    }
    return out;
  }

  std::unique_ptr<SaldreyPlugin> plugin;
};
