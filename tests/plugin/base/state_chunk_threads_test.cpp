#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/base/YBlockInbox.h"
#include "support/PluginFixtures.h"
#include "support/ProcessingPlugin.h"
#include "support/QuietInterface.h"
#include "support/StatePlugins.h"

namespace {

// Doubles the first bus, so a block's output tells whether it ran or went through the bypass.
class DoublingStatePlugin final : public StatePlugin {
 public:
  using StatePlugin::StatePlugin;
  ~DoublingStatePlugin() override {
    if (alive != nullptr) --*alive;
  }
  void ProcessSignal(float** inputs, float** outputs, std::int32_t n) override {
    processed.fetch_add(1);
    for (std::int32_t c = 0; c < processChannelCount; ++c) {
      const float* in = inputs != nullptr && inputBusCount > 0 ? inputs[c] : nullptr;
      for (std::int32_t i = 0; i < n; ++i) outputs[c][i] = in != nullptr ? 2.0f * in[i] : 0.0f;
    }
  }
  std::atomic<int> processed{0};
  // Counted down when this instance goes.
  int* alive = nullptr;
};

class StateChunkThreads : public ::testing::Test {
 protected:
  static constexpr std::int32_t kBlock = 256;

  DoublingStatePlugin* Make() {
    auto* plugin = new DoublingStatePlugin(CreationInfoFor(module));
    plugin->SetPluginName(YString("Kelvory Test"), YString("kt"));
    plugin->GetFeatures().maximumChannelCount = 2;
    plugin->GetFeatures().lfoCount = 1;
    return plugin;
  }
  DoublingStatePlugin& Bind(QuietInterface& host) {
    DoublingStatePlugin* plugin = Make();
    host.SetPlugin(plugin, YString("VST3"));
    host.SetSampleRate(48000.0);
    host.SetChannelCounts(2, 2);
    host.UpdateChannelConfiguration(false);
    return *plugin;
  }
  static std::string Save(QuietInterface& host) {
    YMemoryStream stream;
    EXPECT_TRUE(host.SaveSettings(stream));
    return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
  }
  static bool Load(QuietInterface& host, const std::string& chunk) {
    return host.LoadSettings(chunk.data(), static_cast<std::int64_t>(chunk.size()));
  }
  // One block of a constant input; the output's first and last samples.
  std::pair<float, float> Block(QuietInterface& host) {
    in.Fill(0, 0.25f);
    in.Fill(1, 0.25f);
    out.Fill(0, -1.0f);
    out.Fill(1, -1.0f);
    host.ProcessAudio(in.Get(), out.Get(), kBlock);
    return {out.Channel(0).front(), out.Channel(1).back()};
  }

  // Loads chunk on another thread, held inside its store with every lock it takes, while during
  // runs; true when the load took.
  template <class During>
  bool LoadHeld(QuietInterface& host, DoublingStatePlugin& plugin, const std::string& chunk, During&& during) {
    std::latch inside(1);
    std::latch release(1);
    Fake(plugin.GetLfos()[0]).onSettings = [&] {
      inside.count_down();
      release.wait();
    };
    std::atomic<bool> loaded{false};
    std::thread load([&] { loaded = Load(host, chunk); });
    inside.wait();
    during();
    release.count_down();
    load.join();
    Fake(plugin.GetLfos()[0]).onSettings = nullptr;
    return loaded.load();
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeFeatureFactory factory;
  HostBuffers in{1, 2, 2, kBlock};
  HostBuffers out{1, 2, 2, kBlock};
};

// The load waits inside its store, holding every lock, while the audio thread runs blocks: each
// returns at once with the dry signal, and the plug-in processes again after the load.
TEST_F(StateChunkThreads, BlocksDuringAHeldLoadTakeTheBypass) {
  QuietInterface host;
  DoublingStatePlugin& plugin = Bind(host);
  plugin.driveValue = 4;
  Fake(plugin.GetLfos()[0]).rate = 2;
  const std::string chunk = Save(host);
  plugin.driveValue = 0;
  Fake(plugin.GetLfos()[0]).rate = 0;
  const std::int32_t row = plugin.FindParameterIndex(&plugin.drive);
  ASSERT_GE(row, 0);
  plugin.UndoStore(row, 0.0);
  for (int i = 0; i < 3; ++i) Block(host);
  EXPECT_EQ(Block(host), (std::pair<float, float>{0.5f, 0.5f}));

  int processed = 0;
  EXPECT_TRUE(LoadHeld(host, plugin, chunk, [&] {
    processed = plugin.processed.load();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Block(host), (std::pair<float, float>{0.25f, 0.25f})) << "block " << i;
    EXPECT_EQ(plugin.processed.load(), processed);
  }));

