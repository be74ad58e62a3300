#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/threads/YLocker.h"
#include "foundation/threads/YReadWriteLock.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/base/YBlockInbox.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/base/YUndoHistory.h"
#include "support/EditPlugin.h"
#include "support/ParameterFixtures.h"

namespace {

class HostParameterChanges : public ::testing::Test {
 protected:
  // Rows: 0 and 1 continuous, 2 stepped (0 to 4), 3 continuous and hidden; past its set-up.
  HostParameterChanges() {
    plugin = new EditPlugin(CreationInfoFor(module));
    plugin->AddContinuous("A");
    plugin->AddContinuous("B");
    plugin->AddStepped("Steps", 4);
    plugin->AddContinuous("Hidden", false);
    host.SetPlugin(plugin, YString("VST3"));
    plugin->SetBlockFlags(0);
    plugin->SetAsleep(0);
    host.log.clear();
  }

  const AutomationNode* Node(std::int32_t row) const { return plugin->GetAutomationNodes().Find(row); }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeClock clock;
  MockInterface host;
  EditPlugin* plugin;
};

// No busy lock drops a host's change, on the host's audio thread or its control thread: the next
// block's start takes it up. The row's value is set at once under the table lock alone (which
// every load holds), so that the host reads back what it set: the audio thread only tries it, the
// control thread tries for a while. The settings lock, which blocks need, is never taken.
TEST_F(HostParameterChanges, ABusyLockNeverDropsAHostsChange) {
  struct Row {
    const char* what;
    YLockable* (*lock)(EditPlugin&);
    bool audioThread;
    bool releasedWhileTrying;
    // Whether the caller set the row's value itself; the block takes it otherwise.
    bool setAtOnce;
  };
  YLockable* (*table)(EditPlugin&) = [](EditPlugin& p) -> YLockable* { return &p.GetParameterTableLock(); };
  YLockable* (*settings)(EditPlugin&) = [](EditPlugin& p) -> YLockable* { return p.GetSettingsLock(); };
  YLockable* (*none)(EditPlugin&) = [](EditPlugin&) -> YLockable* { return nullptr; };
  const Row rows[] = {
      {"audio thread, table lock held", table, true, false, false},
      {"audio thread, settings lock held", settings, true, false, true},
      {"audio thread, nothing held", none, true, false, true},
      {"control thread, table lock held for a moment", table, false, true, true},
      {"control thread, settings lock held for a moment", settings, false, true, true},
      // While no block runs a set holds the blocks' locks; one held throughout leaves the row to the block.
      {"control thread, settings lock held throughout", settings, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    plugin->integers[0] = 0;
    plugin->GetRow(2)->parameter->SetNormalized(0.0);
    std::unique_ptr<LockHolder> holder;
    if (YLockable* lock = row.lock(*plugin)) holder = std::make_unique<LockHolder>(*lock);
    std::thread caller([&] {
      // Between two blocks, as a host's automation arrives.
      if (row.audioThread) {
        const YAudioThreadScope block;
      }
      plugin->SetParameterFromHost(10, 2, 1.0);
    });
    if (row.releasedWhileTrying) {
      // Long enough for the caller to be trying when the lock is given back.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      holder.reset();
      caller.join();
    } else {
      caller.join();
      holder.reset();
    }
    EXPECT_EQ(plugin->integers[0], row.setAtOnce ? 4 : 0);
    // The next block's start.
    plugin->DrainRowChanges();
    EXPECT_EQ(plugin->integers[0], 4);
  }
}

// A host's point that finds the table busy (a load holds it) waits in the inbox; a later point of
// the row, arriving once the table is free, must not be set at once and then be overwritten when
// the older one is taken. The newest point holds, and the host reads it back from its arrival on,
// whether the block takes the inbox or, while a stand-in plays the blocks, the loading thread.
TEST_F(HostParameterChanges, AnOlderWaitingPointNeverOverwritesANewerOne) {
  struct Row {
    const char* what;
    bool blocksElsewhere;
  };
  const Row rows[] = {
      {"the next block takes the lane", false},
      {"the load's end takes the inbox while a stand-in plays", true},
  };
  const auto pointOnAudioThread = [&](double value) {
    std::thread([&] {
      // Between two blocks, as a host's automation arrives.
      { const YAudioThreadScope block; }
      plugin->SetParameterFromHost(0, 0, value);
    }).join();
  };
  YParameterBase& parameter = *plugin->GetRow(0)->parameter;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    parameter.SetNowNormalized(0.5);
    parameter.SetNormalized(0.5);
    plugin->SetBlocksElsewhere(row.blocksElsewhere);
    {
      const LockHolder table(plugin->GetParameterTableLock());
      pointOnAudioThread(0.2);
      EXPECT_DOUBLE_EQ(plugin_calls::ReadHostRowValue(*plugin, 0), 0.2);
    }
    pointOnAudioThread(0.7);
    EXPECT_DOUBLE_EQ(plugin_calls::ReadHostRowValue(*plugin, 0), 0.7);
    std::thread([&] {
      if (row.blocksElsewhere) {
        const YLocker settings(plugin->GetSettingsLock());
        const YLocker processing(plugin->GetProcessingLock());
        plugin->TakeRowChangesAtOnce();
      } else {
        const YAudioThreadScope block;
        plugin->DrainRowChanges();
      }
    }).join();
    EXPECT_DOUBLE_EQ(parameter.GetNormalized(), 0.7);
    EXPECT_DOUBLE_EQ(plugin_calls::ReadHostRowValue(*plugin, 0), 0.7);
    EXPECT_FALSE(plugin->HasPendingRowChanges());
    // Nothing waits any more: the next point is set at once again.
    pointOnAudioThread(0.4);
    EXPECT_DOUBLE_EQ(parameter.GetNormalized(), 0.4);
    plugin->SetBlocksElsewhere(false);
    plugin->DrainRowChanges();
  }
}

// A host's point waits in the audio lane when a stand-in starts to play the blocks. The stand-in's
// first block finds the lane's turn taken (a set-up sizes it), so its forward comes a block late,
// when a newer point of the row is in the ring already: the load's end lands the newer one last.
TEST_F(HostParameterChanges, AForwardABlockLateKeepsTheHostsOrderAtTheLoadsEnd) {
  EditPlugin standIn(CreationInfoFor(module));
  standIn.AddContinuous("A");
  YParameterBase& parameter = *plugin->GetRow(0)->parameter;
  parameter.SetNowNormalized(0.5);
  const auto onAudioThread = [&](const auto& call) {
    std::thread([&] {
      // Between two blocks, as a host's automation arrives.
      { const YAudioThreadScope block; }
      call();
    }).join();
  };
  {
    const LockHolder table(plugin->GetParameterTableLock());
    onAudioThread([&] { plugin->SetParameterFromHost(0, 0, 0.2); });
  }
  plugin->SetBlocksElsewhere(true);
  {
    const YAudioLane::Turn sizing(plugin->GetAudioLane(), YAudioLane::Turn::Wait::Yes);
    onAudioThread([&] {
      plugin->SetParameterFromHost(0, 0, 0.7);
      EXPECT_FALSE(plugin->ForwardWaitingHostPoints(standIn));
    });
  }
  onAudioThread([&] { EXPECT_TRUE(plugin->ForwardWaitingHostPoints(standIn)); });
  EXPECT_DOUBLE_EQ(plugin_calls::ReadHostRowValue(*plugin, 0), 0.7);
  {
    const YLocker settings(plugin->GetSettingsLock());
    const YLocker processing(plugin->GetProcessingLock());
    plugin->TakeRowChangesAtOnce();
  }
  plugin->SetBlocksElsewhere(false);
  EXPECT_DOUBLE_EQ(parameter.GetNormalized(), 0.7);
  EXPECT_DOUBLE_EQ(plugin_calls::ReadHostRowValue(*plugin, 0), 0.7);
  EXPECT_FALSE(plugin->HasPendingRowChanges());
}

// Runs call on a thread that has been the blocks' thread, as the host's audio thread is.
template <class Call>
void AsBlocksThread(const Call& call) {
  std::thread([&] {
    { const YAudioThreadScope block; }
    call();
  }).join();
}

// The host's points fill the ring on the blocks' thread while the block's locks are busy and the
// lane's turn is taken, then its bypass switch comes, which can only be held beside the ring.
void HoldBypassBesideAFullRing(EditPlugin& plugin) {
  const LockHolder settings(*plugin.GetSettingsLock());
  const YAudioLane::Turn sizing(plugin.GetAudioLane(), YAudioLane::Turn::Wait::Yes);
  AsBlocksThread([&] {
    for (std::int32_t i = 0; i < YChangeRing::kCapacity + 8; ++i) plugin.SetParameterFromHost(0, 0, (i % 3) / 2.0);
    plugin_calls::SetBypassFromHost(plugin, true);
  });
}

// A host's bypass switch on the blocks' thread that finds the block's locks busy, the lane's turn
// taken and the ring full of the host's points waits beside the ring, not dropped, and the next
// block takes it after them.
TEST_F(HostParameterChanges, ASwitchThatFindsTheRingFullWaitsForTheNextBlock) {
  HoldBypassBesideAFullRing(*plugin);
  EXPECT_FALSE(plugin_calls::IsBypassed(*plugin));
  EXPECT_TRUE(plugin->HasPendingRowChanges());
  AsBlocksThread([&] { plugin->DrainRowChanges(); });
  EXPECT_TRUE(plugin_calls::IsBypassed(*plugin));
  EXPECT_FALSE(plugin->HasPendingRowChanges());
}

// A switch held beside the full ring, and the host's next switch of its kind: one that found room
// in the lane (the block's locks busy), or one a block holding its locks applies at once while
// another thread has the lane's turn. The blocks end on the later one.
TEST_F(HostParameterChanges, AHeldSwitchLandsBeforeALaterOneOfItsKind) {
  const struct {
    const char* what;
    bool locksBusy;
  } cases[] = {{"the later one in the lane", true}, {"the later one at once", false}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    plugin_calls::SetBypass(*plugin, false);
    HoldBypassBesideAFullRing(*plugin);
    if (each.locksBusy) {
      const LockHolder settings(*plugin->GetSettingsLock());
      AsBlocksThread([&] { plugin_calls::SetBypassFromHost(*plugin, false); });
      ASSERT_EQ(plugin->GetAudioLane().GetCount(), 1);
    } else {
      const YAudioLane::Turn sizing(plugin->GetAudioLane(), YAudioLane::Turn::Wait::Yes);
      AsBlocksThread([&] {
        const YAudioThreadScope block;
        plugin_calls::SetBypassFromHost(*plugin, false);
      });
    }
    AsBlocksThread([&] { plugin->DrainRowChanges(); });
    EXPECT_FALSE(plugin_calls::IsBypassed(*plugin));
    EXPECT_FALSE(plugin->HasPendingRowChanges());
  }
}

// An undo step puts a row back beside blocks while a host's point of the row waits for the next
// block in the audio lane: set at once, its apply waiting, or waiting whole for a load's table.
// The step came later: the row ends at the step's value, ramps towards it, and is what the host
// was told last and reads back.
TEST_F(HostParameterChanges, AnUndoStepAfterAWaitingHostPointEndsWhereTheHostWasTold) {
  const struct {
    const char* what;
    bool tableBusy;
  } cases[] = {{"the point set at once", false}, {"the point waiting for a load's table", true}};
  YParameterBase& parameter = *plugin->GetRow(0)->parameter;
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    parameter.SetNowNormalized(0.5);
    parameter.SetNormalized(0.5);
    plugin->SetLastBlockTime(clock.Get());
    {
      std::unique_ptr<LockHolder> load;
      if (each.tableBusy) load = std::make_unique<LockHolder>(plugin->GetParameterTableLock());
      std::thread([&] {
        // Between two blocks, as a host's automation arrives.
        { const YAudioThreadScope block; }
        plugin->SetParameterFromHost(0, 0, 0.2);
      }).join();
    }
    ASSERT_EQ(plugin->GetAudioLane().GetCount(), 1);
    host.log.clear();
    // On a thread that never ran a block, as an editor's.
    std::thread([&] {
      YUndoStep step(YUndoStep::Values);
      step.Append(0, 0.8);
      plugin->ApplyUndoStep(step);
    }).join();
    ASSERT_FALSE(host.log.empty());
    EXPECT_EQ(host.log.back(), "send 0 0.800000");
    std::thread([&] {
      const YAudioThreadScope block;
      plugin->DrainRowChanges();
    }).join();
    EXPECT_DOUBLE_EQ(parameter.GetNormalized(), 0.8);
    EXPECT_DOUBLE_EQ(plugin_calls::ReadHostRowValue(*plugin, 0), 0.8);
    const AutomationNode* ramp = Node(0);
    const double target = ramp != nullptr ? ramp->points[ramp->pointCount - 1].value : parameter.GetAppliedNormalized();
    EXPECT_DOUBLE_EQ(target, 0.8) << "what the row plays towards";
    plugin->CancelPendingAutomation(0);
  }
}

