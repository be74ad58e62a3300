#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "support/ProcessingPlugin.h"
#include "support/QuietInterface.h"

namespace {

// Blocks on an audio thread while a control thread sets up again and changes the channels and a
// GUI thread changes the latency; run under ThreadSanitizer it finds races and deadlocks.
TEST(ProcessingThreads, BlocksSetupsAndLatencyChangesRunTogether) {
  ManualTimers timers;
  FakeModule module;
  QuietInterface adapter;
  auto* made = new ProcessingPlugin(CreationInfoFor(module));
  made->GetFeatures().maximumChannelCount = 2;
  adapter.SetPlugin(made, YString("VST3"));
  ProcessingPlugin& p = *made;
  adapter.SetSampleRate(48000.0);
  adapter.SetChannelCounts(2, 2);
  p.SetOversamplingNormalValue(1);
  p.SetHqOversamplingValue(false);
  p.latency = 8;
  adapter.UpdateChannelConfiguration(false);
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::atomic<bool> finite{true};
  std::thread audio([&] {
    HostBuffers in(1, 2, 2, 256);
    HostBuffers out(1, 2, 2, 256);
    for (int i = 0; i < 256; ++i) in.Channel(0)[i] = in.Channel(1)[i] = std::sin(i * 0.1f);
    while (!stop.load()) {
      adapter.ProcessAudio(in.Get(), out.Get(), 256);
      for (float x : out.Channel(0))
        if (!std::isfinite(x)) finite = false;
      ++blocks;
    }
  });
  std::thread control([&] {
    for (int i = 0; i < 40; ++i) {
      adapter.SetChannelCounts(1 + i % 2, 2);
      adapter.UpdateChannelConfiguration(false);
      p.Setup();
    }
  });
  std::thread gui([&] {
    for (int i = 0; i < 40; ++i) {
      p.LatencyChanged();
      adapter.OnTimer();
    }
  });
  control.join();
  gui.join();
  while (blocks.load() < 10) std::this_thread::yield();
  stop = true;
  audio.join();
  EXPECT_TRUE(finite.load());
}

}  // namespace
