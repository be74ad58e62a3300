#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "foundation/threads/YLocker.h"
#include "product/pellary/ModuleSettings.h"
#include "product/pellary/PellaryPlugin.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"

namespace {

// A host saves and loads the module through the plug-in base's store (a load holds the table,
// settings and processing locks) while the audio thread runs blocks under the processing lock:
// every block's output is finite and what was loaded saves back unchanged.
TEST(PellaryStoreThreads, SavesAndLoadsWhileBlocksRun) {
  auto plugin = SetUpModule(PellaryPlugin::Variant::Orvinth);
  plugin->sampleRate = 48000.0;
  plugin->SetProcessChannelCount(2);
  plugin->OnSetup();
  std::atomic<bool> done{false};
  std::atomic<bool> finite{true};
  std::thread audio([&] {
    std::vector<float> left(256), right(256), outLeft(256), outRight(256);
    for (int i = 0; i < 256; ++i) left[i] = right[i] = 0.2f * std::sin(0.05f * i);
    float* inputs[4] = {left.data(), right.data(), nullptr, nullptr};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    while (!done.load()) {
      YLocker processing(plugin->GetProcessingLock());
      plugin->ProcessSignal(inputs, outputs, 256);
      for (float x : outLeft) {
        if (!std::isfinite(x)) finite.store(false);
      }
    }
  });
  std::mt19937 random(99);
  for (int round = 0; round < 20; ++round) {
    auto source = SetUpModule(PellaryPlugin::Variant::Orvinth);
    RandomizeModule(*source, random);
    YXMLItem state("module");
    source->Store(Saving(state));
    YAudioPlugin::StoreLock(*plugin, Loading(state));
    YXMLItem saved("module");
    YAudioPlugin::StoreLock(*plugin, Saving(saved));
    EXPECT_EQ(saved.Compare(state), 0) << round << "\n" << TreeText(state) << "\n" << TreeText(saved);
  }
  while (plugin->bandSet.Changed.load()) std::this_thread::yield();
  done.store(true);
  audio.join();
  EXPECT_TRUE(finite.load());
}

}  // namespace
