#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "foundation/threads/YLocker.h"
#include "plugin/base/YBlockLocker.h"
#include "plugin/base/YAudioThreadScope.h"
#include "support/AllocationCounter.h"
#include "support/EditPlugin.h"
#include "support/LockOrderChecker.h"

namespace {

// An adapter that only counts, from any thread.
class CountingInterface final : public YAudioPluginInterface {
 public:
  CountingInterface() { StartTimer(); }
  void BeginParameterEdit(std::int32_t) override { begins.fetch_add(1); }
  void SendParameterValue(std::int32_t, double) override { values.fetch_add(1); }
  void EndParameterEdit(std::int32_t) override { ends.fetch_add(1); }
  void GenerateMIDIEvent(std::int32_t, const std::uint8_t*) override {}
  std::atomic<int> begins{0};
  std::atomic<int> values{0};
  std::atomic<int> ends{0};
};

// Host sets and MIDI-learned changes on an audio thread inside its blocks, edits, undo and redo on
// a GUI thread, and the interface timer draining what the audio thread queued, all at once.
TEST(ParameterRoadThreads, HostSetsMIDIChangesEditsUndoAndTheTimerRunTogether) {
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  CountingInterface host;
  auto* plugin = new EditPlugin(CreationInfoFor(module));
  for (const char* name : {"Host", "Learned", "Edited", "Shared"}) plugin->AddContinuous(name);
  plugin->AddStepped("Steps", 4);
  host.SetPlugin(plugin, YString("VST3"));
  // Past the set-up: continuous host sets are scheduled.
  plugin->SetBlockFlags(0);
  LockOrderChecker checker;
  checker.RankPlugin(*plugin, "plugin");

  constexpr int kRounds = 2000;
  std::atomic<bool> audioDone{false};
  std::atomic<int> audioAllocations{0};
  std::thread audio([&] {
    YAudioThreadScope scope;
    LockOrderChecker::MarkAudioThread();
    for (int i = 0; i < kRounds; ++i) {
      // A block holds the processing lock while the host's changes arrive with it.
      YLocker block(plugin->GetProcessingLock());
      AllocationCounter counter;
      const double v = (i % 97) / 96.0;
      plugin->SetParameterFromHost(i % 64, 0, v);
      plugin->SetParameterFromHost(0, 4, v);
      plugin->SetParameterFromHost(i % 64, 3, 1.0 - v);
      plugin->SetParameterFromMIDI(1, v);
      plugin->SetParameterFromMIDI(3, 1.0 - v);
      audioAllocations.fetch_add(counter.GetCount());
    }
    audioDone.store(true);
  });
  std::thread gui([&] {
    for (int i = 0; !audioDone.load() || i < 200; ++i) {
      plugin->Edit(2, (i % 50) / 49.0);
      plugin->Edit(3, (i % 30) / 29.0);
      if (i % 3 == 0) plugin->Undo();
      if (i % 5 == 0) plugin->Redo();
      if (i % 7 == 0) plugin->CloseUndoEntry(2, 0.0);
    }
  });
  std::thread timer([&] {
    while (!audioDone.load()) host.OnTimer();
  });
  audio.join();
  gui.join();
  timer.join();
  host.OnTimer();

  YLocker locker(&plugin->GetUndoHistory().lock);
  EXPECT_LE(plugin->GetUndoHistory().GetCount(), 32);
  EXPECT_LE(plugin->GetUndoHistory().GetPosition(), plugin->GetUndoHistory().GetCount());
  EXPECT_GE(plugin->GetUndoHistory().GetPosition(), 0);
  EXPECT_GT(host.values.load(), 0);
  if (AllocationCounter::kAvailable) {
    EXPECT_EQ(audioAllocations.load(), 0);
  }
  // The one waited lock of a round is the block's own processing lock.
  EXPECT_EQ(checker.GetAudioThreadWaits(), kRounds);
  EXPECT_TRUE(checker.GetViolations().empty());
}

// A host's control thread (VST 2.4 setParameter) sets a parameter while blocks run and the timer
// sends MIDI-learned values to the host: every set arrives, and the audio thread still only waits
// for its own processing lock.
TEST(ParameterRoadThreads, EverySetFromAControlThreadArrivesWhileBlocksRun) {
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  CountingInterface host;
  auto* plugin = new EditPlugin(CreationInfoFor(module));
  plugin->AddContinuous("Learned");
  plugin->AddStepped("Steps", 4);
  host.SetPlugin(plugin, YString("VST2"));
  plugin->SetBlockFlags(0);
  LockOrderChecker checker;
  checker.RankPlugin(*plugin, "plugin");

  std::atomic<bool> controlDone{false};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    YAudioThreadScope scope;
    LockOrderChecker::MarkAudioThread();
    for (int i = 0; !controlDone.load() || i < 200; ++i) {
      // The processing entry's own rule: a busy settings lock means a bypassed block.
      if (!plugin->GetSettingsLock()->Lock(false, false)) continue;
      {
        YLocker block(plugin->GetProcessingLock());
        plugin->SetParameterFromMIDI(0, (i % 97) / 96.0);
        blocks.fetch_add(1);
      }
      plugin->GetSettingsLock()->Unlock(false);
    }
  });
  std::thread timer([&] {
    while (!controlDone.load()) host.OnTimer();
  });
  int lost = 0;
  std::thread control([&] {
    // Only once the timer is sending values to the host.
    while (host.values.load() == 0) std::this_thread::yield();
    for (int i = 0; i < 2000; ++i) {
      const std::int32_t step = i % 5;
      plugin->SetParameterFromHost(2147483647, 1, step / 4.0);
      if (plugin->integers[0] != step) ++lost;
    }
    controlDone.store(true);
  });
  control.join();
  audio.join();
  timer.join();

  EXPECT_EQ(lost, 0);
  EXPECT_GT(blocks.load(), 0);
  EXPECT_EQ(checker.GetAudioThreadWaits(), blocks.load());
  EXPECT_TRUE(checker.GetViolations().empty());
}

