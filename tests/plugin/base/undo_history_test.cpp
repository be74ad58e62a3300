/*
 * Tests the undo history by itself, with entries pushed by hand. An entry holds either row/value
 * pairs or a settings tree, and the position counts the entries that lie before the current point.
 * A push puts the position at the end, StepBack and StepForward move it by one and return an entry
 * to apply, and a push made further back cuts off what follows. The history deletes the entries it
 * drops, so the helpers hand over objects made with new.
 */
#include "plugin/base/YUndoHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/values/YVariant.h"
#include "support/ExpectException.h"

namespace undo_history_test {

namespace {

YUndoStep* Values(std::int32_t row, double value) {
  auto* step = new YUndoStep(YUndoStep::Values);
  step->Append(row, value);
  return step;
}

YUndoStep* Snapshot(std::int32_t setting) {
  auto* step = new YUndoStep(YUndoStep::Settings);
  YVariant value;
  value.SetInt32(setting);
  step->tree.SetAttribute("Setting", value);
  return step;
}

// The first pair's row of every entry, oldest first.
std::vector<std::int32_t> Rows(const YUndoHistory& history) {
  std::vector<std::int32_t> rows;
  for (std::int32_t i = 0; i < history.GetCount(); ++i) {
    const YUndoStep& step = *history.GetEntry(i);
    // Test rows start at 0, so -1 can stand for an entry without pairs.
    rows.push_back(step.pairs.IsEmpty() ? -1 : step.pairs[0].row);
  }
  return rows;
}

TEST(UndoHistory, AnEntryIsNamedUndoAndHoldsItsPairsInOrder) {
  YUndoStep step(YUndoStep::Values);
  EXPECT_EQ(step.tree.GetName(), YString("Undo"));
  step.Append(3, 0.25);
  step.Append(1, 0.5);
  ASSERT_EQ(step.pairs.GetCount(), 2);
  EXPECT_EQ(step.pairs[1].row, 1);
  EXPECT_EQ(step.pairs[1].value, 0.5);
  EXPECT_TRUE(step.HasRow(3));
  EXPECT_FALSE(step.HasRow(2));
  EXPECT_EQ(sizeof(YUndoPair), 16u);
}

TEST(UndoHistory, TheThirtyThirdEntryTrimsTheOldest) {
  YUndoHistory history;
  // Rows 0 to 32 go in; the 33rd push removes row 0, so 1 to 32 remain and the position stays at
  // 32.
  for (std::int32_t i = 0; i < 33; ++i) EXPECT_TRUE(history.Push(Values(i, 0.0), false, YUndoHistory::kLimit));
  EXPECT_EQ(history.GetCount(), 32);
  EXPECT_EQ(history.GetPosition(), 32);
  EXPECT_EQ(Rows(history).front(), 1);
  EXPECT_EQ(Rows(history).back(), 32);
}

TEST(UndoHistory, AnEqualSnapshotIsDroppedOnlyWhenAsked) {
  YUndoHistory history;
  EXPECT_TRUE(history.Push(Snapshot(1), true, 32));
  EXPECT_FALSE(history.Push(Snapshot(1), true, 32));
  EXPECT_EQ(history.GetCount(), 1);
  EXPECT_TRUE(history.Push(Snapshot(1), false, 32));
  EXPECT_TRUE(history.Push(Snapshot(2), true, 32));
  EXPECT_EQ(history.GetCount(), 3);
  // Parameter entries are never compared.
  EXPECT_TRUE(history.Push(Values(0, 0.5), true, 32));
  EXPECT_TRUE(history.Push(Values(0, 0.5), true, 32));
  EXPECT_EQ(history.GetCount(), 5);
}

TEST(UndoHistory, APushAfterUndoDropsThePresentStateAndTheRedoTail) {
  YUndoHistory history;
  for (std::int32_t i = 0; i < 4; ++i) history.Push(Values(i, 0.0), false, 32);
  history.StepBack();
  history.StepBack();
  EXPECT_EQ(history.GetPosition(), 2);
  // At position 2 of 4, entry 1 stands for the present state. The push removes it together with
  // entries 2 and 3, then appends row 9 after entry 0.
  history.Push(Values(9, 0.0), false, 32);
  EXPECT_EQ(Rows(history), (std::vector<std::int32_t>{0, 9}));
  EXPECT_EQ(history.GetPosition(), 2);
  EXPECT_FALSE(history.CanRedo());
}

TEST(UndoHistory, StepsAndTheButtonRule) {
  struct Row {
    std::int32_t entries;
    std::int32_t backs;
    bool undo;
    bool redo;
  };
  // At position 1, undo depends on whether that is the end: {1, 0} may go back, {2, 1} may not.
  // Redo needs an entry after the position, as in {1, 1}, which stands at 0 of 1.
  const Row rows[] = {
      {0, 0, false, false}, {1, 0, true, false}, {2, 0, true, false},
      {2, 1, false, true},  {3, 1, true, true},  {1, 1, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.entries) + " entries, " + std::to_string(row.backs) + " back");
    YUndoHistory history;
    for (std::int32_t i = 0; i < row.entries; ++i) history.Push(Values(i, 0.0), false, 32);
    for (std::int32_t i = 0; i < row.backs; ++i) history.StepBack();
    EXPECT_EQ(history.CanUndo(), row.undo);
    EXPECT_EQ(history.CanRedo(), row.redo);
  }
}

TEST(UndoHistory, StepBackReturnsTheEntryBeforeTheNewPosition) {
  YUndoHistory history;
  history.Push(Values(0, 0.0), false, 32);
  history.Push(Values(1, 0.0), false, 32);
  EXPECT_EQ(history.StepBack()->pairs[0].row, 0);
  EXPECT_EQ(history.StepForward()->pairs[0].row, 1);
  ExpectYException([&] { history.StepForward(); }, "Redo is not available.");
  YUndoHistory single;
  single.Push(Values(0, 0.0), false, 32);
  // Going from 1 to 0 leaves no entry before the position, so the result is null although the step
  // was made; the next one throws.
  EXPECT_EQ(single.StepBack(), nullptr);
  EXPECT_EQ(single.GetPosition(), 0);
  ExpectYException([&] { single.StepBack(); }, "Undo is not available.");
}

TEST(UndoHistory, DeletingTheOpenEntryForgetsIt) {
  YUndoHistory history;
  YUndoStep* open = Values(0, 0.0);
  history.Push(open, false, 1);
  history.openEntry = open;
  // With a limit of 1 this push deletes the open entry, and openEntry would dangle if it were not
  // cleared.
  history.Push(Values(1, 0.0), false, 1);
  EXPECT_EQ(history.openEntry, nullptr);
  history.openEntry = history.GetEntry(0);
  history.lastStoreTime = 5;
  history.Clear();
  EXPECT_EQ(history.GetCount(), 0);
  EXPECT_EQ(history.openEntry, nullptr);
  EXPECT_EQ(history.lastStoreTime, 0u);
}

}  // namespace

}  // namespace undo_history_test