// A block's own points wait in a lane that the set-up sizes for a point at every sample of the
// largest block, four times over: none gives way to a later one, and the block takes them all, in
// order, the last holding.
TEST_F(HostParameterChanges, APointAtEverySampleOfTheLargestBlockArrives) {
  constexpr std::int32_t kLargest = 4096;
  plugin->ReserveAudioLane(kLargest);
  ASSERT_GE(plugin->GetAudioLane().GetCapacity(), 4 * kLargest);
  std::thread([&] {
    // Inside the host's block call, before the block itself.
    const YAudioThreadScope block;
    for (std::int32_t rowIndex = 0; rowIndex < 2; ++rowIndex) {
      for (std::int32_t sample = 0; sample < kLargest; ++sample) {
        // Each point moves the row: a point at the value the row has takes nothing.
        plugin->SetParameterFromHost(sample, rowIndex, (sample % 100 + 1) / 101.0);
      }
    }
    EXPECT_EQ(plugin->GetAudioLane().GetCount(), 2 * kLargest);
    std::int32_t taken = 0;
    std::int32_t previous = -1;
    plugin->GetAudioLane().Drain([&](const YRowChange& change) {
      if (change.row == 0) {
        EXPECT_GT(change.time, previous);
        previous = change.time;
      }
      ++taken;
      return true;
    });
    EXPECT_EQ(taken, 2 * kLargest);
  }).join();
}