  EXPECT_EQ(plugin.driveValue, 4);
  EXPECT_EQ(Fake(plugin.GetLfos()[0]).rate, 2);
  EXPECT_EQ(plugin.GetUndoHistory().GetCount(), 0);
  EXPECT_EQ(host.latencyReportMark.load(), 2);
  EXPECT_EQ(Block(host), (std::pair<float, float>{0.5f, 0.5f}));
  EXPECT_GT(plugin.processed.load(), processed);
  EXPECT_TRUE(dialogs.Get().empty());
}

// A host's read of a row while a load holds the host table, on its audio thread (which only tries
// the table) and on its control thread (which gives up after a while): the value before the load,
// not 0; after the load, the loaded value.
TEST_F(StateChunkThreads, AHostReadDuringALoadAnswersTheValueBeforeIt) {
  QuietInterface host;
  DoublingStatePlugin& plugin = Bind(host);
  plugin.driveValue = 4;
  // A stored LFO rate makes the load reach the hook below.
  Fake(plugin.GetLfos()[0]).rate = 2;
  const std::string chunk = Save(host);
  plugin.driveValue = 2;
  const std::int32_t row = plugin.FindParameterIndex(&plugin.drive);
  ASSERT_GE(row, 0);
  for (int i = 0; i < 3; ++i) Block(host);
  const double before = plugin_calls::ReadHostRowValue(plugin, row);
  ASSERT_GT(before, 0.0);

  double onAudioThread = 0.0;
  double onControlThread = 0.0;
  EXPECT_TRUE(LoadHeld(host, plugin, chunk, [&] {
    std::thread audio([&] {
      YAudioThreadScope scope;
      onAudioThread = plugin_calls::ReadHostRowValue(plugin, row);
    });
    audio.join();
    onControlThread = plugin_calls::ReadHostRowValue(plugin, row);
  }));

  EXPECT_EQ(onAudioThread, before);
  EXPECT_EQ(onControlThread, before);
  const double after = plugin_calls::ReadHostRowValue(plugin, row);
  EXPECT_NE(after, before);
  EXPECT_EQ(after, plugin.drive.GetNormalized());
}

// Saves on a control thread while the audio thread runs blocks with host sets of the stored
// parameter and the bypass; under ThreadSanitizer no access races, and every chunk loads.
TEST_F(StateChunkThreads, SavesRunBesideBlocksAndHostSets) {
  QuietInterface host;
  DoublingStatePlugin& plugin = Bind(host);
  const std::int32_t drive = plugin.FindParameterIndex(&plugin.drive);
  const std::int32_t bypass = plugin.FindParameterIndex(&plugin.GetBypass());
  ASSERT_GE(drive, 0);
  constexpr int kSaves = 24;
  std::atomic<bool> saving{true};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    YAudioThreadScope scope;
    for (int i = 0; saving.load() || i < 8; ++i) {
      plugin.SetParameterFromHost(0, drive, (i % 11) / 10.0);
      if (bypass >= 0) plugin.SetParameterFromHost(0, bypass, i % 64 < 32 ? 0.0 : 1.0);
      Block(host);
      blocks.fetch_add(1);
    }
  });
  std::vector<std::string> chunks;
  for (int i = 0; i < kSaves; ++i) {
    chunks.push_back(Save(host));
    // Let the blocks move on between the saves.
    for (const int seen = blocks.load(); blocks.load() == seen;) std::this_thread::yield();
  }
  saving = false;
  audio.join();

  QuietInterface fresh;
  DoublingStatePlugin& loaded = Bind(fresh);
  for (const std::string& chunk : chunks) {
    ASSERT_TRUE(Load(fresh, chunk));
    EXPECT_GE(loaded.driveValue, 0);
    EXPECT_LE(loaded.driveValue, 10);
    EXPECT_EQ(Save(fresh), chunk);
  }
  EXPECT_TRUE(dialogs.Get().empty());
}

