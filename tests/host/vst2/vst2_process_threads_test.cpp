#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "VSTTestHost.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/PluginBaseCalls.h"

namespace {

// A set-up on another thread (the timer's, after a block went back to real time) writes the bus
// layout under the block's locks, and a block that finds them busy still reads it to map the
// host's channels. The flags between the two threads are relaxed, so nothing but the layout's own
// access orders the read after the write.
TEST(VST2ProcessThreads, ABlockReadsTheLayoutThatASetUpWritesUnderItsLocks) {
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeHost host;
  auto* plugin = new VSTTestPlugin(CreationInfoFor(module));
  RecordingVSTAdapter* adapter = MakeRecordingAdapter(plugin);
  adapter->setSampleRate(48000.0f);
  float channels[4][64] = {};
  float* inputs[2] = {channels[0], channels[1]};
  float* outputs[2] = {channels[2], channels[3]};
  std::atomic<bool> written{false};
  std::atomic<bool> played{false};
  std::thread setUp([&] {
    const YLocker settings(plugin->GetSettingsLock());
    plugin_calls::SetBusChannelCount(*plugin, 2);
    written.store(true, std::memory_order_relaxed);
    while (!played.load(std::memory_order_relaxed)) std::this_thread::yield();
  });
  while (!written.load(std::memory_order_relaxed)) std::this_thread::yield();
  vst2::Effect* effect = adapter->getAeffect();
  effect->processReplacing(effect, inputs, outputs, 64);
  played.store(true, std::memory_order_relaxed);
  setUp.join();
  EXPECT_EQ(plugin_calls::GetBusLayout(*plugin).channelsPerBus, 2);
  Dispatch(adapter, vst2::kClose);
}

}  // namespace