TEST_F(HostParameterChanges, RowsValuesAndTiming) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char* what;
    std::uint8_t blockFlags;
    std::int32_t time;
    std::int32_t row;
    double value;
    // The row's edited value afterwards, and whether a point was scheduled at the time.
    double edited;
    bool scheduled;
  };
  const Row rows[] = {
      {"continuous mid-block: scheduled at its offset", 0, 100, 0, 0.75, 0.75, true},
      {"continuous at offset 0: at once", 0, 0, 0, 0.75, 0.75, false},
      {"right after set-up: at once", YAudioPluginBase::FirstSubBlockPending, 100, 0, 0.75, 0.75, false},
      {"stepped mid-block: at once", 0, 100, 2, 0.5, 0.5, false},
      {"a hidden row is no host row", 0, 100, 3, 0.75, 0.0, false},
      {"a negative row is ignored", 0, 100, -1, 0.75, 0.0, false},
      {"NaN is dropped", 0, 100, 0, kNaN, 0.0, false},
      {"above 1 is 1", 0, 100, 1, 7.0, 1.0, true},
      {"below 0 is 0", 0, 100, 1, -3.0, 0.0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    plugin->ResetAutomationLists();
    for (std::int32_t i = 0; i < plugin->GetRowCount(); ++i) {
      YParameter& parameter = *plugin->GetRow(i)->parameter;
      parameter.SetNormalized(0.0);
      parameter.SyncApplied();
    }
    plugin->SetBlockFlags(row.blockFlags);
    plugin->SetParameterFromHost(row.time, row.row, row.value);
    // The next block's start.
    plugin->DrainRowChanges();
    const std::int32_t checked = row.row < 0 ? 0 : row.row;
    EXPECT_DOUBLE_EQ(plugin->Value(checked), row.edited);
    const AutomationNode* node = Node(checked);
    EXPECT_EQ(node != nullptr, row.scheduled);
    if (node != nullptr) {
      EXPECT_EQ(node->points[1].time, row.time);
    } else {
      // What is not scheduled is applied at once, or not at all.
      EXPECT_DOUBLE_EQ(plugin->GetRow(checked)->parameter->GetAppliedNormalized(), row.edited);
    }
  }
}

