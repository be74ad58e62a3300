/*
 * Schedules parameter changes on a plug-in and checks the ramps that result, both as stored points
 * and as values reached while a block runs. ScheduleEdit either adds a timed point to the node of
 * a row or sets the value at once. InterpolationPrepare then opens a block, InterpolationProcess
 * moves the values along by the samples done, and InterpolationFinish closes it, which is the
 * order the block tests keep. The last two tests follow the pools that nodes and longer point runs
 * come from, which PrepareStorage enlarges between rounds of scheduling.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/PluginFixtures.h"
#include "support/SubBlockPlugin.h"

namespace sample_accurate_automation_test {

namespace {

constexpr std::int32_t kUndetermined = AutomationPoint::kUndeterminedTime;

// Members are destroyed in reverse order, so the plug-in, declared last, goes before the module it
// was created from.
class SampleAccurateAutomation : public ::testing::Test {
 protected:
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  SubBlockPlugin plugin{CreationInfoFor(module)};

  std::vector<std::pair<std::int32_t, double>> PointsOf(std::int32_t row) {
    std::vector<std::pair<std::int32_t, double>> points;
    // A row without a node gives an empty list, which is how the table below expresses that no
    // ramp was made.
    if (const AutomationNode* node = plugin.GetAutomationNodes().Find(row)) {
      for (std::int32_t i = 0; i < node->pointCount; ++i) points.emplace_back(node->points[i].time, double{node->points[i].value});
    }
    return points;
  }
};

using Points = std::vector<std::pair<std::int32_t, double>>;

// Each case plays its changes in the listed order, not in time order, and compares the whole point
// list. The first point is the value the parameter had when the ramp began, at time 0. A change
// drops the points later than itself: with 100 and 300 stored, one at 200 removes 300 and becomes
// the new end. At an equal time the outcome depends on position, since an inner point stays and is
// followed by the new one, while the last point is overwritten.
TEST_F(SampleAccurateAutomation, ChangesArePlacedOnTheRampWithTimesInOrder) {
  struct Change {
    std::int32_t time;
    double value;
  };
  struct Row {
    const char* what;
    std::vector<Change> changes;
    Points points;
  };
  const Row rows[] = {
      {"a first change ramps from the current value", {{100, 0.5}}, {{0, 0.0}, {100, 0.5}}},
      {"later targets append", {{100, 0.5}, {300, 0.8}}, {{0, 0.0}, {100, 0.5}, {300, 0.8}}},
      {"an earlier time replaces every later target", {{100, 0.5}, {300, 0.8}, {200, 0.1}},
       {{0, 0.0}, {100, 0.5}, {200, 0.1}}},
      {"the same time as an inner point goes after it", {{100, 0.5}, {300, 0.8}, {100, 0.2}},
       {{0, 0.0}, {100, 0.5}, {100, 0.2}}},
      {"the same time as the last point replaces it", {{100, 0.5}, {100, 0.3}}, {{0, 0.0}, {100, 0.3}}},
      {"an undetermined time ends the ramp on the newest value", {{100, 0.5}, {300, 0.8}, {kUndetermined, 0.4}},
       {{0, 0.0}, {kUndetermined, 0.4}}},
      {"a change into an existing node is kept even when small", {{100, 0.5}, {200, 0.5}},
       {{0, 0.0}, {100, 0.5}, {200, 0.5}}},
      {"no node for a change below 1e-8", {{100, 5e-9}}, {}},
      {"values outside 0 to 1 are limited", {{100, 7.0}}, {{0, 0.0}, {100, 1.0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Without the reset a case would add to the ramp of the case before it. The 0.0 set next is
    // the start value that the expected lists begin with, and the reference for the 1e-8
    // comparison, which 5e-9 does not reach.
    plugin.ResetAutomationLists();
    plugin.Parameter(0).ApplyNormalized(0.0);
    for (const Change& change : row.changes) plugin.ScheduleEdit(change.time, 0, change.value);
    EXPECT_EQ(PointsOf(0), row.points);
    // A node is either in use or free, so the two counts must add up to one node a row here. A
    // node lost, or linked into both lists, would break the sum.
    EXPECT_EQ(plugin.GetAutomationNodes().GetCount() + plugin.GetFreeAutomationNodes().GetCount(), plugin.GetRowCount());
  }
}

TEST_F(SampleAccurateAutomation, AFullNodeKeepsItsTimesInOrder) {
  // The node holds 64 points: the start at time 0 and 63 changes. Changes 64 to 70 find no room
  // and overwrite the last point one after another, so it ends at 700 while its neighbour stays at
  // 620.
  for (std::int32_t i = 1; i <= 70; ++i) plugin.ScheduleEdit(10 * i, 0, 0.01 * i);
  Points points = PointsOf(0);
  ASSERT_EQ(points.size(), 64u);
  // The last point took every change after the 63rd.
  EXPECT_EQ(points.back(), std::make_pair(700, 0.01 * 70));
  EXPECT_EQ(points[62], std::make_pair(620, 0.01 * 62));
  // A time inside the full node is placed by the search, not over the last point.
  plugin.ScheduleEdit(255, 0, 0.9);
  points = PointsOf(0);
  // The times 0 to 250 make 26 points that lie before 255, and the new one is the 27th. The 38
  // points after it are dropped, so the node has room again.
  ASSERT_EQ(points.size(), 27u);
  EXPECT_EQ(points.back(), std::make_pair(255, 0.9));
  for (std::size_t i = 1; i < points.size(); ++i) EXPECT_LE(points[i - 1].first, points[i].first);
}

// A change becomes a ramp only if its time is at least 1, sample-accurate events are on and the
// plug-in is awake. Each other row breaks one of these conditions and expects the value in place
// directly after the call.
TEST_F(SampleAccurateAutomation, ChangesThatCannotBeScheduledApplyAtOnce) {
  struct Row {
    const char* what;
    std::int32_t time;
    std::uint8_t sampleAccurate;
    std::uint8_t asleep;
    bool scheduled;
  };
  const Row rows[] = {
      {"offset 0 is now", 0, 1, 0, false},
      {"a negative offset is now", -5, 1, 0, false},
      {"offset 1 is scheduled", 1, 1, 0, true},
      {"sample-accurate events off", 100, 0, 0, false},
      {"asleep", 100, 1, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    plugin.ResetAutomationLists();
    plugin.Parameter(1).ApplyNormalized(0.25);
    plugin.SetSampleAccurateEvents(row.sampleAccurate);
    plugin.SetAsleep(row.asleep);
    plugin.ScheduleEdit(row.time, 1, 0.75);
    EXPECT_EQ(plugin.GetAutomationNodes().GetCount(), row.scheduled ? 1 : 0);
    // A scheduled change leaves the value at 0.25, because no block has been processed that could
    // move it along the ramp.
    EXPECT_DOUBLE_EQ(plugin.Value(1), row.scheduled ? 0.25 : 0.75);
  }
}

TEST_F(SampleAccurateAutomation, AChangeAppliedAtOnceEndsAPendingRamp) {
  // The second value equals the one the parameter already has. Even a change that moves nothing
  // must end the ramp, or the parameter would still travel to 0.75 later.
  for (const double value : {0.5, 0.25}) {
    SCOPED_TRACE(value);
    plugin.Parameter(0).ApplyNormalized(0.25);
    plugin.ScheduleEdit(100, 0, 0.75);
    plugin.ScheduleEdit(0, 0, value);
    EXPECT_TRUE(plugin.GetAutomationNodes().IsEmpty());
    EXPECT_DOUBLE_EQ(plugin.Value(0), value);
  }
}

// Not-a-number is refused on every row tried, and 0.5 on the rows just outside the table, -1 and
// the row count. Both times are used, so the immediate and the scheduled path are each covered.
TEST_F(SampleAccurateAutomation, BadRowsAndValuesChangeNothing) {
  plugin.Parameter(0).ApplyNormalized(0.25);
  for (const double value : {std::nan(""), 0.5}) {
    for (const std::int32_t row : {-1, plugin.GetRowCount(), 0}) {
      // This is the one valid pair of the six, and it would rightly change row 0.
      if (row == 0 && value == 0.5) continue;
      plugin.ScheduleEdit(0, row, value);
      plugin.ScheduleEdit(100, row, value);
    }
  }
  EXPECT_TRUE(plugin.GetAutomationNodes().IsEmpty());
  EXPECT_DOUBLE_EQ(plugin.Value(0), 0.25);
}

// A time is multiplied by the factor and then moved by the offset: 10 * 4 + 3 = 43. The second
// time would leave the 32-bit range, so it is held one below the undetermined mark and stays a
// timed change instead of turning into one without a time.
TEST_F(SampleAccurateAutomation, TimesAreScaledToTheOversampledTimeline) {
  plugin.SetEventTimeFactor(4);
  plugin.SetEventTimeOffset(3);
  plugin.ScheduleEdit(10, 0, 0.5);
  plugin.ScheduleEdit(2147483000, 0, 0.6);
  EXPECT_EQ(PointsOf(0), (Points{{0, 0.0}, {43, 0.5}, {kUndetermined - 1, 0.6}}));
}

// An end without a time is taken as the end of the block, here sample 512. After 256 samples the
// ramp is halfway at 0.5 and 256 samples remain, which is what the process call returns. Once the
// ramp is done nothing bounds the next sub-block, so the call returns the limit.
TEST_F(SampleAccurateAutomation, AnUndeterminedTimeRampsOverTheWholeBlock) {
  plugin.ScheduleEdit(kUndetermined, 0, 1.0);
  std::int32_t limit = 4096;
  EXPECT_EQ(plugin.InterpolationPrepare(512, limit, 256), 512);
  EXPECT_EQ(plugin.InterpolationProcess(256, limit), 256);
  EXPECT_DOUBLE_EQ(plugin.Value(0), 0.5);
  EXPECT_EQ(plugin.InterpolationProcess(256, limit), limit);
  EXPECT_DOUBLE_EQ(plugin.Value(0), 1.0);
  plugin.InterpolationFinish();
  EXPECT_TRUE(plugin.GetAutomationNodes().IsEmpty());
}

// The next point is 1000 samples away, yet the sub-block is cut to 64, the length given as the
// third argument. The limit is lowered as well, so later sub-blocks keep to it. The parameters
// without this flag in the other tests run up to the next point or the block end.
TEST_F(SampleAccurateAutomation, ARampedParameterLimitsTheSubBlocks) {
  plugin.Parameter(0).SetFlags(YParameterBase::ShortSubBlocks, true);
  plugin.ScheduleEdit(1000, 0, 1.0);
  std::int32_t limit = 4096;
  EXPECT_EQ(plugin.InterpolationPrepare(2048, limit, 64), 64);
  EXPECT_EQ(limit, 64);
}

TEST_F(SampleAccurateAutomation, ChangedListsOrAnEmptyListFlushTheRamps) {
  plugin.ScheduleEdit(100, 0, 0.5);
  plugin.ScheduleEdit(300, 0, 0.8);
  // With this flag set, the ramp is not played: preparing the block jumps to the newest target,
  // 0.8, frees the nodes, clears the flag and leaves the block whole at 512.
  plugin.SetParameterFlag(YAudioPluginBase::ListsChanged, true);
  std::int32_t limit = 4096;
  EXPECT_EQ(plugin.InterpolationPrepare(512, limit, 64), 512);
  EXPECT_DOUBLE_EQ(plugin.Value(0), 0.8);
  EXPECT_TRUE(plugin.GetAutomationNodes().IsEmpty());
  EXPECT_EQ(plugin.GetParameterFlags() & YAudioPluginBase::ListsChanged, 0);
  EXPECT_EQ(plugin.GetFreeAutomationNodes().GetCount(), plugin.GetRowCount());
}

// Finishing a block moves the remaining points back by its 512 samples, so the start becomes -512
// and the end 512. Time 0 of the next block then lies halfway between them, at the same 0.5 where
// this block stopped, and the value does not jump.
TEST_F(SampleAccurateAutomation, ARampLeftAtTheBlockEndGoesOnInTheNext) {
  plugin.ScheduleEdit(1024, 0, 1.0);
  std::int32_t limit = 4096;
  EXPECT_EQ(plugin.InterpolationPrepare(512, limit, 64), 512);
  plugin.InterpolationProcess(512, limit);
  plugin.InterpolationFinish();
  EXPECT_DOUBLE_EQ(plugin.Value(0), 0.5);
  EXPECT_EQ(PointsOf(0), (Points{{-512, 0.0}, {512, 1.0}}));
}

// Two points at the same time leave no length to divide by, so the later value, 0.6, is taken.
// With the first point at 3, still ahead of time 0, the value is that point's own, and 3 is the
// time to run to.
TEST_F(SampleAccurateAutomation, ASpanOfNoLengthReadsAsItsEnd) {
  AutomationNode node;
  node.pointCount = 2;
  node.points[0] = {-4, 0.2};
  node.points[1] = {-4, 0.6};
  EXPECT_DOUBLE_EQ(node.GetCurrentValue(), 0.6);
  node.points[0] = {3, 0.2};
  EXPECT_DOUBLE_EQ(node.GetCurrentValue(), 0.2);
  EXPECT_EQ(node.GetNextPointTime(), 3);
}

}  // namespace

namespace {

// A product has thousands of rows, a host moves a few at once: the table build makes the first
// nodes, a ramp that finds them running low asks the storage step for twice as many, up to one a
// row, and a change with no node left is applied at once rather than lost. Scheduling allocates
// nothing either way.
TEST(AutomationNodePool, GrowsOnTheStorageStepUpToOneNodeARow) {
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  constexpr std::int32_t kRows = 200;
  SubBlockPlugin plugin(CreationInfoFor(module), kRows);
  ASSERT_EQ(plugin.GetRowCount(), kRows);
  EXPECT_EQ(plugin.GetAutomationNodeCount(), YAudioPluginBase::kFirstAutomationNodes);

  // The first growth doubles the starting count to 128. The second would reach 256 but stops at
  // the 200 rows, and the third has nothing left to add.
  const std::int32_t expected[] = {128, kRows, kRows};
  for (std::int32_t round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    plugin.ResetAutomationLists();
    const std::int32_t nodes = plugin.GetAutomationNodeCount();
    // The value differs in each round, so a row that takes it at once visibly changes from what an
    // earlier round left behind.
    const double value = 0.25 + 0.25 * round;
    {
      // The inner block limits the counter to the scheduling, apart from the growth in
      // PrepareStorage further down.
      AllocationCounter counter;
      for (std::int32_t row = 0; row < kRows; ++row) plugin.ScheduleEdit(100, row, value);
      EXPECT_EQ(counter.GetCount(), 0);
    }
    // There are never more nodes than rows, so scheduling every row uses up all the nodes that
    // existed when the round began.
    EXPECT_EQ(plugin.GetAutomationNodes().GetCount(), nodes);
    for (std::int32_t row = 0; row < kRows; ++row) {
      if (plugin.GetAutomationNodes().Find(row) == nullptr) {
        ASSERT_EQ(plugin.Value(row), value) << "row " << row << " without a node takes its value at once";
      }
    }
    plugin.PrepareStorage();
    EXPECT_EQ(plugin.GetAutomationNodeCount(), expected[round]);
    EXPECT_EQ(plugin.GetAutomationNodes().GetCount() + plugin.GetFreeAutomationNodes().GetCount(),
              plugin.GetAutomationNodeCount());
  }
}

// A node holds a few points of its own; a ramp that outgrows them goes on in a spare run of 64
// points, which it gives back when its node is freed. With every run held, a longer ramp's last
// point takes the later changes (as a full run's does), and the storage step makes twice the runs,
// up to one a node. Scheduling allocates nothing either way.
TEST(AutomationNodePool, RampsLongerThanANodeTakeASpareRun) {
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  SubBlockPlugin plugin(CreationInfoFor(module), 200);
  ASSERT_EQ(plugin.GetAutomationNodeCount(), YAudioPluginBase::kFirstAutomationNodes);
  EXPECT_EQ(plugin.GetAutomationRunCount(), YAudioPluginBase::kFirstAutomationRuns);
  // With the start point, a ramp of this many changes needs three points more than a node holds of
  // its own.
  constexpr std::int32_t kChanges = AutomationNode::kOwnPoints + 2;
  const auto pointsOf = [&](std::int32_t row) {
    Points points;
    const AutomationNode* node = plugin.GetAutomationNodes().Find(row);
    for (std::int32_t i = 0; node != nullptr && i < node->pointCount; ++i) {
      points.emplace_back(node->points[i].time, double{node->points[i].value});
    }
    return points;
  };

  const std::int32_t expected[] = {16, 32, 64};
  for (std::int32_t round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    plugin.ResetAutomationLists();
    const std::int32_t runs = plugin.GetAutomationRunCount();
    ASSERT_EQ(plugin.GetSpareAutomationRunCount(), runs) << "a freed node gives its run back";
    {
      AllocationCounter counter;
      // One row more than there are runs, each with more changes than a node holds points.
      for (std::int32_t row = 0; row <= runs; ++row) {
        for (std::int32_t i = 1; i <= kChanges; ++i) plugin.ScheduleEdit(10 * i, row, 0.01 * i);
      }
      EXPECT_EQ(counter.GetCount(), 0);
    }
    EXPECT_EQ(plugin.GetSpareAutomationRunCount(), 0);
    for (std::int32_t row = 0; row <= runs; ++row) {
      const Points points = pointsOf(row);
      const bool lengthened = row < runs;
      // The row without a run keeps the node's own points, the last of which was overwritten by
      // each change that found no room. Both kinds of row therefore end on the newest change, as
      // checked below, and differ only in length.
      ASSERT_EQ(points.size(), static_cast<std::size_t>(lengthened ? kChanges + 1 : AutomationNode::kOwnPoints))
          << "row " << row;
      EXPECT_EQ(points.front(), std::make_pair(0, 0.0));
      EXPECT_EQ(points.back(), std::make_pair(10 * kChanges, 0.01 * kChanges)) << "row " << row;
      for (std::size_t i = 1; i + 1 < points.size(); ++i) EXPECT_EQ(points[i].first, 10 * static_cast<std::int32_t>(i));
    }
    plugin.PrepareStorage();
    EXPECT_EQ(plugin.GetAutomationRunCount(), expected[round]);
    // A ramp starts from the parameter's current value, and the next round expects a first point
    // of 0.0 again.
    for (std::int32_t row = 0; row <= runs; ++row) plugin.Parameter(row).ApplyNormalized(0.0);
  }
}

}  // namespace

}  // namespace sample_accurate_automation_test
