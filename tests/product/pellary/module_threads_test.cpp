#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "HostRows.h"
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
            {
              YLocker processing(plugin.GetProcessingLock());
              plugin.ProcessSignal(inputs, outputs, block);
              for (float x : outLeft) {
                if (!std::isfinite(x)) finite.store(false);
              }
            }
            // Paced as a host paces its blocks (still far faster than real time): a thread that
            // takes the processing lock between two blocks gets it, as it does beside a host.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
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
  plugin->SetProcessChannelCount(2);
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

// The editor adds bands that need more storage (filters, delays, windows) while the audio thread
// runs blocks: the blocks keep their filters until the update step has made it beside them and
// exchanged it, then design the grown layout.
TEST(PellaryPluginThreads, LayoutsThatGrowWhileBlocksRunWaitForTheUpdateStep) {
  auto plugin = std::make_unique<PellaryPlugin>(YPluginCreationInfo(), PellaryPlugin::Variant::Quenfold);
  plugin->sampleRate = 48000.0;
  plugin->SetProcessChannelCount(2);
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
      // Longer windows each time: the storage step moves the ones in use into larger storage.
      band->Dynamics.RMSLength = 0.002 * added;
      band->Dynamics.PeakHold = 0.003 * added;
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

// The host's own thread (a VST2 host's setParameter) sets the parameters a band applies at once,
// and runs the update step between them, while the audio thread designs the bands in its blocks
// and a third thread reads the texts a host shows: every output is finite and the last values
// reach the filters.
TEST(PellaryPluginThreads, HostSetsOfAtOnceBandParametersWhileBlocksRun) {
  auto plugin = MakeBoundModule();
  PellaryPlugin::BandSet& set = plugin->bandSet;
  {
    // The first band on and dynamic, so that every one of its settings is designed.
    PellaryBand& band = *set.GetBandList().Bands[0];
    band.Enabled = true;
    band.Y = 3.0;
    band.Dynamics.Depth = -6.0;
    band.RefreshProcessingValues();
  }
  plugin->sampleRate = 48000.0;
  plugin->SetProcessChannelCount(2);
  plugin->OnSetup();
  // Host positions of the first band's at-once parameters (by index in the set), and of the
  // second band's switch.
  struct Lane {
    std::int32_t band;
    std::int32_t index;
    double last;
  };
  const Lane lanes[] = {{0, 4, 0.0},  {0, 5, 0.5},  {0, 6, 0.25}, {0, 8, 0.1},  {0, 9, 0.2},
                        {0, 10, 0.3}, {0, 11, 0.2}, {0, 12, 0.5}, {0, 13, 0.75}, {0, 14, 0.5},
                        {0, 15, 0.01}, {0, 16, 0.4}, {1, 0, 1.0}};
  std::vector<std::int32_t> rows;
  for (const Lane& lane : lanes) {
    const YParameterBase* parameter = &set.bandParameters.Sets[lane.band]->GetParameter(lane.index);
    std::int32_t found = -1;
    for (std::int32_t i = 0; i < plugin->GetRowCount(); ++i) {
      if (plugin->GetRow(i)->parameter == parameter) found = i;
    }
    ASSERT_GE(found, 0) << lane.index;
    rows.push_back(found);
  }
  AudioThread audio(*plugin, 256);
  std::atomic<bool> setsDone{false};
  std::thread display([&] {
    std::size_t shown = 0;
    while (!setsDone.load()) {
      for (std::int32_t row : rows) shown += plugin->GetRow(row)->parameter->GetText().GetLength();
      shown += set.bandParameters.Sets[0]->q.GetText().GetLength();
    }
    EXPECT_GT(shown, 0u);
  });
  for (int round = 0; round < 300; ++round) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
      plugin->SetParameterFromHost(0, rows[k], ((round + 7 * k) % 11) / 10.0);
    }
    if (round % 10 == 0) plugin->ProcessUpdate();
  }
  for (std::size_t k = 0; k < rows.size(); ++k) plugin->SetParameterFromHost(0, rows[k], lanes[k].last);
  setsDone.store(true);
  display.join();
  while (set.Changed.load() || set.StorageShort.load()) {
    plugin->ProcessUpdate();
    std::this_thread::yield();
  }
  EXPECT_TRUE(audio.Stop());
  const PellaryBandDynamics& dynamics = set.GetBandList().Bands[0]->Dynamics;
  ASSERT_GT(set.Processors.FilterCount, 0);
  const YEqBandFilter& filter = set.Processors.Filters[0];
  EXPECT_EQ(filter.Band, set.GetBandList().Bands[0]);
  EXPECT_EQ(filter.LinkChannels, dynamics.LinkChannels);
  EXPECT_EQ(filter.TransientAmount, static_cast<float>(dynamics.Transient));
  EXPECT_DOUBLE_EQ(dynamics.Transient, 0.4);
  EXPECT_DOUBLE_EQ(dynamics.LinkChannels, 0.5);
}

}  // namespace