TEST_F(HostParameterChanges, TheDisplayIsRefreshedFromTheTimer) {
  EventCounter display;
  YParameter& stepped = *plugin->GetRow(2)->parameter;
  display.Attach(stepped.ValueChangedEvent);
  GlobalEventQueue().ExecuteAll();
  plugin->SetParameterFromHost(100, 2, 0.75);
  EXPECT_TRUE(plugin->GetChangeQueue().IsDisplayMarked(2));
  EXPECT_EQ(stepped.ValueChangedEvent.GetPendingCount(), 0);
  host.OnTimer();
  EXPECT_FALSE(plugin->GetChangeQueue().IsDisplayMarked(2));
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(display.calls, 1);
  // A value the parameter had already takes nothing and marks nothing.
  plugin->SetParameterFromHost(100, 2, 0.75);
  EXPECT_FALSE(plugin->GetChangeQueue().IsDisplayMarked(2));
}
TEST_F(HostParameterChanges, ALiveEditIsScheduledWhileAudioRunsAndSetAtOnceOtherwise) {
  plugin->SetLiveEditDelay(960);
  plugin->SetLastBlockTime(clock.Get());
  YParameter& parameter = *plugin->GetRow(0)->parameter;
  // As a control edits: the value set, then applied through the live-edit event.
  parameter.SetNormalized(0.5);
  parameter.SetValueAndNotify(false, false, false);
  // The edit reaches the next block's start.
  plugin->DrainRowChanges();
  ASSERT_NE(Node(0), nullptr);
  EXPECT_EQ(Node(0)->points[1].time, 960);
  const double target = Node(0)->points[1].value;
  EXPECT_EQ(target, 0.5);
  EXPECT_EQ(parameter.GetAppliedNormalized(), 0.0);
  // No block for 1025 ms: the pending points go and the value is set at once.
  clock.Advance(1025);
  parameter.SetNormalized(0.25);
  parameter.SetValueAndNotify(false, false, false);
  EXPECT_EQ(Node(0), nullptr);
  EXPECT_EQ(parameter.GetAppliedNormalized(), 0.25);
  // The MIDI road's entry does the same.
  plugin->SetLastBlockTime(clock.Get());
  plugin->SetParameterLive(1, 0.75);
  plugin->DrainRowChanges();
  ASSERT_NE(Node(1), nullptr);
  clock.Advance(2000);
  plugin->SetParameterLive(1, 0.125);
  EXPECT_EQ(Node(1), nullptr);
  EXPECT_EQ(plugin->GetRow(1)->parameter->GetAppliedNormalized(), 0.125);
  plugin->SetParameterLive(7, 0.5);
  plugin->CancelPendingAutomation(7);
  EXPECT_EQ(plugin->GetFreeAutomationNodes().GetCount() + plugin->GetAutomationNodes().GetCount(), plugin->GetRowCount());
}