// One stepped row on a counting host at 48 kHz, past the set-up.
struct SteppedRowHost {
  SteppedRowHost() {
    plugin->AddStepped("Steps", 4);
    host.SetPlugin(plugin, YString("VST3"));
    host.SetSampleRate(48000.0);
    plugin->SetBlockFlags(0);
  }
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  CountingInterface host;
  EditPlugin* plugin = new EditPlugin(CreationInfoFor(module));
};

// A host sends a block's points even while its own control thread sets up again (the block's locks
// busy, the block bypassed), and its set-ups resize the lane the points go to: the lane is worked
// on by one thread at a time, and the last point sent is the row's value once the blocks are done.
TEST(ParameterRoadThreads, PointsOfBlocksWhileAnotherThreadSetsUpAllArrive) {
  SteppedRowHost fixture;
  EditPlugin* plugin = fixture.plugin;

  constexpr int kBlocks = 3000;
  std::atomic<bool> blocksDone{false};
  std::thread audio([&] {
    const YAudioThreadScope scope;
    for (int i = 0; i < kBlocks; ++i) {
      const YBlockLocker locks(plugin->GetSettingsLock(), plugin->GetProcessingLock());
      if (locks.IsHeld()) plugin->DrainRowChanges();
      for (int point = 0; point < 8; ++point) plugin->SetParameterFromHost(point, 0, ((i + point) % 5) / 4.0);
    }
    blocksDone.store(true);
  });
  std::thread control([&] {
    for (int i = 0; !blocksDone.load(); ++i) {
      // Another largest block each time, so the set-up resizes the lane.
      plugin->SetMaximumBlockLength(64 << (i % 5));
      plugin->Setup();
    }
  });
  audio.join();
  control.join();
  {
    const YBlockLocker locks(plugin->GetSettingsLock(), plugin->GetProcessingLock());
    ASSERT_TRUE(locks.IsHeld());
    plugin->DrainRowChanges();
  }
  EXPECT_EQ(plugin->integers[0], (kBlocks - 1 + 7) % 5);
  EXPECT_EQ(plugin->GetAudioLane().GetCount(), 0);
}

// The blocks' thread between two blocks, while a set-up holds the block's locks and the lane's
// turn, meets a full ring: its changes give way rather than wait for the set-up.
TEST(ParameterRoadThreads, TheBlocksThreadNeverWaitsForASetUpWhenTheRingIsFull) {
  SteppedRowHost fixture;
  EditPlugin* plugin = fixture.plugin;

  std::atomic<bool> sent{false};
  std::thread audio;
  {
    const YLocker settings(plugin->GetSettingsLock());
    const YLocker processing(plugin->GetProcessingLock());
    const YAudioLane::Turn turn(plugin->GetAudioLane(), YAudioLane::Turn::Wait::Yes);
    ASSERT_TRUE(turn.IsHeld());
    audio = std::thread([&] {
      const YAudioThreadScope scope;
      for (int i = 0; i < 2 * YChangeRing::kCapacity; ++i) plugin->SetParameterEdited(0, 0, (i % 5) / 4.0);
      sent.store(true);
    });
    for (int waited = 0; waited < 500 && !sent.load(); ++waited) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(sent.load());
  }
  audio.join();
}

}  // namespace
