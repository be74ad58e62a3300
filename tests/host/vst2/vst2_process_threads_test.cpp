#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "VSTTestHost.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/PluginBaseCalls.h"

namespace {

// A set-up on another thread (the timer's, after a block went back to real time) writes the bus
// layout under the block's locks, and a block that finds them busy still reads it to map the
// host's channels and to play dry through the bypass mixer. The flags between the two threads are
// relaxed, so nothing but the layout's own access orders the read after the write.
TEST(VST2ProcessThreads, ABlockReadsTheLayoutThatASetUpWritesUnderItsLocks) {
  struct Case {
    const char* what;
    void (*write)(YAudioPlugin&);
    std::int32_t (*read)(const plugin_calls::BusLayout&);
  };
  const Case cases[] = {
      {"the channel count", [](YAudioPlugin& p) { plugin_calls::SetBusChannelCount(p, 2); },
       [](const plugin_calls::BusLayout& l) { return l.channelsPerBus; }},
      {"the channel stride", [](YAudioPlugin& p) { p.SetChannelStride(2); },
       [](const plugin_calls::BusLayout& l) { return l.stride; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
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
      c.write(*plugin);
      written.store(true, std::memory_order_relaxed);
      while (!played.load(std::memory_order_relaxed)) std::this_thread::yield();
    });
    while (!written.load(std::memory_order_relaxed)) std::this_thread::yield();
    vst2::Effect* effect = adapter->getAeffect();
    effect->processReplacing(effect, inputs, outputs, 64);
    played.store(true, std::memory_order_relaxed);
    setUp.join();
    EXPECT_EQ(c.read(plugin_calls::GetBusLayout(*plugin)), 2);
    Dispatch(adapter, vst2::kClose);
  }
}

// A host's bypass switch (effSetBypass) and program change (effSetProgram) from its own thread
// beside loads of the state chunk on another and blocks on a third: the adapter declines the
// bypass (the host bypasses itself) and keeps no programs, so neither writes what the load or the
// blocks touch, and the plug-in's own bypass stays as the loads leave it.
TEST(VST2ProcessThreads, BypassAndProgramSwitchesBesideLoadsAndBlocksTouchNothingShared) {
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeHost host;
  auto* plugin = new VSTTestPlugin(CreationInfoFor(module));
  plugin->AddText("Level", "", "");
  RecordingVSTAdapter* adapter = MakeRecordingAdapter(plugin);
  adapter->setSampleRate(48000.0f);
  Dispatch(adapter, vst2::kMainsChanged, 0, 1);
  void* data = nullptr;
  const std::intptr_t size = Dispatch(adapter, vst2::kGetChunk, 0, 0, &data);
  ASSERT_GT(size, 0);
  const std::string chunk(static_cast<const char*>(data), static_cast<std::size_t>(size));
  constexpr int kLoads = 50;
  std::atomic<int> loads{0};
  std::thread loader([&] {
    for (; loads.load() < kLoads; loads.fetch_add(1)) {
      std::string copy = chunk;
      EXPECT_EQ(Dispatch(adapter, vst2::kSetChunk, 0, size, copy.data()), 1);
    }
  });
  std::thread switches([&] {
    for (int s = 0; loads.load() < kLoads; ++s) {
      EXPECT_EQ(Dispatch(adapter, vst2::kSetBypass, 0, s % 2), 0) << "declined";
      Dispatch(adapter, vst2::kSetProgram, 0, s % 4);
      EXPECT_EQ(Dispatch(adapter, vst2::kGetProgram), 0) << "no programs";
    }
  });
  float channels[4][64] = {};
  float* inputs[2] = {channels[0], channels[1]};
  float* outputs[2] = {channels[2], channels[3]};
  vst2::Effect* effect = adapter->getAeffect();
  for (int b = 0; loads.load() < kLoads || b < 20; ++b) effect->processReplacing(effect, inputs, outputs, 64);
  loader.join();
  switches.join();
  EXPECT_FALSE(plugin_calls::IsBypassed(*plugin));
  Dispatch(adapter, vst2::kClose);
}

}  // namespace