// A thread that once ran a block (a host's UI thread may have played one, of any instance) is no
// blocks' thread while the blocks play on another: its set reaches the blocks the way any other
// thread's does, and its save waits for the blocks' own settling; neither touches the lane of
// the host's point that waits there for the next block.
TEST_F(StateChunkThreads, AThreadThatOnceRanABlockLeavesTheLaneToTheBlocksThread) {
  const struct {
    const char* what;
    std::function<void(QuietInterface&, DoublingStatePlugin&, std::int32_t)> call;
    double value;
  } cases[] = {
      {"a host's set", [](QuietInterface&, DoublingStatePlugin& plugin, std::int32_t row) {
         plugin.SetParameterFromHost(0, row, 0.7);
       }, 0.7},
      {"a save", [](QuietInterface& host, DoublingStatePlugin&, std::int32_t) { Save(host); }, 0.3},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    QuietInterface host;
    DoublingStatePlugin& plugin = Bind(host);
    const std::int32_t row = plugin.FindParameterIndex(&plugin.drive);
    ASSERT_GE(row, 0);
    std::thread([&] {
      Block(host);
      plugin.SetParameterFromHost(0, row, 0.3);
    }).join();
    ASSERT_EQ(plugin.GetAudioLane().GetCount(), 1);
    std::thread([&] {
      { const YAudioThreadScope another; }
      each.call(host, plugin, row);
    }).join();
    EXPECT_EQ(plugin.GetAudioLane().GetCount(), 1);
    Block(host);
    EXPECT_FALSE(plugin.HasPendingRowChanges());
    EXPECT_DOUBLE_EQ(plugin.drive.GetNormalized(), each.value);
  }
}

// A thread that ran blocks of another instance (a host's audio thread that sets this one between
// its own blocks) finds the ring full while this instance's blocks play on their thread: its value
// waits beside the ring and the thread does not, and the next block takes the value in the order
// it was sent, over the changes of the row sent before it and under those sent after it.
TEST_F(StateChunkThreads, AFullRingHoldsAValueFromAThreadThatRanBlocksWithoutWaiting) {
  const struct {
    const char* what;
    std::optional<double> pointBefore;
    std::optional<double> pointAfter;
    std::optional<double> editAfter;
    // What the host reads before the block, and what the row holds after it.
    double reads;
    double ends;
  } cases[] = {
      {"the only point of the row", std::nullopt, std::nullopt, std::nullopt, 0.7, 0.7},
      {"after a point of the blocks' thread", 0.3, std::nullopt, std::nullopt, 0.7, 0.7},
      {"before a point of the blocks' thread", std::nullopt, 0.5, std::nullopt, 0.5, 0.5},
      {"before an edit on the blocks' thread", std::nullopt, std::nullopt, 0.5, 0.7, 0.5},
  };
  // The blocks stay playing for as long as the case runs.
  const FakeClock clock;
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    QuietInterface host;
    DoublingStatePlugin& plugin = Bind(host);
    const std::int32_t row = plugin.FindParameterIndex(&plugin.drive);
    ASSERT_GE(row, 0);
    std::thread([&] {
      Block(host);
      if (each.pointBefore) plugin.SetParameterFromHost(0, row, *each.pointBefore);
    }).join();
    // A control thread's sets fill the ring.
    std::thread([&] {
      for (std::int32_t i = 0; i < YChangeRing::kCapacity; ++i) plugin.SetParameterFromHost(0, row, 0.1);
    }).join();
    std::atomic<bool> returned{false};
    std::thread another([&] {
      { const YAudioThreadScope ranBlocks; }
      plugin.SetParameterFromHost(0, row, 0.7);
      returned = true;
    });
    const auto start = std::chrono::steady_clock::now();
    while (!returned && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500)) {
      std::this_thread::yield();
    }
    EXPECT_TRUE(returned.load()) << "the set waited for room";
    // A block frees the ring for a set that waited.
    if (!returned) Block(host);
    another.join();
    std::thread([&] {
      const YAudioThreadScope block;
      if (each.pointAfter) plugin.SetParameterFromHost(0, row, *each.pointAfter);
      if (each.editAfter) plugin.SetParameterEdited(0, row, *each.editAfter);
    }).join();
    EXPECT_DOUBLE_EQ(plugin_calls::ReadHostRowValue(plugin, row), each.reads);
    Block(host);
    EXPECT_DOUBLE_EQ(plugin.drive.GetNormalized(), each.ends);
    EXPECT_FALSE(plugin.HasPendingRowChanges());
    EXPECT_FALSE(plugin.GetHostValueCopy().IsWaiting(row));
  }
}

