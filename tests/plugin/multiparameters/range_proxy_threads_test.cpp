#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/events/YEventQueue.h"
#include "foundation/system/YLibraryGlobals.h"
#include "host/harness/RealTimeProbe.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/links/YParameterLink.h"
#include "plugin/multiparameters/YMultiParameterTarget.h"
#include "plugin/multiparameters/YMultiParameterTargetProxies.h"
#include "support/MultiParameterPlugin.h"
#include "support/ParameterFixtures.h"
#include "support/PluginFixtures.h"

namespace {

// One multiparameter with one target and its range proxies, as hosts see them when a
// multiparameter exposes its details.
struct ProxyRows {
  static YMultiParameter& WithProxies(MultiParameterPlugin& plugin) {
    plugin.AddRow("Gain", 0.5);
    plugin.AddTarget(0, 0);
    plugin[0].ParameterRangesEnabled = true;
    plugin[0].CreateRangeParameters();
    return plugin[0];
  }
  ProxyRows() {
    applied.Attach(value.AppliedEvent);
    // The audio thread's posts are marked for the timer, as a plug-in base keeps them.
    plugin.marks = &marks;
  }
  YMeterMarks marks;
  MultiParameterPlugin plugin{1};
  YMultiParameter& m = WithProxies(plugin);
  YMultiParameterTargetProxy& value = m.RangeParameters->Proxies[0][0];
  YParameterLink& link = *m.GetLink(0);
  EventCounter applied;
};

// Runs calls on a thread that runs blocks, as the plug-in's block does with a host point of the
// row; the probe's counts of it.
struct BlockRun {
  std::int64_t blocking = 0;
  std::int64_t allocations = 0;
};
template <class Calls>
BlockRun InABlock(Calls calls, std::atomic<bool>* returned = nullptr) {
  BlockRun run;
  std::thread audio([&] {
    YAudioThreadScope block;
    RealTimeProbe::MarkAudioThread();
    calls();
    run.blocking = RealTimeProbe::BlockingCalls();
    run.allocations = RealTimeProbe::Allocations();
    RealTimeProbe::Unmark();
    if (returned != nullptr) returned->store(true);
  });
  audio.join();
  return run;
}

// A host point of a proxy row, taken by a block while the GUI holds the multiparameter's list:
// the block does not wait, the point waits in the proxy, and the next block makes it.
TEST(RangeProxyThreads, AHostPointOfAProxyRowNeverMakesTheBlockWaitForTheGUI) {
  ProxyRows rows;
  const double before = rows.link.Value.GetNormalized();
  ASSERT_NE(before, 0.75);
  std::atomic<bool> returned{false};
  bool changed = false;
  double edited = 0.0;
  double appliedRead = 0.0;
  BlockRun first;
  {
    LockHolder gui(rows.m.ListLock);
    std::thread audio([&] {
      first = InABlock(
          [&] {
            // As the block takes a host value: set, then apply what the row reads back; the
            // display is refreshed from the timer, not posted.
            YParameterBase::PostDeferral deferral;
            changed = rows.value.SetNormalized(0.75);
            edited = rows.value.GetNormalized();
            rows.value.ApplyNormalized(edited);
            appliedRead = rows.value.GetAppliedNormalized();
          },
          &returned);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!returned.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_TRUE(returned.load()) << "the block waited for the GUI's hold of the list";
    EXPECT_EQ(rows.link.Value.GetNormalized(), before) << "written while the GUI held the list";
    gui.Release();
    audio.join();
  }
  if (RealTimeProbe::kAvailable) {
    EXPECT_EQ(first.blocking, 0) << "blocking calls on the audio thread";
    EXPECT_EQ(first.allocations, 0);
  }
  EXPECT_TRUE(changed);
  EXPECT_EQ(edited, 0.75) << "the row reads the value that waits";
  EXPECT_EQ(appliedRead, 0.75);
  EXPECT_TRUE(rows.value.IsWaiting());
  EXPECT_EQ(rows.applied.calls, 0) << "applied before the target had it";

  // (The fixture's read-write processing lock guards its own state with a short mutex, so the
  // next block's counts are taken with a plug-in's own locks below.)
  InABlock([&] { rows.m.TakeWaitingProxyValues(); });
  EXPECT_FALSE(rows.value.IsWaiting());
  EXPECT_EQ(rows.link.Value.GetNormalized(), 0.75);
  EXPECT_EQ(rows.link.Value.GetAppliedNormalized(), 0.75);
  EXPECT_EQ(rows.applied.calls, 1);
}

// What waits is older than anything a call makes once it has the lock: a GUI edit after it stays,
// and a sync that waited applies the edited value of its own time, not a later set's.
TEST(RangeProxyThreads, WhatWaitedIsMadeBeforeTheNextCallsOwnValue) {
  struct Case {
    const char* what;
    void (*block)(YParameterProxy&);
    double edited;
    double applied;
  };
  const Case cases[] = {
      {"set then apply", [](YParameterProxy& p) { p.SetNormalized(0.25); p.ApplyNormalized(0.25); }, 0.25, 0.25},
      {"apply then sync", [](YParameterProxy& p) { p.ApplyNormalized(0.9); p.SyncApplied(); }, -1.0, -1.0},
      {"set then sync", [](YParameterProxy& p) { p.SetNormalized(0.3); p.SyncApplied(); }, 0.3, 0.3},
      {"sync then set", [](YParameterProxy& p) { p.SyncApplied(); p.SetNormalized(0.6); }, 0.6, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProxyRows rows;
    const double start = rows.link.Value.GetNormalized();
    {
      LockHolder gui(rows.m.ListLock);
      InABlock([&] { c.block(rows.value); });
    }
    // The GUI's next read takes in what waited first.
    EXPECT_EQ(rows.value.GetNormalized(), c.edited < 0.0 ? start : c.edited);
    EXPECT_EQ(rows.link.Value.GetAppliedNormalized(), c.applied < 0.0 ? start : c.applied);
    EXPECT_FALSE(rows.value.IsWaiting());
  }

  ProxyRows rows;
  {
    LockHolder gui(rows.m.ListLock);
    InABlock([&] { rows.value.SetNormalized(0.2); });
  }
  rows.value.SetNormalized(0.8);
  InABlock([&] { rows.m.TakeWaitingProxyValues(); });
  EXPECT_EQ(rows.link.Value.GetNormalized(), 0.8) << "the GUI's later edit stays";
}

// A block posts no change of a proxy (a post can allocate): the set that waited is marked for the
// owner's timer when the block makes it, or, while the marks have no room, waits for a later block.
TEST(RangeProxyThreads, ABlocksChangeOfAProxyIsMarkedForTheTimerEvenWhenTheMarksAreFull) {
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  globals.Start();
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "marks full" : "marks with room");
    ProxyRows rows;
    EventCounter changed;
    changed.Attach(rows.value.ValueChangedEvent);
    {
      LockHolder gui(rows.m.ListLock);
      InABlock([&] { rows.value.SetNormalized(0.75); });
    }
    std::vector<std::unique_ptr<YParameterBase>> taking;
    if (full) taking = TakeEveryMark(rows.marks);
    const BlockRun made = InABlock([&] { rows.m.TakeWaitingValues(); });
    EXPECT_EQ(rows.link.Value.GetNormalized(), 0.75);
    EXPECT_EQ(rows.value.ValueChangedEvent.GetPendingCount(), 0) << "posted from the block";
    if (RealTimeProbe::kAvailable) {
      EXPECT_EQ(made.blocking, 0);
      EXPECT_EQ(made.allocations, 0);
    }
    EXPECT_EQ(rows.value.IsWaiting(), full);
    // The timer's drains, a block between them.
    const auto timer = [&] { rows.marks.Drain([](YParameterBase* parameter) { parameter->PostValueChanged(); }); };
    timer();
    InABlock([&] { rows.m.TakeWaitingValues(); });
    timer();
    GlobalEventQueue().ExecuteAll();
    EXPECT_EQ(changed.calls, 1);
    EXPECT_FALSE(rows.value.IsWaiting());
  }
  globals.Stop();
}

// A proxy that goes (the ranges switched off by a load) takes its mark with it: the timer never
// posts a freed proxy.
TEST(RangeProxyThreads, AProxyThatGoesTakesItsMarkWithIt) {
  ProxyRows rows;
  {
    LockHolder gui(rows.m.ListLock);
    InABlock([&] { rows.value.SetNormalized(0.6); });
  }
  InABlock([&] { rows.m.TakeWaitingValues(); });
  rows.m.ParameterRangesEnabled = false;
  ASSERT_TRUE(rows.m.CreateRangeParameters());
  ASSERT_EQ(rows.m.RangeParameters, nullptr);
  std::int32_t posted = 0;
  rows.marks.Drain([&](YParameterBase*) { ++posted; });
  EXPECT_EQ(posted, 0);
}

// The plug-in's block start has its lists make what their proxies left waiting, and a list still
// busy then keeps it for a later block.
TEST(RangeProxyThreads, TheOwnersBlockStartMakesWhatWaitsOnceTheListIsFree) {
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  RecordingPlugin plugin(CreationInfoFor(module));
  plugin.GetFeatures().multiParameterCount = 1;
  plugin.InitializePlugin();
  YMultiParameter& m = *plugin.GetMultiParameter(0);
  m.AppendLink(std::make_unique<YMultiParameterTarget>(&plugin));
  m.ParameterRangesEnabled = true;
  ASSERT_TRUE(m.CreateRangeParameters());
  YMultiParameterTargetProxy& range = m.RangeParameters->Proxies[0][2];
  YParameterLink& link = *m.GetLink(0);
  std::vector<BlockRun> runs;
  {
    LockHolder gui(m.ListLock);
    runs.push_back(InABlock([&] { range.ApplyNormalized(0.4); }));
    runs.push_back(InABlock([&] { plugin.TakeWaitingListValues(); }));
    EXPECT_TRUE(range.IsWaiting()) << "made while the list was busy";
  }
  runs.push_back(InABlock([&] { plugin.TakeWaitingListValues(); }));
  EXPECT_FALSE(range.IsWaiting());
  if (RealTimeProbe::kAvailable) {
    for (const BlockRun& run : runs) {
      EXPECT_EQ(run.blocking, 0);
      EXPECT_EQ(run.allocations, 0);
    }
  }
  EXPECT_EQ(link.Range.GetAppliedNormalized(), 0.4);
  plugin.ShutdownPlugin();
}

}  // namespace