// A container whose table holds the rows of one contained module.
class ModuleHost : public EditPlugin {
 public:
  using EditPlugin::EditPlugin;
  void CreateParameterGroups() override {
    EditPlugin::CreateParameterGroups();
    for (std::int32_t i = 0; i < contained->GetRowCount(); ++i) AddPrefixedRow(*contained->GetRow(i), YString("Module"));
  }
  void CollectPlugins(YArray<YAudioPlugin*, 0>& plugins) override {
    plugins.Append(this);
    plugins.Append(contained);
  }
  EditPlugin* contained = nullptr;
};

// A container with its own row "Own" and a module's row "M" (row 1), bound to a host. The module
// outlives its container, whose rows reach the module's parameters.
// With a host's largest block, both lanes are sized for it.
struct ContainerWithModule {
  explicit ContainerWithModule(FakeModule& module, std::int32_t largestHostBlock = 0)
      : contained(CreationInfoFor(module)) {
    contained.AddContinuous("M");
    container = new ModuleHost(CreationInfoFor(module));
    container->AddContinuous("Own");
    container->contained = &contained;
    container->AttachChildPlugin(&contained, false);
    containerHost.SetPlugin(container, YString("VST3"));
    if (largestHostBlock > 0) {
      container->ReserveAudioLane(largestHostBlock);
      contained.ReserveAudioLane(largestHostBlock);
    }
  }
  EditPlugin contained;
  MockInterface containerHost;
  ModuleHost* container = nullptr;
};

TEST_F(HostParameterChanges, AModuleRowIsSetByTheModuleUnderItsOwnLocks) {
  ContainerWithModule made(module);
  EditPlugin& contained = made.contained;
  ModuleHost* container = made.container;
  MockInterface& containerHost = made.containerHost;
  ASSERT_EQ(container->GetRowCount(), 2);
  EXPECT_STREQ(container->GetRow(1)->name, "Module - M");
  contained.SetBlockFlags(0);
  contained.SetAsleep(0);
  container->SetBlockFlags(0);
  {
    // On an audio thread the module's busy table leaves the change to the module's next block: the
    // module's lock was the one tried.
    LockHolder busy(contained.GetParameterTableLock());
    std::thread([&] {
      { const YAudioThreadScope block; }
      container->SetParameterFromHost(100, 1, 0.75);
    }).join();
  }
  EXPECT_EQ(contained.Value(0), 0.0);
  container->DrainRowChanges();
  EXPECT_EQ(contained.Value(0), 0.0);
  contained.DrainRowChanges();
  EXPECT_EQ(contained.Value(0), 0.75);
  ASSERT_NE(contained.GetAutomationNodes().Find(0), nullptr);
  EXPECT_EQ(container->GetAutomationNodes().Find(1), nullptr);
  EXPECT_TRUE(contained.GetChangeQueue().IsDisplayMarked(0));
  containerHost.OnTimer();
  EXPECT_FALSE(contained.GetChangeQueue().IsDisplayMarked(0));
}

