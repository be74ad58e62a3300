#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "support/ProcessingPlugin.h"
#include "support/QuietInterface.h"

namespace {

// A stereo plug-in of the kind on a quiet adapter at 48 kHz, before its channels are set up.
struct QuietFixture {
  template <class Plugin>
  Plugin& Bind() {
    auto* made = new Plugin(CreationInfoFor(module));
    made->GetFeatures().maximumChannelCount = 2;
    adapter.SetPlugin(made, YString("VST3"));
    adapter.SetSampleRate(48000.0);
    return *made;
  }

  ManualTimers timers;
  FakeModule module;
  QuietInterface adapter;
};

// Blocks on an audio thread while a control thread sets up again and changes the channels and a
// GUI thread changes the latency; run under ThreadSanitizer it finds races and deadlocks.
TEST(ProcessingThreads, BlocksSetupsAndLatencyChangesRunTogether) {
  QuietFixture fixture;
  QuietInterface& adapter = fixture.adapter;
  ProcessingPlugin& p = fixture.Bind<ProcessingPlugin>();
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

// A latency another thread changes; a block may read it when it publishes the reported times.
class ShiftingLatencyPlugin : public ProcessingPlugin {
 public:
  using ProcessingPlugin::ProcessingPlugin;
  std::int32_t GetLatency() override { return shifting.load(); }
  std::atomic<std::int32_t> shifting{0};
};

// Blocks on an audio thread while another thread changes the latency and the timer's re-check
// rebuilds the latency lines: the new lines reach a block at its start, so no block meets a lock
// of the timer's and plays dry (the doubling plug-in's output equals its input only then).
TEST(ProcessingThreads, ALatencyReCheckPlaysNoBlockDry) {
  QuietFixture fixture;
  QuietInterface& adapter = fixture.adapter;
  auto& p = fixture.Bind<ShiftingLatencyPlugin>();
  p.transform = ProcessingPlugin::Transform::Double;
  adapter.SetChannelCounts(2, 2);
  adapter.UpdateChannelConfiguration(false);
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::atomic<int> dry{0};
  std::thread audio([&] {
    HostBuffers in(1, 2, 2, 64);
    HostBuffers out(1, 2, 2, 64);
    in.Fill(0, 0.25f);
    in.Fill(1, 0.25f);
    while (!stop.load()) {
      adapter.ProcessAudio(in.Get(), out.Get(), 64);
      bool wet = true;
      for (int c = 0; c < 2; ++c)
        for (float x : out.Channel(c)) wet = wet && x == 0.5f;
      if (!wet) ++dry;
      ++blocks;
    }
  });
  while (blocks.load() < 10) std::this_thread::yield();
  // A thread of its own, as a host's UI thread: one that ran blocks takes the blocks' locks.
  std::thread gui([&] {
    for (int i = 0; i < 200; ++i) {
      p.shifting = 16 * (1 + i % 2);
      p.SetRecheckDue(true);
      adapter.OnTimer();
      EXPECT_FALSE(p.GetRecheckDue());
    }
  });
  gui.join();
  const int before = blocks.load();
  while (blocks.load() < before + 10) std::this_thread::yield();
  stop = true;
  audio.join();
  EXPECT_EQ(dry.load(), 0) << "of " << blocks.load() << " blocks";
  EXPECT_EQ(p.GetReportedPluginLatency(), 32);
  ASSERT_EQ(p.GetDryDelayLines().GetCount(), 2);
  EXPECT_EQ(p.GetDryDelayLines()[0]->GetLength(), 32);
}

}  // namespace
