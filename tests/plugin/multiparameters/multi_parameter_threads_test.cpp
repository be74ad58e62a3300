#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "foundation/events/YEventQueue.h"
#include "foundation/math/SharedRandomState.h"
#include "foundation/system/YLibraryGlobals.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "support/AllocationCounter.h"
#include "support/MultiParameterPlugin.h"
#include "support/OnAThreadOfBlocks.h"
#include "support/ParameterFixtures.h"
#include "support/PluginFixtures.h"

namespace {

// Runs body on its own thread; a run that does not end within the bound is a deadlock, and the
// program stops there rather than hang.
template <class Body>
void EndsWithin(std::chrono::seconds bound, Body body) {
  std::packaged_task<void()> task(body);
  std::future<void> done = task.get_future();
  std::thread runner(std::move(task));
  if (done.wait_for(bound) != std::future_status::ready) {
    std::fprintf(stderr, "deadlock: the run did not end within %lld s\n", static_cast<long long>(bound.count()));
    std::abort();
  }
  runner.join();
  done.get();
}

// The audio thread updates M, whose dependant D's link reads M, while the GUI thread registers
// and unregisters D's dependants: the lock orders must never close a cycle.
TEST(MultiParameterThreads, UpdatesAgainstDependantRegistrationEnd) {
  MultiParameterPlugin plugin(2);
  plugin.AddRow("Param 1", 0.0);
  plugin.AddRow("Gain", 0.0);
  plugin.AddRow("Freq", 0.0);
  plugin.AddTarget(0, 1);
  YMultiParameterTarget& dependantLink = plugin.AddTarget(1, 2);
  dependantLink.ParameterName = "Freq";
  dependantLink.ParameterExpression = "mp1*x";
  dependantLink.ParameterExpressionEnabled = true;
  dependantLink.UpdateExpression();
  YMultiParameter& m = plugin[0];
  YMultiParameter& d = plugin[1];
  *m.Speed.Value.Target = 0.01;
  EndsWithin(std::chrono::seconds(30), [&] {
    std::thread audio([&] {
      for (std::int32_t i = 0; i < 4000; ++i) {
        m.SetValue((i % 100) / 100.0);
        if (m.PrepareBlock()) m.ProcessBlock(64);
        m.Update(false, true);
      }
    });
    for (std::int32_t i = 0; i < 4000; ++i) dependantLink.RegisterDependants(d.Index, (i & 1) == 0);
    audio.join();
  });
  // Every registration was undone again.
  EXPECT_FALSE(m.Dependants.Contains(d.Index));
}

TEST(MultiParameterThreads, TheBlockStepWaitsForNoLockAndCatchesUp) {
  struct Row {
    const char* lock;
    YLockable& (*of)(GlidingMultiParameter&);
  };
  const Row rows[] = {
      {"ListLock", [](GlidingMultiParameter& g) -> YLockable& { return g.m.ListLock; }},
      {"processing lock", [](GlidingMultiParameter& g) -> YLockable& { return g.plugin.processing; }},
      {"link lock", [](GlidingMultiParameter& g) -> YLockable& { return g.m.GetLink(0)->Lock; }},
  };
  for (const Row& row : rows) {
    GlidingMultiParameter glide;
    // The link lock only matters to a link with an expression.
    glide.m.GetLink(0)->ParameterExpression = "x";
    glide.m.GetLink(0)->ParameterExpressionEnabled = true;
    {
      LockHolder held(row.of(glide));
      ASSERT_TRUE(glide.m.PrepareBlock()) << row.lock;
      glide.m.ProcessBlock(240);
      EXPECT_TRUE(glide.target.set.empty()) << row.lock;
      EXPECT_TRUE(glide.m.PrepareBlock()) << row.lock;
    }
    glide.m.ProcessBlock(240);
    EXPECT_EQ(glide.target.set.size(), 1u) << row.lock;
  }
}

TEST(MultiParameterThreads, ARandomizingTriggerHeldOffFiresInTheNextBlock) {
  MultiParameterPlugin plugin(1);
  RecordingParameter& target = plugin.AddRow("Gain", -1.0);
  plugin.AddTarget(0, 0);
  YMultiParameter& m = plugin[0];
  m.Mode = YMultiParameter::Trigger;
  m.Randomizer = true;
  *m.SwitchTime.Value.Target = 0.01;
  SharedRandomState.store(1);
  m.SetValue(1.0);
  ASSERT_TRUE(m.PrepareBlock());
  m.ProcessBlock(200);  // the ramp rises to 200 / 480, below 0.5
  EXPECT_TRUE(target.set.empty());
  {
    // The ramp passes 0.5 while the update is refused the processing lock.
    LockHolder held(plugin.processing);
    m.ProcessBlock(200);
    EXPECT_TRUE(target.set.empty());
  }
  m.ProcessBlock(0);
  EXPECT_EQ(target.set.size(), 1u);
}

TEST(MultiParameterThreads, TheBlockStepSkipsItsPostWhileTheReferenceLockIsHeld) {
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  globals.Start();
  {
    GlidingMultiParameter glide;
    EventCounter changed;
    changed.Attach(glide.m.Value.ValueChangedEvent);
    {
      LockHolder held(globals.GetReferenceLock());
      glide.m.ProcessBlock(240);
    }
    EXPECT_EQ(glide.target.set.size(), 1u);
    EXPECT_EQ(glide.m.Value.ValueChangedEvent.GetPendingCount(), 0);
    glide.m.ProcessBlock(240);
    EXPECT_EQ(glide.m.Value.ValueChangedEvent.GetPendingCount(), 1);
    GlobalEventQueue().ExecuteAll();
    EXPECT_EQ(changed.calls, 1);
  }
  globals.Stop();
}

// A gliding multiparameter whose owner marks the audio thread's value changes, with a handler of
// its value's change.
struct MarkedGlide {
  explicit MarkedGlide(YMeterMarks& marks) : marks(marks) {
    glide.plugin.marks = &marks;
    changed.Attach(glide.m.Value.ValueChangedEvent);
    // The recording target's own lists have their room before the count.
    glide.target.set.reserve(4);
    glide.target.applied.reserve(4);
  }
  // The block step on the audio thread; its allocations.
  std::int64_t BlockStep() {
    YAudioThreadScope audio;
    const AllocationCounter counter;
    glide.m.ProcessBlock(240);
    return counter.GetCount();
  }
  YMeterMarks& marks;
  GlidingMultiParameter glide;
  EventCounter changed;
};

// On the audio thread the block step posts nothing (a post can allocate): it marks its value
// changed, the timer's drain posts it, and a multiparameter that goes takes its mark with it.
TEST(MultiParameterThreads, TheAudioThreadsBlockStepMarksItsValueForTheTimerToPost) {
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  globals.Start();
  YMeterMarks marks;
  const auto drained = [&] {
    std::int32_t count = 0;
    marks.Drain([&](YParameterBase* parameter) {
      parameter->PostValueChanged();
      ++count;
    });
    return count;
  };
  {
    MarkedGlide marked(marks);
    GlidingMultiParameter& glide = marked.glide;
    const std::int64_t allocations = marked.BlockStep();
    EXPECT_EQ(glide.target.set.size(), 1u);
    if (AllocationCounter::kAvailable) {
      EXPECT_EQ(allocations, 0);
    }
    EXPECT_EQ(glide.m.Value.ValueChangedEvent.GetPendingCount(), 0) << "nothing posted from the block";
    EXPECT_EQ(drained(), 1);
    GlobalEventQueue().ExecuteAll();
    EXPECT_EQ(marked.changed.calls, 1);
    {
      YAudioThreadScope audio;
      glide.m.ProcessBlock(240);
    }
    EXPECT_EQ(glide.target.set.size(), 2u);
  }
  EXPECT_EQ(drained(), 0) << "the mark of a multiparameter that went";
  globals.Stop();
}

// Marks without room make the block step post nothing either: the change of the value, and that
// of the target it drives, are owed to the next block's start, which marks them once the timer has
// made room.
TEST(MultiParameterThreads, ABlockStepsMarkWithoutRoomIsOwedToTheNextBlock) {
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  globals.Start();
  {
    YMeterMarks marks;
    MarkedGlide marked(marks);
    GlidingMultiParameter& glide = marked.glide;
    // The target row is the plug-in's, whose marks keep its changes too.
    glide.target.Plugin = &glide.plugin;
    const auto taking = TakeEveryMark(marks);
    const std::int64_t allocations = marked.BlockStep();
    if (AllocationCounter::kAvailable) {
      EXPECT_EQ(allocations, 0);
    }
    EXPECT_EQ(glide.m.Value.ValueChangedEvent.GetPendingCount(), 0) << "posted from the block";
    std::vector<YParameterBase*> posted;
    const auto drain = [&] {
      posted.clear();
      marks.Drain([&](YParameterBase* parameter) { posted.push_back(parameter); });
    };
    drain();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), &glide.m.Value), 0);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), &glide.target), 0);
    {
      YAudioThreadScope audio;
      glide.m.TakeWaitingValues();
    }
    drain();
    ASSERT_EQ(posted.size(), 2u) << "the owed changes, marked by the next block";
    EXPECT_EQ(std::count(posted.begin(), posted.end(), &glide.m.Value), 1);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), &glide.target), 1);
    for (YParameterBase* parameter : posted) parameter->PostValueChanged();
    GlobalEventQueue().ExecuteAll();
    EXPECT_EQ(marked.changed.calls, 1);
  }
  globals.Stop();
}

