/*
 * Checks that one plugin serving two processing contexts in turn gives exactly the samples of two
 * separate plugins that each hear one stream. The builder makes three identical modules: the first
 * is shared by both contexts, the other two are the references. The streams are interleaved block
 * by block, so state that leaked from one context into the other would show as a difference in the
 * output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "product/pellary/PellaryPlugin.h"
#include "product/pellary/ContextStorage.h"

namespace {

// A module with one dynamic Peak band and soft saturation held at 0.3, set up for stereo at 48 kHz.
std::unique_ptr<PellaryPlugin> DynamicModule() {
  auto plugin = std::make_unique<PellaryPlugin>(YPluginCreationInfo(), PellaryPlugin::Variant::Quenfold);
  auto* band = new PellaryBand;
  band->X = 3.0;
  band->Y = 5.0;
  band->Dynamics.Depth = -8.0;
  band->Dynamics.Shape = PellaryDynamicsShape::Linear;
  band->RefreshProcessingValues();
  plugin->bandSet.GetBandList().Bands.Append(band);
  // BandCount stands beside the list and is set by hand to match it.
  plugin->bandSet.BandCount = 1;
  plugin->bandSet.softSaturation.Name = "Soft saturation";
  plugin->bandSet.softSaturationValue = 0.3;
  plugin->bandSet.softSaturation.SyncApplied();
  plugin->sampleRate = 48000.0;
  plugin->SetProcessChannelCount(2);
  plugin->OnSetup();
  return plugin;
}

std::vector<float> Noise(int length, float peak, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-peak, peak);
  std::vector<float> samples(length);
  for (float& x : samples) x = uniform(random);
  return samples;
}

TEST(PellaryPlugin, TwoContextsEqualTwoInstances) {
  auto shared = DynamicModule();
  auto first = DynamicModule();
  auto second = DynamicModule();
  EXPECT_EQ(PellaryPlugin::GetContextSize(nullptr), static_cast<std::int32_t>(sizeof(PellaryPlugin::ProcessingContext)));
  ContextStorage a(*shared);
  ContextStorage b(*shared);
  // No block has been prepared yet; after the run the same field must equal the band set's
  // generation.
  EXPECT_EQ(a.context->generationSeen, -1);
  // The eightfold difference in level drives the dynamic band differently in each stream, so
  // mixed-up detector state would change the gain.
  const std::vector<float> streams[2] = {Noise(8192, 0.4f, 1), Noise(8192, 0.05f, 2)};
  double worst = 0.0;
  for (int done = 0; done < 8192; done += 512) {
    for (int k = 0; k < 2; ++k) {
      std::vector<float> left(streams[k].begin() + done, streams[k].begin() + done + 512);
      std::vector<float> right = left;
      // Copied before the shared call, which overwrites left and right in place.
      std::vector<float> alone[2] = {left, right};
      float* context[2] = {left.data(), right.data()};
      shared->PrepareProcessingContext(k == 0 ? a.context : b.context);
      shared->ProcessWithContext(k == 0 ? a.context : b.context, context, 512);
      // The last two entries are the side chain, absent here.
      float* inputs[4] = {alone[0].data(), alone[1].data(), nullptr, nullptr};
      std::vector<float> out[2] = {std::vector<float>(512), std::vector<float>(512)};
      float* outputs[2] = {out[0].data(), out[1].data()};
      (k == 0 ? first : second)->ProcessSignal(inputs, outputs, 512);
      for (int i = 0; i < 512; ++i) {
        worst = std::max(worst, double(std::fabs(left[i] - out[0][i])));
        worst = std::max(worst, double(std::fabs(right[i] - out[1][i])));
      }
    }
  }
  EXPECT_EQ(worst, 0.0);
  EXPECT_EQ(a.context->generationSeen, shared->bandSet.generation);
}

}  // namespace