// Only the plug-in the host talks to pushes records for the interface timer on the audio thread:
// a module inside it holds no room for them. A plug-in whose table was built before it had an
// interface gets the room when it gets one. A module's ring has room for a change of each of its
// rows (at least kLeastContainedRing, for the rows it gains later), the host's plug-in's for a host's burst.
TEST_F(HostParameterChanges, AModuleHoldsNoRoomForRecordsOnlyItsHostPlugInSends) {
  ContainerWithModule made(module);
  EditPlugin& contained = made.contained;
  ModuleHost* container = made.container;
  ASSERT_GT(contained.GetRowCount(), 0);
  EXPECT_EQ(contained.GetChangeRing().GetCapacity(), YAudioPluginBase::kLeastContainedRing);
  EXPECT_EQ(container->GetChangeRing().GetCapacity(), YChangeRing::kCapacity);
  EXPECT_EQ(contained.GetChangeQueue().GetRecordCapacity(), 0);
  EXPECT_GE(container->GetChangeQueue().GetRecordCapacity(), 256);
  MockInterface later;
  contained.SetInterface(&later);
  EXPECT_GE(contained.GetChangeQueue().GetRecordCapacity(), 256);
  contained.SetInterface(nullptr);
}

// A contained module's lane has room for its rows alone: a block's points for the module's row
// that find it full wait in the container's lane, and the container's block starts pass them on as
// the module's lane has room again, in order, none giving way to a later one.
TEST_F(HostParameterChanges, PointsThatFindAModulesLaneFullWaitInItsContainersLane) {
  constexpr std::int32_t kLargest = 256;
  ContainerWithModule made(module, kLargest);
  EditPlugin& contained = made.contained;
  ModuleHost* container = made.container;
  const std::int32_t room = contained.GetAudioLane().GetCapacity();
  ASSERT_EQ(room, YAudioLane::RoomForRows(contained.GetRowCount()));
  const std::int32_t total = 4 * kLargest;
  std::vector<double> sent;
  std::vector<double> reached;
  std::thread([&] {
    const YAudioThreadScope block;
    for (std::int32_t i = 0; i < total; ++i) {
      // Each point moves the row: a point at the value the row has takes nothing.
      sent.push_back((i % 100 + 1) / 101.0);
      container->SetParameterFromHost(i, 1, sent.back());
    }
    EXPECT_EQ(contained.GetAudioLane().GetCount(), room);
    EXPECT_EQ(container->GetAudioLane().GetCount(), total - room);
    // The module's drain, then its container's block start that passes on what waits.
    for (std::int32_t blocks = 0; blocks <= total / room + 1; ++blocks) {
      contained.GetAudioLane().ForEach([&](const YRowChange& change) { reached.push_back(change.value); });
      contained.DrainRowChanges();
      container->DrainRowChanges();
    }
  }).join();
  EXPECT_EQ(container->GetAudioLane().GetCount(), 0);
  EXPECT_EQ(reached, sent);
  EXPECT_EQ(contained.Value(0), sent.back());
  EXPECT_DOUBLE_EQ(plugin_calls::ReadHostRowValue(*container, 1), sent.back());
}

// A save on the blocks' thread between blocks takes everything at once: what waits in the
// container for a module's full lane reaches the module, and the row holds its last value.
TEST_F(HostParameterChanges, ASettleOnTheBlocksThreadTakesWhatWaitsForAModulesFullLane) {
  ContainerWithModule made(module, 256);
  ModuleHost& container = *made.container;
  std::thread([&] {
    const YAudioThreadScope block;
    double last = 0.0;
    for (std::int32_t i = 0; i < 1024; ++i) container.SetParameterFromHost(i, 1, last = (i % 100 + 1) / 101.0);
    ASSERT_GT(container.GetAudioLane().GetCount(), 0);
    container.SettleBeforeSave();
    EXPECT_EQ(container.GetAudioLane().GetCount(), 0);
    EXPECT_EQ(made.contained.Value(0), last);
  }).join();
}