// A thread of blocks between two blocks waits for no lock: a block step there that finds the
// global lock taken posts nothing and drops nothing, the value's change is owed to the next
// block's start, which marks it.
TEST(MultiParameterThreads, ABlockStepBetweenBlocksThatFindsTheLockTakenOwesItsPost) {
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  globals.Start();
  {
    YMeterMarks marks;
    MarkedGlide marked(marks);
    GlidingMultiParameter& glide = marked.glide;
    OnAThreadOfBlocks(kBlockThreadCases[2], [&] { glide.m.ProcessBlock(240); });
    EXPECT_EQ(glide.m.Value.ValueChangedEvent.GetPendingCount(), 0) << "posted over the taken lock";
    std::vector<YParameterBase*> posted;
    const auto drain = [&] {
      posted.clear();
      marks.Drain([&](YParameterBase* parameter) { posted.push_back(parameter); });
    };
    drain();
    EXPECT_TRUE(posted.empty());
    {
      YAudioThreadScope audio;
      glide.m.TakeWaitingValues();
    }
    drain();
    ASSERT_EQ(std::count(posted.begin(), posted.end(), &glide.m.Value), 1) << "the owed change, marked by the next block";
    glide.m.Value.PostValueChanged();
    GlobalEventQueue().ExecuteAll();
    EXPECT_EQ(marked.changed.calls, 1);
  }
  globals.Stop();
}

}  // namespace

namespace {

// Hosts ask for texts on their own threads while the editor reads typed ones: the two directions
// share the user format's variables, one at a time.
TEST(MultiParameterTextThreads, TextsAndTypedValuesOnTwoThreadsStayExact) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.ValueMode = YMultiParameter::ValueExpression;
  m.VMExpression = "Gain: {x*100;1}%";
  m.VMExpressionToValue = "x/100";
  std::atomic<int> wrongTexts{0};
  std::atomic<int> wrongValues{0};
  std::thread texts([&] {
    for (int i = 0; i < 2000; ++i)
      if (!(m.GetValueText(0.25) == YString("Gain: 25.0%"))) ++wrongTexts;
  });
  for (int i = 0; i < 2000; ++i)
    if (m.ValueFromText(YString("50")) != 0.5) ++wrongValues;
  texts.join();
  EXPECT_EQ(wrongTexts.load(), 0);
  EXPECT_EQ(wrongValues.load(), 0);
}

}  // namespace
