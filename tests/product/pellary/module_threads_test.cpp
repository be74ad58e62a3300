#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/threads/YLocker.h"
#include "product/pellary/PellaryPlugin.h"

namespace {

// The audio thread: blocks of a sine through the module under its processing lock, as the
// plug-in base runs them, until Stop; Stop tells whether every output was finite.
class AudioThread {
 public:
  AudioThread(PellaryPlugin& plugin, int block)
      : thread([this, &plugin, block] {
          std::vector<float> left(block), right(block), outLeft(block), outRight(block);
          for (int i = 0; i < block; ++i) left[i] = right[i] = 0.2f * std::sin(0.05f * i);
          float* inputs[4] = {left.data(), right.data(), nullptr, nullptr};
          float* outputs[2] = {outLeft.data(), outRight.data()};
          while (!done.load()) {
            YLocker processing(plugin.processingLock.get());
            plugin.ProcessSignal(inputs, outputs, block);
            for (float x : outLeft) {
              if (!std::isfinite(x)) finite.store(false);
            }
          }
        }) {}
  ~AudioThread() {
    if (thread.joinable()) Stop();
  }
  bool Stop() {
    done.store(true);
    thread.join();
    return finite.load();
  }

 private:
  std::atomic<bool> done{false};
  std::atomic<bool> finite{true};
  std::thread thread;
};

// The editor edits the bands under the band lock and refreshes its displays while the audio
// thread runs blocks: every block's output is finite and the last edit is designed.
TEST(PellaryPluginThreads, EditsUnderTheBandLockWhileBlocksRun) {
  auto plugin = std::make_unique<PellaryPlugin>(YPluginCreationInfo(), PellaryPlugin::Variant::Quenfold);
  for (int i = 0; i < 3; ++i) {
    auto* band = new PellaryBand;
    band->X = 2.5 + 0.5 * i;
    band->Y = 3.0;
    band->Dynamics.Depth = i == 1 ? -4.0 : 0.0;
    band->RefreshProcessingValues();
    plugin->bandSet.GetBandList().Bands.Append(band);
  }
  plugin->bandSet.BandCount = 3;
  plugin->sampleRate = 48000.0;
  plugin->processChannelCount = 2;
  plugin->OnSetup();
  AudioThread audio(*plugin, 256);
  for (int edit = 0; edit < 200; ++edit) {
    {
      YLocker bands(&plugin->bandLock);
      for (PellaryBand* band : plugin->bandSet.GetBandList().Bands) {
        band->ProcessingGain = 6.0 * std::sin(0.1 * edit);
        band->ProcessingFrequency = 2.0 + 0.01 * edit;
      }
    }
    plugin->bandSet.Changed.store(true);
    plugin->ProcessUpdate();
  }
  // The last edit reaches the filters once the audio thread finds the lock free.
  while (plugin->bandSet.Changed.load()) std::this_thread::yield();
  EXPECT_TRUE(audio.Stop());
  ASSERT_GT(plugin->bandSet.Processors.FilterCount, 0);
  EXPECT_NEAR(plugin->bandSet.Processors.Filters[0].Cascades[0].GetSections()[0].frequency, std::pow(10.0, 3.99), 1e-6);
}

// The editor adds bands that need more storage while the audio thread runs blocks: the blocks
// keep their filters until the update step has reserved it, then design the grown layout.
TEST(PellaryPluginThreads, LayoutsThatGrowWhileBlocksRunWaitForTheUpdateStep) {
  auto plugin = std::make_unique<PellaryPlugin>(YPluginCreationInfo(), PellaryPlugin::Variant::Quenfold);
  plugin->sampleRate = 48000.0;
  plugin->processChannelCount = 2;
  plugin->OnSetup();
  AudioThread audio(*plugin, 128);
  const PellaryBandType types[] = {PellaryBandType::Peak, PellaryBandType::BandShelfHO, PellaryBandType::LowSlope,
                                   PellaryBandType::HighShelfHO};
  for (int added = 0; added < 12; ++added) {
    {
      YLocker bands(&plugin->bandLock);
      auto* band = new PellaryBand;
      band->Type = types[added % 4];
      band->X = 2.0 + 0.15 * added;
      band->Y = 2.0;
      band->Dynamics.Depth = added % 2 == 0 ? -3.0 : 0.0;
      band->Dynamics.DetectorDelay = 0.001 * added;
      band->RefreshProcessingValues();
      plugin->bandSet.GetBandList().Bands.Append(band);
      plugin->bandSet.BandCount = added + 1;
    }
    plugin->bandSet.Changed.store(true);
    for (int tick = 0; tick < 3; ++tick) plugin->ProcessUpdate();
  }
  while (plugin->bandSet.Changed.load() || plugin->bandSet.StorageShort.load()) {
    plugin->ProcessUpdate();
    std::this_thread::yield();
  }
  EXPECT_TRUE(audio.Stop());
  EXPECT_GE(plugin->bandSet.Processors.FilterCount, 12);
}

}  // namespace
