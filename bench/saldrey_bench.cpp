/*
 * Sets ten equalizer bands directly in the plugin's model, lets the equalizer design their
 * filters, then copies those designed sections for a scalar reference. Both sides therefore filter
 * the same input with the same coefficients and write to the same output buffers. The copy must
 * follow the equalizer's update.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/Comparison.h"
#include "bench/ScalarSections.h"
#include "bench/StereoModuleBlock.h"
#include "dsp/filters/BandWidth.h"
#include "product/saldrey/SaldreyPlugin.h"

namespace {

constexpr int kBlock = 512;
constexpr double kRate = 48000.0;

// The auto-equalizer's block with ten Peak bands on both channels against the same ten designed
// sections run one sample at a time in direct form (double precision), per stereo sample.
void BM_SaldreyTenPeaks(benchmark::State& state) {
  std::unique_ptr<SaldreyPlugin> plugin(static_cast<SaldreyPlugin*>(CreateSaldreyPlugin(YPluginCreationInfo())));
  SetUpStereoModule(*plugin, kRate, kBlock);
  plugin->OnSetup();
  SaldreyBandModel& model = plugin->equalizer.model;
  for (std::int32_t i = 0; i < model.GetBandCount(); ++i) {
    YEqBand& band = model.GetBand(i);
    band.Enabled = true;
    band.Type = 0;
    // X takes the base-10 logarithm of the frequency. The bands lie 0.85 octave apart, from 60 Hz
    // at i = 0 to about 12.05 kHz at i = 9, below half the sample rate.
    band.X = std::log10(60.0 * std::pow(2.0, 0.85 * i));
    band.Y = i % 2 == 0 ? 4.0 : -3.0;
    band.Width = BandQToWidth(1.5);
    band.RefreshProcessingValues();
  }
  plugin->equalizer.Update();
  YFilterSection sections[10];
  // Steps by the sections reserved per band, taking the first of each.
  for (int i = 0; i < 10; ++i) sections[i] = plugin->equalizer.bands.GetBand(i * SaldreyBandModel::kSectionsPerBand).Section;
  // One memory per channel and section, kept between passes so the reference filters run on.
  YFilterSectionState memories[2][10] = {};

  StereoModuleBlock block(kBlock, 3);
  float** inputs = block.inputs;
  float** outputs = block.outputs;
  CompareWithReference(
      state,
      [&](int) {
        plugin->ProcessSignal(inputs, outputs, kBlock);
        benchmark::DoNotOptimize(block.out[0].data());
      },
      [&](int) {
        for (int c = 0; c < 2; ++c) {
          for (int i = 0; i < kBlock; ++i) outputs[c][i] = ScalarSectionChain(sections, memories[c], 10, inputs[c][i]);
        }
        benchmark::DoNotOptimize(block.out[0].data());
      },
      kBlock, 64);
  benchmark::DoNotOptimize(plugin->equalizer.GetActiveSections());
}

}  // namespace

BENCHMARK(BM_SaldreyTenPeaks);