// A load beside blocks plays them through a stand-in loaded with the state, whether the loading
// thread never ran a block or once did (a host's UI thread may have played one, of any instance):
// no block plays dry.
TEST_F(StateChunkThreads, ALoadBesideBlocksPlaysNoBlockDry) {
  const struct {
    const char* what;
    bool loaderRanABlock;
  } cases[] = {{"a loader that never ran a block", false}, {"a loader that once ran a block", true}};
  constexpr int kWarmBlocks = 4;
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    QuietInterface host;
    DoublingStatePlugin& plugin = Bind(host);
    host.SetPluginMaker([this]() -> YAudioPlugin* { return Make(); });
    plugin.driveValue = 3;
    const std::string chunk = Save(host);
    std::atomic<bool> loading{true};
    std::atomic<int> blocks{0};
    std::atomic<int> dry{0};
    std::thread audio([&] {
      for (int i = 0; loading.load() || i < 2 * kWarmBlocks; ++i) {
        const bool wet = Block(host) == std::pair<float, float>{0.5f, 0.5f};
        if (!wet && i >= kWarmBlocks) dry.fetch_add(1);
        blocks.fetch_add(1);
      }
    });
    std::thread loader([&] {
      if (each.loaderRanABlock) {
        const YAudioThreadScope ranBlocks;
      }
      while (blocks.load() < kWarmBlocks) std::this_thread::yield();
      for (int i = 0; i < 10; ++i) EXPECT_TRUE(Load(host, chunk));
    });
    loader.join();
    loading = false;
    audio.join();
    EXPECT_EQ(dry.load(), 0);
    EXPECT_EQ(plugin.driveValue, 3);
  }
}

// Loads beside blocks that look stopped, which a load cannot tell from blocks whose thread only
// starved: the first load's stand-in, which no block played, is kept and stands in for the later
// loads without loading the state again, so a host that stopped its blocks pays one load each,
// and blocks that come back during such a load play the kept stand-in, none dry. Once blocks
// played it, it holds no state of the bound one's any more and the next load makes a new one;
// the timer frees a kept one once a block came or the blocks stopped, when no load would take it.
TEST_F(StateChunkThreads, LoadsBesideStoppedBlocksKeepOneStandInForBlocksThatComeBack) {
  FakeClock clock;
  QuietInterface host;
  DoublingStatePlugin& plugin = Bind(host);
  int made = 0;
  int alive = 0;
  host.SetPluginMaker([&]() -> YAudioPlugin* {
    ++made;
    ++alive;
    DoublingStatePlugin* instance = Make();
    instance->alive = &alive;
    return instance;
  });
  plugin.driveValue = 3;
  // A stored LFO rate makes the load reach the hook below.
  Fake(plugin.GetLfos()[0]).rate = 2;
  const std::string chunk = Save(host);
  const auto blocksElsewhere = [&](int count) {
    std::vector<std::pair<float, float>> outputs;
    std::thread([&] {
      for (int i = 0; i < count; ++i) outputs.push_back(Block(host));
    }).join();
    return outputs;
  };
  // Longer than the blocks' pace, well within the time they count as running.
  constexpr std::uint32_t kPaused = 50;
  const std::vector<std::pair<float, float>> wet(3, {0.5f, 0.5f});
  ASSERT_EQ(blocksElsewhere(3), wet);
  clock.Advance(kPaused);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Load(host, chunk));
  EXPECT_EQ(made, 1);
  host.OnTimer();
  EXPECT_EQ(alive, 1) << "a stand-in the next load may take was freed";

  std::vector<std::pair<float, float>> during;
  Fake(plugin.GetLfos()[0]).onSettings = [&] { during = blocksElsewhere(3); };
  EXPECT_TRUE(Load(host, chunk));
  Fake(plugin.GetLfos()[0]).onSettings = nullptr;
  EXPECT_EQ(during, wet);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(alive, 0);

  const struct {
    const char* what;
    std::function<void()> after;
  } ends[] = {
      {"a block came", [&] { EXPECT_EQ(blocksElsewhere(3), wet); }},
      {"the blocks stopped", [&] { clock.Advance(1100); }},
  };
  for (const auto& each : ends) {
    SCOPED_TRACE(each.what);
    ASSERT_EQ(blocksElsewhere(1).size(), 1u);
    clock.Advance(kPaused);
    const int before = made;
    EXPECT_TRUE(Load(host, chunk));
    EXPECT_EQ(made, before + 1);
    EXPECT_EQ(alive, 1);
    each.after();
    host.OnTimer();
    EXPECT_EQ(alive, 0);
  }
  EXPECT_EQ(plugin.driveValue, 3);
  EXPECT_TRUE(dialogs.Get().empty());
}