// A full lane gives way as its comment says, and a partial drain keeps the rest in order, each
// change whole (row, time, value and kind).
TEST(AudioLane, AFullLaneGivesWayToASupersededChangeAndDrainsInOrder) {
  const auto change = [](std::int32_t row, std::int32_t time) {
    return YRowChange{row, time, time / 1000.0, time % 2 == 0 ? YRowChange::HostValue : YRowChange::Edit};
  };
  const auto drained = [](YAudioLane& lane, std::int32_t most) {
    std::vector<YRowChange> taken;
    lane.Drain([&](const YRowChange& c) {
      if (static_cast<std::int32_t>(taken.size()) == most) return false;
      taken.push_back(c);
      return true;
    });
    return taken;
  };
  struct Row {
    const char* name;
    std::vector<std::int32_t> rows;  // filling the lane, at times 0, 1, ...
    std::int32_t pushedRow;
    std::vector<std::int32_t> expectedRows;  // after the push, the pushed one last
  };
  constexpr std::int32_t kFull = YAudioLane::kFirstCapacity;
  std::vector<std::int32_t> distinct(kFull);
  for (std::int32_t i = 0; i < kFull; ++i) distinct[static_cast<std::size_t>(i)] = i;
  std::vector<std::int32_t> ownGone = distinct;
  ownGone.erase(ownGone.begin() + 10);
  ownGone.push_back(10);
  std::vector<std::int32_t> doubled = distinct;
  doubled[1] = 0;
  std::vector<std::int32_t> oldestGone(doubled.begin() + 1, doubled.end());
  oldestGone.push_back(9999);
  for (const Row& row : {Row{"its own pending change", distinct, 10, ownGone},
                         Row{"the oldest a later one of its row replaces", doubled, 9999, oldestGone}}) {
    SCOPED_TRACE(row.name);
    YAudioLane lane;
    for (std::int32_t i = 0; i < kFull; ++i) lane.Push(change(row.rows[static_cast<std::size_t>(i)], i));
    lane.Push(change(row.pushedRow, 5000));
    ASSERT_EQ(lane.GetCount(), kFull);
    std::vector<YRowChange> taken = drained(lane, 7);
    EXPECT_EQ(lane.GetCount(), kFull - 7);
    for (const YRowChange& c : drained(lane, kFull)) taken.push_back(c);
    ASSERT_EQ(taken.size(), row.expectedRows.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
      EXPECT_EQ(taken[i].row, row.expectedRows[i]) << i;
      const YRowChange& c = taken[i];
      const YRowChange whole = change(c.row, c.time);
      EXPECT_EQ(c.value, whole.value) << i;
      EXPECT_EQ(c.kind, whole.kind) << i;
    }
    EXPECT_EQ(taken.back().time, 5000);
  }
}

// Long runs of pushes, partial drains and resizes give way to the same changes as a plain list
// searched in full each time, shown and drained in its order: rows held once, twice or many times,
// and rows the lane cannot count (negative ones, ones past its room).
TEST(AudioLane, AFullLaneGivesWayAsAFullSearchDoes) {
  const auto pushNaive = [](std::vector<YRowChange>& held, std::int32_t capacity, const YRowChange& change) {
    if (static_cast<std::int32_t>(held.size()) < capacity) {
      held.push_back(change);
      return;
    }
    std::int32_t at = -1;
    for (std::int32_t i = capacity - 1; i >= 0 && at < 0; --i) {
      if (held[static_cast<std::size_t>(i)].row == change.row) at = i;
    }
    for (std::int32_t i = 0; i < capacity && at < 0; ++i) {
      for (std::int32_t j = i + 1; j < capacity && at < 0; ++j) {
        if (held[static_cast<std::size_t>(j)].row == held[static_cast<std::size_t>(i)].row) at = i;
      }
    }
    if (at < 0) at = capacity - 1;
    held.erase(held.begin() + at);
    held.push_back(change);
  };
  struct Row {
    std::int32_t rowSpan;  // rows drawn from [-2, rowSpan)
    std::int32_t capacity;
    std::int32_t countedRows;  // the rest searched for
  };
  for (const Row row : {Row{8, 64, 64}, Row{40, 64, 64}, Row{40, 64, 20}, Row{300, 256, 256}, Row{300, 256, 0},
                        Row{2000, 256, 256}}) {
    SCOPED_TRACE(testing::Message() << row.rowSpan << " rows, room " << row.capacity << ", " << row.countedRows
                                    << " counted");
    YAudioLane lane;
    lane.Resize(row.capacity, row.countedRows);
    std::int32_t capacity = lane.GetCapacity();
    std::vector<YRowChange> held;
    std::uint32_t random = 12345;
    const auto next = [&](std::uint32_t span) {
      random = random * 1664525u + 1013904223u;
      return static_cast<std::int32_t>((random >> 8) % span);
    };
    for (std::int32_t step = 0; step < 3000; ++step) {
      const YRowChange change{next(static_cast<std::uint32_t>(row.rowSpan + 2)) - 2, step, step / 8.0,
                              YRowChange::HostValue, static_cast<std::uint32_t>(step)};
      lane.Push(change);
      pushNaive(held, capacity, change);
      if (step % 499 == 498) {
        // What the lane shows in place is what it drains.
        std::vector<std::uint32_t> shown;
        lane.ForEach([&](const YRowChange& c) { shown.push_back(c.order); });
        ASSERT_EQ(shown.size(), held.size()) << step;
        for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], held[i].order) << step << " " << i;
        const std::int32_t most = next(static_cast<std::uint32_t>(capacity));
        std::int32_t taken = 0;
        lane.Drain([&](const YRowChange&) { return taken++ < most; });
        held.erase(held.begin(), held.begin() + std::min<std::size_t>(held.size(), static_cast<std::size_t>(most)));
      }
      if (step == 1500) {
        lane.Resize(row.capacity * 2, row.countedRows);
        capacity = lane.GetCapacity();
      }
    }
    std::vector<YRowChange> left;
    lane.Drain([&](const YRowChange& c) {
      left.push_back(c);
      return true;
    });
    ASSERT_EQ(left.size(), held.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
      EXPECT_EQ(left[i].row, held[i].row) << i;
      EXPECT_EQ(left[i].order, held[i].order) << i;
    }
  }
}

