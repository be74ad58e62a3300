/*
 * Follows a parameter change from the plug-in to the host and into the undo history. On an
 * ordinary thread the change is compared with the value last sent, then sent and recorded
 * directly. On the audio thread it goes into rings, which the host's timer drains later. The tests
 * read the host's log, the undo entries and each row's sent value, and check the rings on their
 * own as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "plugin/base/YAudioThreadScope.h"
#include "plugin/base/YParameterChangeQueue.h"
#include "support/AllocationCounter.h"
#include "support/EditPlugin.h"

namespace {

class ParameterChangeHandlers : public ::testing::Test {
 protected:
  // Rows 0 and 1 are visible to the host, row 2 is hidden. All start at 0.1, and the log is
  // cleared last so that it holds nothing from binding the plug-in.
  ParameterChangeHandlers() {
    plugin = new EditPlugin(CreationInfoFor(module));
    plugin->AddContinuous("A");
    plugin->AddContinuous("B");
    plugin->AddContinuous("Hidden", false);
    for (double& value : plugin->values) value = 0.1;
    host.SetPlugin(plugin, YString("VST3"));
    host.log.clear();
  }

  // Runs the body as the audio thread does: on a thread of its own, inside the audio-thread mark.
  template <typename Body>
  void OnAudioThread(Body body) {
    // Joining at once makes the call synchronous: the body may capture locals by reference, and
    // its results can be read right after.
    std::thread([&] {
      YAudioThreadScope audio;
      body();
    }).join();
  }

  // Counts across entries, because changes made close together share one undo entry with several
  // pairs.
  std::int32_t Pairs() const {
    std::int32_t pairs = 0;
    for (std::int32_t i = 0; i < plugin->GetUndoHistory().GetCount(); ++i) pairs += plugin->GetUndoHistory().GetEntry(i)->pairs.GetCount();
    return pairs;
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeClock clock;
  MockInterface host;
  EditPlugin* plugin;
};

TEST_F(ParameterChangeHandlers, EchoTable) {
  enum class Sender { nobody, thisThread, otherThread };
  struct Row {
    const char* what;
    double value;
    std::int32_t row;
    Sender sender;
    bool sent;
    bool recorded;
    double sentValue;
  };
  // Every row starts from a sent value of 0.1. The limit lies between 5e-9, which is ignored, and
  // 2e-8, which counts.
  const Row rows[] = {
      {"a change is sent and recorded", 0.2, 0, Sender::nobody, true, true, 0.2},
      {"a change below 1e-8 is nothing", 0.1 + 5e-9, 0, Sender::nobody, false, false, 0.1},
      {"a change of 2e-8 counts", 0.1 + 2e-8, 1, Sender::nobody, true, true, 0.1 + 2e-8},
      {"a hidden row is recorded, not sent", 0.2, 2, Sender::nobody, false, true, 0.2},
      {"inside a host set nothing happens", 0.2, 0, Sender::thisThread, false, false, 0.1},
      {"another thread's send does not stop it", 0.2, 0, Sender::otherThread, true, true, 0.2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Undoes what the row before left behind, since an echo moves the sent value and adds an undo
    // entry.
    for (std::int32_t i = 0; i < plugin->GetRowCount(); ++i) plugin->GetRow(i)->SetSentValue(0.1);
    plugin->GetUndoHistory().Clear();
    host.log.clear();
    if (row.sender == Sender::thisThread) plugin->RaiseHostSendDepth();
    // The other thread is still inside its send when the change is made.
    if (row.sender == Sender::otherThread) std::thread([&] { plugin->RaiseHostSendDepth(); }).join();
    plugin->EchoToHost(row.row, row.value);
    // The depth is one count shared by all threads, so this thread can lower what the other
    // raised. Whether an echo is held back depends on which thread raised it.
    if (row.sender != Sender::nobody) plugin->LowerHostSendDepth();
    ASSERT_EQ(plugin->GetHostSendDepth(), 0);
    EXPECT_EQ(!host.log.empty(), row.sent);
    EXPECT_EQ(plugin->GetUndoHistory().GetCount(), row.recorded ? 1 : 0);
    if (row.recorded) {
      // The entry holds the value from before the change, which is what an undo has to restore.
      EXPECT_EQ(plugin->GetUndoHistory().GetEntry(0)->pairs[0].value, 0.1);
    }
    // The sent value follows for a hidden row too, although the host hears nothing; after a
    // suppressed change it stays at 0.1.
    EXPECT_EQ(plugin->GetRow(row.row)->GetSentValue(), row.sentValue);
  }
}

TEST_F(ParameterChangeHandlers, TheHostNotifyHandlerEchoesAndWithoutAnInterfaceNothingIsEchoed) {
  YParameter& parameter = *plugin->GetRow(0)->parameter;
  plugin->values[0] = 0.6;
  parameter.SetValueAndNotify(true, true, false);
  EXPECT_EQ(host.log, (std::vector<std::string>{"begin 0", "send 0 0.600000"}));

  // Never given to a host, so it has no interface: neither an edit nor a MIDI change may move the
  // sent value or leave an undo entry.
  EditPlugin unbound(CreationInfoFor(module));
  unbound.AddContinuous("A");
  unbound.UpdateParameterOrder(true);
  unbound.SetUndoSuppression(0);
  unbound.values[0] = 0.6;
  unbound.Edit(0, 0.7);
  unbound.SetParameterFromMIDI(0, 0.8);
  EXPECT_EQ(unbound.GetUndoHistory().GetCount(), 0);
  EXPECT_EQ(unbound.GetRow(0)->GetSentValue(), 0.0);
}

TEST_F(ParameterChangeHandlers, TheAudioThreadQueuesForTheTimerWithoutAllocating) {
  // Starts at -1 so that a body that never ran cannot pass as zero allocations.
  int allocations = -1;
  OnAudioThread([&] {
    AllocationCounter counter;
    plugin->SetParameterFromMIDI(0, 0.3);
    plugin->SetParameterFromMIDI(2, 0.4);
    allocations = counter.GetCount();
  });
  if (AllocationCounter::kAvailable) {
    EXPECT_EQ(allocations, 0);
  }
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(plugin->GetUndoHistory().GetCount(), 0);
  // The sent value moves on the audio thread already, before the host hears of it, so the next
  // change is compared with the newest value.
  EXPECT_EQ(plugin->GetRow(0)->GetSentValue(), 0.3);
  host.OnTimer();
  EXPECT_EQ(host.log, (std::vector<std::string>{"begin 0", "send 0 0.300000"}));
  ASSERT_EQ(plugin->GetUndoHistory().GetCount(), 1);
  // Both changes were made at one clock time and so share an entry. The hidden row adds its pair
  // there but no line to the host's log.
  EXPECT_EQ(Pairs(), 2);
  host.log.clear();
  host.OnTimer();
  EXPECT_TRUE(host.log.empty());
}

TEST_F(ParameterChangeHandlers, QueuedUndoRecordsJoinByTheTimeTheyWereMade) {
  OnAudioThread([&] { plugin->SetParameterFromMIDI(0, 0.3); });
  // Both records are still waiting when the timer runs, so only the time stored with each can keep
  // them apart.
  clock.Advance(2500);
  OnAudioThread([&] { plugin->SetParameterFromMIDI(0, 0.4); });
  host.OnTimer();
  // Drained at one time, they would have joined one entry.
  EXPECT_EQ(plugin->GetUndoHistory().GetCount(), 2);
}

TEST_F(ParameterChangeHandlers, AFullRingDropsAndCounts) {
  OnAudioThread([&] {
    // Alternates between two values because a repeat of the value last sent would count as no
    // change and push nothing.
    for (int i = 0; i < 600; ++i) plugin->SetParameterFromMIDI(0, (i % 2) != 0 ? 0.3 : 0.7);
  });
  // 256 records of each kind fit; the rest were dropped and counted.
  EXPECT_EQ(plugin->GetChangeQueue().GetDroppedCount(), 2 * (600 - 256));
  host.OnTimer();
  EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "begin 0"), 1);
  // One begin and the 256 sends that fitted; 344 of each kind were dropped, 688 together.
  EXPECT_EQ(host.log.size(), 257u);
}

// The rings keep records smaller than they are pushed: each comes back whole, the host's sets
// known or not, and the time told from the drain's clock, before it or just after it, across the
// clock's 32-bit boundary too.
TEST(ParameterChangeQueue, RecordsComeBackWhole) {
  constexpr std::uint64_t kBoundary = std::uint64_t{1} << 32;
  struct Row {
    std::int32_t row;
    std::optional<std::uint32_t> hostSets;
    std::uint64_t time;
    std::uint64_t drained;
  };
  // The second row is pushed 3 before the boundary and drained 2500 after it; the third has a time
  // 6 later than the drain's clock. The counts 0 and 0xFFFFFFFF are both real values and must not
  // come back as unknown.
  for (const Row& row : {Row{0, std::nullopt, 5, 5}, Row{1683, 0xFFFFFFFFu, kBoundary - 3, kBoundary + 2500},
                         Row{0x7FFFFFFF, 0u, kBoundary + 7, kBoundary + 1}, Row{12, 41u, 3 * kBoundary, 3 * kBoundary + 90000}}) {
    SCOPED_TRACE(testing::Message() << "row " << row.row << ", time " << row.time);
    YParameterChangeQueue queue;
    queue.Resize(nullptr, 0, true);
    ASSERT_TRUE(queue.PushUndo({row.row, 0.25, row.time}));
    ASSERT_TRUE(queue.PushHost({row.row, 0.75, row.hostSets}));
    YParameterChangeQueue::UndoRecord undo;
    ASSERT_TRUE(queue.PopUndo(undo, row.drained));
    EXPECT_EQ(undo.row, row.row);
    EXPECT_EQ(undo.valueBefore, 0.25);
    EXPECT_EQ(undo.time, row.time);
    YParameterChangeQueue::HostRecord sent;
    ASSERT_TRUE(queue.PopHost(sent));
    EXPECT_EQ(sent.row, row.row);
    EXPECT_EQ(sent.value, 0.75);
    EXPECT_EQ(sent.hostSets, row.hostSets);
    EXPECT_FALSE(queue.PopHost(sent));
  }
}

TEST_F(ParameterChangeHandlers, ARebuildDropsWhatNamedTheOldRows) {
  OnAudioThread([&] { plugin->SetParameterFromMIDI(0, 0.3); });
  // Queued records name their row by index, so after the table is rebuilt index 0 could mean
  // another parameter. The waiting change must reach neither the host nor the undo history.
  plugin->ClearParameters();
  plugin->UpdateParameterOrder(true);
  host.OnTimer();
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(plugin->GetUndoHistory().GetCount(), 0);
}

}  // namespace