// Blocks that play only while a load runs, as a host's real-time blocks do when loads follow
// each other sooner than its next block: the first load after the blocks stopped for longer than
// the plug-in waits for them plays its blocks dry (nothing told it they would come back), but
// those blocks count as blocks that run, and so do the blocks a stand-in played for a load that
// outlasted that wait: every later load makes its stand-in, and no block of it plays dry.
TEST_F(StateChunkThreads, BlocksThatPlayOnlyDuringLoadsMakeTheNextLoadsStandIn) {
  using namespace std::chrono_literals;
  QuietInterface host;
  DoublingStatePlugin& plugin = Bind(host);
  host.SetPluginMaker([this]() -> YAudioPlugin* { return Make(); });
  plugin.driveValue = 3;
  Fake(plugin.GetLfos()[0]).rate = 2;
  const std::string chunk = Save(host);
  std::atomic<bool> running{true};
  std::atomic<bool> play{true};
  std::atomic<bool> inBlock{false};
  std::atomic<int> played{0};
  std::atomic<int> dry{0};
  std::thread audio([&] {
    while (running.load()) {
      inBlock = true;
      if (play.load()) {
        if (Block(host) != std::pair<float, float>{0.5f, 0.5f}) dry.fetch_add(1);
        played.fetch_add(1);
      }
      inBlock = false;
      std::this_thread::yield();
    }
  });
  const auto stopBlocks = [&] {
    play = false;
    while (inBlock.load()) std::this_thread::yield();
  };
  // Blocks for a while, then none for longer than the plug-in waits for them.
  while (played.load() < 4) std::this_thread::yield();
  stopBlocks();
  std::this_thread::sleep_for(1100ms);
  const struct {
    const char* what;
    std::chrono::milliseconds lasts;
  } loads[] = {{"the first load after the blocks stopped", 20ms},
               {"a load that outlasts the wait for blocks", 1100ms},
               {"the load after it", 20ms}};
  int dryBefore = 0;
  for (std::size_t i = 0; i < std::size(loads); ++i) {
    SCOPED_TRACE(loads[i].what);
    Fake(plugin.GetLfos()[0]).onSettings = [&] {
      const int from = played.load();
      play = true;
      std::this_thread::sleep_for(loads[i].lasts);
      while (played.load() < from + 3) std::this_thread::yield();
      stopBlocks();
    };
    dryBefore = dry.load();
    EXPECT_TRUE(Load(host, chunk));
    if (i > 0) {
      EXPECT_EQ(dry.load(), dryBefore);
    }
  }
  running = false;
  audio.join();
  Fake(plugin.GetLfos()[0]).onSettings = nullptr;
  EXPECT_EQ(plugin.driveValue, 3);
}

// Two host threads may save at once, beside blocks: the saves take turns, and under
// ThreadSanitizer nothing the saves share races; every chunk loads.
TEST_F(StateChunkThreads, TwoThreadsSaveAtOnceBesideBlocks) {
  QuietInterface host;
  DoublingStatePlugin& plugin = Bind(host);
  plugin.driveValue = 3;
  std::atomic<bool> running{true};
  std::thread audio([&] {
    YAudioThreadScope scope;
    while (running.load()) Block(host);
  });
  std::vector<std::string> chunks[2];
  std::thread savers[2];
  for (int t = 0; t < 2; ++t) {
    savers[t] = std::thread([&, t] {
      for (int i = 0; i < 20; ++i) chunks[t].push_back(Save(host));
    });
  }
  for (std::thread& saver : savers) saver.join();
  running = false;
  audio.join();
  QuietInterface other;
  Bind(other);
  for (const auto& each : chunks) {
    for (const std::string& chunk : each) EXPECT_TRUE(Load(other, chunk));
  }
}

// Loads on a control thread while the audio thread runs blocks: the blocks that meet a load take
// the bypass, and under ThreadSanitizer nothing the two share races.
TEST_F(StateChunkThreads, LoadsRunBesideBlocks) {
  QuietInterface host;
  DoublingStatePlugin& plugin = Bind(host);
  plugin.driveValue = 3;
  const std::string chunk = Save(host);
  std::atomic<bool> loading{true};
  std::atomic<bool> finite{true};
  std::thread audio([&] {
    YAudioThreadScope scope;
    for (int i = 0; loading.load() || i < 8; ++i) {
      const auto [first, last] = Block(host);
      if (!std::isfinite(first) || !std::isfinite(last)) finite = false;
    }
  });
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(Load(host, chunk));
  loading = false;
  audio.join();
  EXPECT_TRUE(finite.load());
  EXPECT_EQ(plugin.driveValue, 3);
}

}  // namespace
