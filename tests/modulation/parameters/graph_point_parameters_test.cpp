#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dsp/curves/YEnvelope.h"
#include "foundation/events/YEventQueue.h"
#include "foundation/threads/YReadWriteLock.h"
#include "modulation/generator/YSignalGenerator.h"
#include "modulation/parameters/YGraphPointParameter.h"
#include "modulation/parameters/YGraphPointParameterSet.h"
#include "modulation/midi/ControllerFixtures.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/parameters/YParameterOwner.h"
#include "support/HostRowOwner.h"
#include "support/LockOrderChecker.h"
#include "support/StringPrinting.h"
#include "support/TakenGlobalReferenceLock.h"

namespace graph_point_parameters_test {

struct Counter : YTrackedObject {
  int generator = 0;
  int envelope = 0;
  int sent = 0;
  void OnGenerator(YSignalGeneratorChange&) { ++generator; }
  void OnEnvelope(YEnvelopeParameterChange&) { ++envelope; }
  void OnSent(YParameterRecord&) { ++sent; }
};

// An envelope of points at x 0, 0.5 and 1 over 0 ... 1, with its lock, and its point set.
struct Points {
  YReadWriteLock lock;
  YEnvelope envelope;
  std::unique_ptr<YGraphPointParameterSet> set;
  explicit Points(std::int32_t count = 3, YSignalGenerator* generator = nullptr) {
    GlobalEventQueue().ExecuteAll();
    envelope.Lock = &lock;
    for (std::int32_t i = 0; i < count; ++i) envelope.AddPoint(count > 1 ? i / double(count - 1) : 0.0, 0.5);
    envelope.RefreshSnapshot();
    set = std::make_unique<YGraphPointParameterSet>(envelope, generator);
    set->Bind(nullptr, YString());
  }
  YGraphPointParameter& At(std::int32_t index) { return set->GetParameter(index); }
};

using RowOwner = HostRowOwner;

// Runs f as a block does, on a thread of its own.
template <class F>
void InABlock(F&& f) {
  std::thread([&f] {
    YAudioThreadScope block;
    f();
  }).join();
}

TEST(GraphPointParameters, HostRowsUnderTheGroupAndReferencesWhileAssignable) {
  Points points;
  RowOwner owner;
  points.set->Bind(&owner, YString("Custom shape"));
  points.set->RegisterForHost(owner);
  ASSERT_EQ(owner.rows.size(), 128u);
  EXPECT_EQ(owner.names[0], "Custom shape - Point 1 X");
  EXPECT_EQ(owner.names[127], "Custom shape - Point 32 smoothness");
  EXPECT_NE(points.envelope.Flags & YEnvelope::PointParameters, 0);
  EXPECT_FALSE(points.set->IsReferenced(owner));
  owner.targeted = &points.At(10);
  EXPECT_TRUE(points.set->IsReferenced(owner));
  points.envelope.Assignable = false;
  EXPECT_FALSE(points.set->IsReferenced(owner));
  YGraphPointParameterSet unbound(points.envelope, nullptr);
  EXPECT_FALSE(unbound.IsReferenced(owner));
}

TEST(GraphPointParameters, AssignableEnvelopesGet128ParametersThatFollowTheSwitch) {
  Points points;
  ASSERT_EQ(points.set->GetParameterCount(), 128);
  EXPECT_FALSE(points.At(5).HasFlags(YParameterBase::Counted)) << "not offered to the host for automation";
  EXPECT_TRUE(points.set->Update());
  points.envelope.Assignable = false;
  EXPECT_TRUE(points.set->Update()) << "deleting counts as a change";
  EXPECT_EQ(points.set->GetParameterCount(), 0);
  EXPECT_FALSE(points.set->Update());
  EXPECT_EQ(points.set->ReadSnapshot(1), 0.0);
  EXPECT_FALSE(points.set->WriteStoredPoint(1, 0.2));
  EXPECT_EQ(Printable(points.set->GetPointName(1)), "");
}

TEST(GraphPointParameters, EditsKeepLockedFieldsAndTheOrderOfX) {
  struct Row {
    const char* what;
    std::int32_t index;
    double x;
    std::uint8_t flags;
    bool written;
    double px, py, curvature, smoothness;
  };
  constexpr std::uint8_t locked = YControlPoint::Locked;
  constexpr std::uint8_t fixedX = YControlPoint::FixedX;
  constexpr std::uint8_t fixedY = YControlPoint::FixedY;
  const double gap = YGraphPointParameterSet::kNeighbourGap;
  const Row rows[] = {
      {"X inside", 4, 0.25, 0, true, 0.25, 0.5, 0.0, 0.5},
      {"X onto the left neighbour", 4, 0.0, 0, true, gap, 0.5, 0.0, 0.5},
      {"X past the right neighbour", 4, 1.0, 0, true, 1.0 - gap, 0.5, 0.0, 0.5},
      {"Y", 5, 0.75, 0, true, 0.5, 0.75, 0.0, 0.5},
      {"curvature", 6, 0.25, 0, true, 0.5, 0.5, -0.5, 0.5},
      {"smoothness", 7, 0.2, 0, true, 0.5, 0.5, 0.0, 0.2},
      {"NaN from an expression", 5, std::nan(""), 0, true, 0.5, 0.0, 0.0, 0.5},
      {"above the range", 5, 7.0, 0, true, 0.5, 1.0, 0.0, 0.5},
      {"locked X", 4, 0.25, locked, true, 0.5, 0.5, 0.0, 0.5},
      {"locked curvature", 6, 1.0, locked, true, 0.5, 0.5, 0.0, 0.5},
      {"X-locked X", 4, 0.25, fixedX, true, 0.5, 0.5, 0.0, 0.5},
      {"X-locked Y", 5, 0.25, fixedX, true, 0.5, 0.25, 0.0, 0.5},
      {"Y-locked Y", 5, 0.25, fixedY, true, 0.5, 0.5, 0.0, 0.5},
      {"Y-locked smoothness", 7, 0.25, fixedY, true, 0.5, 0.5, 0.0, 0.25},
      {"point 4 of 3", 12, 0.25, 0, false, 0.5, 0.5, 0.0, 0.5},
  };
  for (const Row& row : rows) {
    Points points;
    YControlPoint& middle = points.envelope.GetPoint(1);
    middle.Curvature = 0.0;
    middle.SmoothX1 = middle.SmoothX2 = 0.5;
    middle.Flags = row.flags;
    points.envelope.RefreshSnapshot();
    EXPECT_EQ(points.At(row.index).SetNormalized(row.x), row.written) << row.what;
    EXPECT_EQ(middle.X, row.px) << row.what;
    EXPECT_EQ(middle.Y, row.py) << row.what;
    EXPECT_EQ(middle.Curvature, row.curvature) << row.what;
    EXPECT_EQ(middle.SmoothX1, row.smoothness) << row.what;
    EXPECT_EQ(middle.SmoothX2, row.smoothness) << row.what;
    // The envelope holds its live records (SnapshotHeld); automation writes them alone.
    EXPECT_EQ(points.envelope.Snapshot[1].X, 0.5) << row.what;
    points.At(row.index).ApplyNormalized(0.5);
    EXPECT_EQ(middle.X, row.px) << row.what;
  }
}

TEST(GraphPointParameters, NamesTextsAndTypedValues) {
  Points points;
  YControlPoint& first = points.envelope.GetPoint(0);
  first.Curvature = -0.5;
  first.SmoothX1 = 0.005;
  EXPECT_EQ(Printable(points.At(2).GetText()), "-50.0%");
  EXPECT_EQ(Printable(points.At(3).GetText()), "0.50%");
  EXPECT_EQ(Printable(points.At(1).GetText()), "50.0%");
  EXPECT_EQ(Printable(points.At(13).GetText()), "") << "point 4 of 3";
  EXPECT_EQ(Printable(points.At(2).GetTextForNormalized(0.25)), "-50.0%");
  EXPECT_EQ(Printable(points.At(1).GetTextForNormalized(0.25)), "25.0%");
  EXPECT_EQ(points.At(2).ParseNormalized(YString("-50")), 0.25);
  EXPECT_EQ(points.At(1).ParseNormalized(YString("30")), 0.3);
  EXPECT_EQ(Printable(points.At(9).GetName(false)), "Point 3 Y");
  EXPECT_EQ(Printable(points.At(127).GetName(false)), "Point 32 smoothness");
  EXPECT_EQ(Printable(points.set->GetPointName(-1)), "");
  EXPECT_EQ(points.At(12).GetNormalized(), 0.0);

  // A range of no width reads 0, not NaN.
  points.envelope.MaxX = points.envelope.MinX;
  EXPECT_EQ(points.At(4).GetNormalized(), 0.0);
  EXPECT_EQ(points.At(4).GetAppliedNormalized(), 0.0);
}

TEST(GraphPointParameters, AnEnvelopeChangeAnnouncesThePointsItConcerns) {
  struct Row {
    std::int32_t points;
    std::int32_t index;
    int announced;
  };
  const Row rows[] = {{40, -1, 128}, {2, -1, 8}, {3, 1, 4}, {3, 32, 0}, {40, 31, 4}};
  for (const Row& row : rows) {
    Points points(row.points);
    Counter counter;
    for (std::int32_t i = 0; i < points.set->GetParameterCount(); ++i)
      points.At(i).SendEvent.AddHandler(&counter, &Counter::OnSent);
    YEnvelopeChange change;
    change.pointIndex = row.index;
    points.envelope.OnChange.ExecuteImmediately(change);
    EXPECT_EQ(counter.sent, row.announced) << row.points << " points, index " << row.index;
  }
  // Without parameters the live records catch up and the stamp moves.
  Points idle;
  idle.envelope.Assignable = false;
  idle.set->Update();
  idle.envelope.GetPoint(0).Y = 0.9;
  const std::int32_t stamp = idle.envelope.ChangeStamp;
  YEnvelopeChange change;
  idle.envelope.OnChange.ExecuteImmediately(change);
  EXPECT_EQ(idle.envelope.Snapshot[0].Y, 0.9);
  EXPECT_NE(idle.envelope.ChangeStamp, stamp);
}

TEST(GraphPointParameters, AutomationTellsTheGeneratorOnceBeforeTheQueueDrains) {
  YSignalGenerator generator;
  Counter counter;
  generator.SettingsChangedEvent.AddHandler(&counter, &Counter::OnGenerator);
  Points points(3, &generator);
  GlobalEventQueue().ExecuteAll();
  counter.generator = 0;
  generator.TableDirty = false;
  for (int i = 0; i < 10; ++i) points.At(5).ApplyNormalized(0.1 * i);
  EXPECT_TRUE(generator.TableDirty);
  EXPECT_DOUBLE_EQ(points.envelope.Snapshot[1].Y, 0.9);
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(counter.generator, 1);
}

// Automation never waits for the GUI: a value set while the GUI holds the envelope waits in its
// slot and reaches the live record at the next block.
TEST(GraphPointParametersThreads, AutomationLeavesTheValueWhileTheGUIHoldsTheEnvelope) {
  Points points;
  std::atomic<int> stage{0};
  std::thread gui([&] {
    points.lock.Lock(true, true);
    stage = 1;
    while (stage.load() != 2) std::this_thread::yield();
    points.lock.Unlock(true);
    stage = 3;
  });
  while (stage.load() != 1) std::this_thread::yield();
  points.At(5).ApplyNormalized(0.75);
  points.At(5).ApplyNormalized(0.25);
  EXPECT_EQ(points.envelope.Snapshot[1].Y, 0.5) << "not written while held";
  points.set->ApplyPending();
  EXPECT_EQ(points.envelope.Snapshot[1].Y, 0.5);
  stage = 2;
  while (stage.load() != 3) std::this_thread::yield();
  gui.join();
  points.set->ApplyPending();
  EXPECT_EQ(points.envelope.Snapshot[1].Y, 0.25) << "the newest value";
}

// Links and multiparameters drive points from blocks: a block never waits for the envelope the
// GUI holds, and the stored point and the live record take the value at the next block.
TEST(GraphPointParametersThreads, ADrivenPointNeverWaitsForTheGUI) {
  Points points;
  Counter counter;
  points.envelope.OnParameterChange.AddHandler(&counter, &Counter::OnEnvelope);
  LockOrderChecker checker;
  std::atomic<int> stage{0};
  std::atomic<bool> returned{false};
  // As a link sends: the stored value, then the applied one.
  const auto drive = [&points](std::int32_t index, double x) {
    if (points.At(index).SetNormalized(x)) points.At(index).ApplyNormalized(x);
  };
  std::thread audio([&] {
    LockOrderChecker::MarkAudioThread();
    YAudioThreadScope block;
    drive(1, 0.75);
    stage = 1;
    while (stage.load() != 2) std::this_thread::yield();
    drive(5, 0.25);
    returned = true;
    while (stage.load() != 3) std::this_thread::yield();
    points.set->ApplyPending();
    stage = 4;
  });
  while (stage.load() != 1) std::this_thread::yield();
  EXPECT_EQ(points.envelope.GetPoint(0).Y, 0.75) << "a free envelope is written at once";
  EXPECT_EQ(points.envelope.Snapshot[0].Y, 0.75);
  points.set->PostWaitingChange();  // the storage step
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(counter.envelope, 1);

  points.lock.Lock(true, true);
  stage = 2;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!returned.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_TRUE(returned.load()) << "the block waited for the GUI";
  EXPECT_EQ(points.envelope.GetPoint(1).Y, 0.5) << "not written while held";
  points.lock.Unlock(true);
  while (!returned.load()) std::this_thread::yield();
  stage = 3;
  while (stage.load() != 4) std::this_thread::yield();
  audio.join();
  EXPECT_EQ(points.envelope.GetPoint(1).Y, 0.25) << "the stored point";
  EXPECT_EQ(points.envelope.Snapshot[1].Y, 0.25) << "the live record";
  EXPECT_EQ(checker.GetAudioThreadWaits(), 0);
  points.set->PostWaitingChange();
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(counter.envelope, 2) << "the editor hears of the waiting write";
}

// A MIDI controller aimed at a point sets and syncs it from the block: the block never waits for
// the envelope the GUI holds, and the next block brings the stored point and the live record to
// the controller's value, also where the envelope keeps its live records from stored writes.
TEST(GraphPointParametersThreads, AMIDIControlledPointNeverWaitsForTheGUI) {
  struct Row {
    const char* what;
    bool heldLiveRecords;
  };
  for (const Row& row : {Row{"live records held", true}, Row{"live records free", false}}) {
    SCOPED_TRACE(row.what);
    Points points;
    if (!row.heldLiveRecords) points.envelope.Flags &= static_cast<std::uint8_t>(~YEnvelope::SnapshotHeld);
    ControllerFixture fixture;
    points.set->Bind(fixture.plugin.get(), YString("Custom shape"));
    points.set->RegisterForHost(*fixture.plugin);
    YMIDIController& controller = fixture.plugin->Controller(0);
    fixture.plugin->Aim(controller, "Custom shape - Point 2 Y");
    ASSERT_GE(controller.TargetIndex, 0);
    // Set at once, not through the inbox: the path that syncs the target.
    controller.Interpolated = false;
    LockOrderChecker checker;
    std::atomic<bool> returned{false};
    points.lock.Lock(true, true);
    std::thread audio([&] {
      LockOrderChecker::MarkAudioThread();
      YAudioThreadScope block;
      // As the block's MIDI dispatch does for a controller message.
      fixture.plugin->ApplyMIDIController(controller, 0.75, 0, 1);
      returned = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!returned.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_TRUE(returned.load()) << "the block waited for the GUI";
    EXPECT_EQ(points.envelope.GetPoint(1).Y, 0.5) << "not written while held";
    EXPECT_EQ(points.envelope.Snapshot[1].Y, 0.5);
    points.lock.Unlock(true);
    audio.join();
    std::thread next([&] {
      LockOrderChecker::MarkAudioThread();
      YAudioThreadScope block;
      points.set->ApplyPending();
    });
    next.join();
    EXPECT_EQ(points.envelope.GetPoint(1).Y, 0.75) << "the stored point";
    EXPECT_EQ(points.envelope.Snapshot[1].Y, 0.75) << "the live record";
    EXPECT_EQ(checker.GetAudioThreadWaits(), 0);
  }
}

// A block's sync that comes after the GUI let go of the envelope takes in the value the block left
// while it was held, so the live record does not keep the older stored point.
TEST(GraphPointParametersThreads, ABlockSyncTakesInTheValueThatWaited) {
  Points points;
  ASSERT_NE(points.envelope.Flags & YEnvelope::SnapshotHeld, 0) << "stored writes alone keep the live records";
  points.lock.Lock(true, true);
  InABlock([&] { EXPECT_TRUE(points.At(5).SetNormalized(0.25)) << "left waiting"; });
  points.lock.Unlock(true);
  InABlock([&] { points.At(5).SyncApplied(); });
  EXPECT_EQ(points.envelope.GetPoint(1).Y, 0.25) << "the stored point";
  EXPECT_EQ(points.envelope.Snapshot[1].Y, 0.25) << "the live record";
}

// A value a block left while the GUI held the envelope is older than the GUI's next edit of the
// point: the edit takes it in first, and the next block has nothing left to write over the edit.
TEST(GraphPointParametersThreads, AnEditAfterAWaitingBlockValueStays) {
  Points points;
  points.lock.Lock(true, true);
  InABlock([&] { EXPECT_TRUE(points.At(5).SetNormalized(0.25)) << "left waiting"; });
  points.lock.Unlock(true);
  // As the editor sends: the stored value, then the applied one.
  EXPECT_TRUE(points.At(5).SetNormalized(0.75));
  points.At(5).ApplyNormalized(0.75);
  InABlock([&] { points.set->ApplyPending(); });
  EXPECT_EQ(points.envelope.GetPoint(1).Y, 0.75) << "the stored point";
  EXPECT_EQ(points.envelope.Snapshot[1].Y, 0.75) << "the live record";
}

// The automation that left a live value told the generator before the value landed, and a storage
// step may have rendered the table since: the stored write that takes the value in tells it again.
TEST(GraphPointParametersThreads, AStoredWriteTellsTheGeneratorOfTheValuesItTakesIn) {
  struct Row {
    const char* what;
    std::int32_t index;
  };
  for (const Row& row : {Row{"a stored point", 8}, Row{"a point beyond the envelope", 12}}) {
    YSignalGenerator generator;
    Points points(3, &generator);
    points.lock.Lock(true, true);
    InABlock([&] { points.At(5).ApplyNormalized(0.9); });
    points.lock.Unlock(true);
    generator.TableDirty = false;
    InABlock([&] { points.set->WriteStoredPoint(row.index, 0.1); });
    EXPECT_DOUBLE_EQ(points.envelope.Snapshot[1].Y, 0.9) << row.what;
    EXPECT_TRUE(generator.TableDirty) << row.what;
  }
}

// A block's post that finds the global reference lock taken is not lost: the next storage step
// posts it.
TEST(GraphPointParametersThreads, APostTheBlockCouldNotMakeWaitsForTheStorageStep) {
  Points points;
  Counter counter;
  points.envelope.OnParameterChange.AddHandler(&counter, &Counter::OnEnvelope);
  TakenGlobalReferenceLock global;
  InABlock([&] { EXPECT_TRUE(points.At(5).SetNormalized(0.25)); });
  global.Release();
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(counter.envelope, 0) << "not posted while the lock was taken";
  points.set->PostWaitingChange();
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(counter.envelope, 1);
  points.set->PostWaitingChange();
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(counter.envelope, 1) << "posted once";
}

// A block posts nothing itself (a post can allocate), whichever way it changes a point: the storage
// step posts the change once.
TEST(GraphPointParametersThreads, ABlocksChangesArePostedByTheStorageStep) {
  struct Row {
    const char* what;
    bool heldFirst;  // the GUI held the envelope when the value came
    bool automated;  // the next block's automation takes what waited, else its ApplyPending
  };
  const Row rows[] = {{"a stored write", false, false},
                      {"a stored write that waited, taken by the block's start", true, false},
                      {"a stored write that waited, taken by automation", true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Points points;
    Counter counter;
    points.envelope.OnParameterChange.AddHandler(&counter, &Counter::OnEnvelope);
    if (row.heldFirst) {
      points.lock.Lock(true, true);
      InABlock([&] { EXPECT_TRUE(points.At(5).SetNormalized(0.25)); });
      points.lock.Unlock(true);
      EXPECT_EQ(points.envelope.GetPoint(1).Y, 0.5) << "not written while held";
    }
    InABlock([&] {
      if (!row.heldFirst) EXPECT_TRUE(points.At(5).SetNormalized(0.25));
      else if (row.automated) points.At(1).ApplyNormalized(0.5);
      else points.set->ApplyPending();
    });
    EXPECT_EQ(points.envelope.GetPoint(1).Y, 0.25);
    GlobalEventQueue().ExecuteAll();
    EXPECT_EQ(counter.envelope, 0) << "posted from the block";
    points.set->PostWaitingChange();
    points.set->PostWaitingChange();
    GlobalEventQueue().ExecuteAll();
    EXPECT_EQ(counter.envelope, 1);
  }
}

}  // namespace graph_point_parameters_test