// A lane with the room its rows need, full, only ever gives way to a change that a later one of
// its row supersedes: the pushed one itself, or one still pending in the lane.
TEST(AudioLane, WithRoomForItsRowsAFullLaneOnlyGivesWayToASupersededChange) {
  for (const std::int32_t rows : {1, 2, 3, 11, 139}) {
    SCOPED_TRACE(testing::Message() << rows << " rows");
    YAudioLane lane;
    lane.Resize(YAudioLane::RoomForRows(rows), rows);
    std::uint32_t random = 777;
    const auto next = [&](std::uint32_t span) {
      random = random * 1664525u + 1013904223u;
      return static_cast<std::int32_t>((random >> 8) % span);
    };
    std::int32_t givenWay = 0;
    for (std::int32_t step = 0; step < 4000; ++step) {
      const YRowChange change{next(static_cast<std::uint32_t>(rows)), step, step / 8.0, YRowChange::HostValue,
                              static_cast<std::uint32_t>(step)};
      const std::optional<YRowChange> gone = lane.Push(change);
      if (gone) {
        ++givenWay;
        bool superseded = gone->row == change.row;
        lane.ForEach([&](const YRowChange& c) { superseded |= c.row == gone->row && SentBefore(*gone, c); });
        EXPECT_TRUE(superseded) << "step " << step << ", row " << gone->row;
      }
      if (step % 97 == 96) {
        const std::int32_t most = next(static_cast<std::uint32_t>(lane.GetCapacity()));
        std::int32_t taken = 0;
        lane.Drain([&](const YRowChange&) { return taken++ < most; });
      }
    }
    EXPECT_GT(givenWay, 0);
  }
}

// A lane resized smaller keeps what it holds, in order, and never drops below it.
TEST(AudioLane, ResizedSmallerItKeepsWhatItHolds) {
  struct Row {
    std::int32_t held;
    std::int32_t wanted;
    std::int32_t capacity;
  };
  for (const Row row : {Row{10, 64, 64}, Row{64, 64, 64}, Row{100, 64, 256}}) {
    SCOPED_TRACE(testing::Message() << row.held << " held, " << row.wanted << " wanted");
    YAudioLane lane;
    for (std::int32_t i = 0; i < row.held; ++i) lane.Push(YRowChange{i, i, i / 100.0, YRowChange::HostValue});
    lane.Resize(row.wanted, row.wanted);
    EXPECT_EQ(lane.GetCapacity(), row.capacity);
    std::int32_t next = 0;
    lane.Drain([&](const YRowChange& c) {
      EXPECT_EQ(c.row, next);
      EXPECT_EQ(c.value, next / 100.0);
      ++next;
      return true;
    });
    EXPECT_EQ(next, row.held);
  }
}

}  // namespace
