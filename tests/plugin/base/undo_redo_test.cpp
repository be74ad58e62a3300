/*
 * Drives undo and redo through a plug-in with three continuous rows and a fake clock, so that the
 * time limits for joining edits can be tested without waiting. A test lists its steps, RunSteps
 * advances the clock and carries them out, and Entries and RowValues turn the outcome into text to
 * compare. An edit's entry holds the values from before the edit, so an undo at the end of the
 * history first has to record the present state. Further tests cover what undo sends to the host,
 * the button states, suppression, failing stores and the order of locks.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/threads/YLocker.h"
#include "plugin/base/PluginStatics.h"
#include "support/EditPlugin.h"
#include "support/LockOrderChecker.h"
#include "values/editing/YPluginEditorRoot.h"

namespace undo_redo_test {

namespace {

class UndoRedo : public ::testing::Test {
 protected:
  // Three continuous rows at 0.1, 0.6 and 0.3.
  BoundEditPlugin& Make() {
    // The assignment deletes the plug-in of an earlier Make, so a pointer taken from that one must
    // not be used afterwards.
    bound = std::make_unique<BoundEditPlugin>(module, [](EditPlugin& plugin) {
      const double start[] = {0.1, 0.6, 0.3};
      const char* names[] = {"A", "B", "C"};
      for (int i = 0; i < 3; ++i) {
        plugin.AddContinuous(names[i]);
        plugin.values[static_cast<std::size_t>(i)] = start[i];
      }
    });
    return *bound;
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeClock clock;
  // Declared last and therefore destroyed first, while the module it was built on and the clock
  // still exist.
  std::unique_ptr<BoundEditPlugin> bound;
};

std::string Text(double value) {
  char text[32];
  // Six significant digits hide rounding noise, so a value that went through normalizing still
  // compares as "0.1".
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

// Every entry as "row=value ..." or "S" for a snapshot, and the position.
std::vector<std::string> Entries(YAudioPluginBase& plugin) {
  std::vector<std::string> entries;
  YUndoHistory& history = plugin.GetUndoHistory();
  for (std::int32_t i = 0; i < history.GetCount(); ++i) {
    const YUndoStep& step = *history.GetEntry(i);
    std::string text = step.kind == YUndoStep::Settings ? "S" : "";
    for (const YUndoPair& pair : step.pairs) {
      text += (text.empty() ? "" : " ") + std::to_string(pair.row) + "=" + Text(pair.value);
    }
    entries.push_back(text);
  }
  // The position goes in as a last element such as "@2", so one comparison covers entries and
  // position.
  entries.push_back("@" + std::to_string(history.GetPosition()));
  return entries;
}

std::vector<std::string> RowValues(EditPlugin& plugin) {
  std::vector<std::string> values;
  for (std::int32_t i = 0; i < plugin.GetRowCount(); ++i) values.push_back(Text(plugin.Value(i)));
  return values;
}

// One step of a timeline: after `wait` milliseconds, an edit of a row, a release of its
// control, a change that records nothing (as a preset load makes), an undo, a redo or a settings
// snapshot.
struct Step {
  enum Kind { Edit, Release, Set, Undo, Redo, Snapshot } kind;
  // Counted from the step before, not from the start: waits of 0, 1500 and 2500 put the third step
  // at 4000 ms.
  std::uint32_t wait = 0;
  std::int32_t row = 0;
  double value = 0.0;
};
Step Edit(std::uint32_t wait, std::int32_t row, double value) { return {Step::Edit, wait, row, value}; }
Step Release(std::uint32_t wait, std::int32_t row) { return {Step::Release, wait, row}; }
Step Set(std::uint32_t wait, std::int32_t row, double value) { return {Step::Set, wait, row, value}; }
Step Undo(std::uint32_t wait) { return {Step::Undo, wait}; }
Step Redo(std::uint32_t wait) { return {Step::Redo, wait}; }
Step Snapshot(std::uint32_t wait) { return {Step::Snapshot, wait}; }

void RunSteps(EditPlugin& plugin, FakeClock& clock, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    clock.Advance(step.wait);
    switch (step.kind) {
      case Step::Edit:
        plugin.Edit(step.row, step.value);
        break;
      case Step::Release: {
        YParameterTouch touch;
        // The release goes in as a touch on the row. It changes no value, but the next edit of the
        // same row then starts a new entry even 50 ms later.
        touch.type = YParameterTouch::LeftUp;
        YAudioPluginBase::Parameter::TouchAutomation(plugin, step.row, touch);
        break;
      }
      case Step::Set: {
        // Changes the parameter directly, past the plug-in's Edit, so the history does not hear of
        // it. ApplyNormalized follows only when SetNormalized returns true.
        YParameter& parameter = *plugin.GetRow(step.row)->parameter;
        if (parameter.SetNormalized(step.value)) parameter.ApplyNormalized(step.value);
        break;
      }
      case Step::Undo:
        plugin.Undo();
        break;
      case Step::Redo:
        plugin.Redo();
        break;
      case Step::Snapshot:
        plugin.UndoStoreSettings(false);
        break;
    }
  }
}

TEST_F(UndoRedo, Timelines) {
  struct Row {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> entries;
    std::vector<std::string> values;
  };
  // An entry keeps the first old value of a row: the drag from 0.1 to 0.55 leaves "0=0.1", and row
  // 1, edited 150 ms later, joins with its old 0.6. After 500 ms row 1 gets its own entry, which
  // repeats row 0 at its current 0.2. Undo then appends "0=0.2 1=0.7" as the present state, making
  // three entries, and steps to position 2, where "0=0.2 1=0.6" is applied. A second undo is no
  // longer at the end, so it appends nothing and applies "0=0.1".
  const Row rows[] = {
      {"a drag of one row then another row, 150 ms apart, is one entry",
       {Edit(0, 0, 0.2), Edit(150, 0, 0.3), Edit(150, 0, 0.4), Edit(150, 0, 0.5), Edit(150, 0, 0.55),
        Edit(150, 1, 0.7)},
       {"0=0.1 1=0.6", "@1"},
       {"0.55", "0.7", "0.3"}},
      {"a second row 500 ms later starts an entry with the first row's new value",
       {Edit(0, 0, 0.2), Edit(500, 1, 0.7)},
       {"0=0.1", "0=0.2 1=0.6", "@2"},
       {"0.2", "0.7", "0.3"}},
      {"the same row joins within 2 s of the last store, not after",
       {Edit(0, 0, 0.2), Edit(1500, 0, 0.3), Edit(2500, 0, 0.4)},
       {"0=0.1", "0=0.3", "@2"},
       {"0.4", "0.6", "0.3"}},
      {"a release closes the entry",
       {Edit(0, 0, 0.2), Release(50, 0), Edit(50, 0, 0.3)},
       {"0=0.1", "0=0.2", "@2"},
       {"0.3", "0.6", "0.3"}},
      {"undo at the end records the present state first",
       {Edit(0, 0, 0.2), Edit(500, 1, 0.7), Undo(3000)},
       {"0=0.1", "0=0.2 1=0.6", "0=0.2 1=0.7", "@2"},
       {"0.2", "0.6", "0.3"}},
      {"redo returns to the recorded present state",
       {Edit(0, 0, 0.2), Edit(500, 1, 0.7), Undo(3000), Redo(10)},
       {"0=0.1", "0=0.2 1=0.6", "0=0.2 1=0.7", "@3"},
       {"0.2", "0.7", "0.3"}},
      {"undo twice reaches the first entry without recording again",
       {Edit(0, 0, 0.2), Edit(500, 1, 0.7), Undo(3000), Undo(10)},
       {"0=0.1", "0=0.2 1=0.6", "0=0.2 1=0.7", "@1"},
       {"0.1", "0.6", "0.3"}},
      {"an edit after undo drops the present state and the redo tail",
       {Edit(0, 0, 0.2), Edit(500, 1, 0.7), Undo(3000), Edit(10, 2, 0.9), Redo(10)},
       {"0=0.1", "2=0.3", "@2"},
       {"0.2", "0.6", "0.9"}},
      {"an empty history has nothing to undo or redo", {Undo(0), Redo(0)}, {"@0"}, {"0.1", "0.6", "0.3"}},
      {"position 1 of several entries: undo does nothing",
       {Edit(0, 0, 0.2), Edit(500, 1, 0.7), Undo(3000), Undo(10), Undo(10)},
       {"0=0.1", "0=0.2 1=0.6", "0=0.2 1=0.7", "@1"},
       {"0.1", "0.6", "0.3"}},
      {"a single entry is undone to position 0",
       {Edit(0, 0, 0.2), Undo(3000)},
       {"0=0.1", "0=0.2", "@1"},
       {"0.1", "0.6", "0.3"}},
      {"two equal snapshots make one entry", {Snapshot(0), Snapshot(10)}, {"S", "@1"}, {"0.1", "0.6", "0.3"}},
      {"undo of a snapshot records the present state as a snapshot",
       {Snapshot(0), Set(10, 0, 0.5), Undo(10)},
       {"S", "S", "@1"},
       {"0.1", "0.6", "0.3"}},
      {"redo loads the present-state snapshot",
       {Snapshot(0), Set(10, 0, 0.5), Undo(10), Redo(10)},
       {"S", "S", "@2"},
       {"0.5", "0.6", "0.3"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EditPlugin& plugin = *Make().plugin;
    RunSteps(plugin, clock, row.steps);
    EXPECT_EQ(Entries(plugin), row.entries);
    EXPECT_EQ(RowValues(plugin), row.values);
    // Removes this plug-in before the next Make, which would otherwise build the new one while the
    // old one is still bound to the module.
    bound.reset();
  }
}

TEST_F(UndoRedo, TheThirtyThirdEntryTrimsTheOldest) {
  EditPlugin& plugin = *Make().plugin;
  // The 3000 ms waits exceed the 2 s in which edits can join, so each edit makes an entry of its
  // own.
  for (int i = 0; i < 33; ++i) RunSteps(plugin, clock, {Edit(3000, i % 3, 0.01 * (i + 1))});
  EXPECT_EQ(plugin.GetUndoHistory().GetCount(), 32);
  EXPECT_EQ(plugin.GetUndoHistory().GetPosition(), 32);
  // The first entry held row 0 before the first edit; now the oldest is the second edit's.
  EXPECT_EQ(plugin.GetUndoHistory().GetEntry(0)->pairs[0].row, 0);
  // The second edit changed row 1, yet its entry begins with row 0 at 0.01 * (0 + 1), the value
  // the first edit left.
  EXPECT_EQ(Text(plugin.GetUndoHistory().GetEntry(0)->pairs[0].value), "0.01");
}

TEST_F(UndoRedo, UndoSendsTheRestoredValuesAndRecordsNothing) {
  BoundEditPlugin& made = Make();
  EditPlugin& plugin = *made.plugin;
  RunSteps(plugin, clock, {Edit(0, 0, 0.2), Edit(500, 1, 0.7)});
  // Drops what the two edits sent, so the log holds the sends of the undo alone.
  made.host.log.clear();
  RunSteps(plugin, clock, {Undo(3000)});
  // Both pairs of the applied entry are sent, even row 0, which already stood at 0.2.
  EXPECT_EQ(made.host.log, (std::vector<std::string>{"send 0 0.200000", "send 1 0.600000"}));
  // The sends changed no sent value behind the history's back: the next edit of row 1 records
  // the restored value.
  EXPECT_EQ(plugin.GetRow(1)->GetSentValue(), 0.6);
  // Three entries and the position text: the undo added the present state and its sends added
  // nothing.
  EXPECT_EQ(Entries(plugin).size(), 4u);
  // Both suppressions must be back at zero after an undo, or later edits would go unrecorded.
  EXPECT_EQ(globalUndoSuspend.load(), 0);
  EXPECT_EQ(plugin.GetUndoSuppression(), 0);
}

TEST_F(UndoRedo, TheButtonsFollowTheHistory) {
  struct Buttons final : YPluginEditorRoot {
    void Invalidate() override {}
    void RefreshLayout() override {}
    void ComputeMinimalSizes() override {}
    void EnableUndoButtons(bool undo, bool redo) override {
      states.push_back(std::string(undo ? "U" : "-") + (redo ? "R" : "-"));
    }
    std::vector<std::string> states;
  };
  EditPlugin& plugin = *Make().plugin;
  auto* buttons = new Buttons;
  // The plug-in takes ownership; the raw pointer stays usable for reading the states while the
  // plug-in lives.
  plugin.SetEditorRoot(std::unique_ptr<YPluginEditorRoot>(buttons));
  RunSteps(plugin, clock, {Edit(0, 0, 0.2), Undo(3000), Redo(10)});
  // The edit gives position 1 of 1, the undo 1 of 2 and the redo 2 of 2. The undo both appends and
  // steps back but reports once.
  EXPECT_EQ(buttons->states, (std::vector<std::string>{"U-", "-R", "U-"}));
}

TEST_F(UndoRedo, NothingIsRecordedWhileSuppressed) {
  EditPlugin& plugin = *Make().plugin;
  plugin.SetUndoSuppression(1);
  RunSteps(plugin, clock, {Edit(0, 0, 0.2), Snapshot(10)});
  EXPECT_EQ(Entries(plugin), (std::vector<std::string>{"@0"}));
  plugin.SetUndoSuppression(0);
  // This counter is global and outlives the test, so the fetch_sub below has to balance it, or
  // later tests would record nothing.
  globalUndoSuspend.fetch_add(1);
  RunSteps(plugin, clock, {Edit(3000, 0, 0.3)});
  globalUndoSuspend.fetch_sub(1);
  EXPECT_EQ(Entries(plugin), (std::vector<std::string>{"@0"}));
}

TEST_F(UndoRedo, AFailingStoreLeavesTheHistoryAsItWas) {
  EditPlugin* plugin = Make().plugin;
  RunSteps(*plugin, clock, {Snapshot(0), Edit(10, 0, 0.2), Release(10, 0)});
  plugin->failStore = true;
  RunSteps(*plugin, clock, {Snapshot(10)});
  EXPECT_EQ(Entries(*plugin), (std::vector<std::string>{"S", "0=0.1", "@2"}));
  // An undo that cannot record the present state does not step back either.
  plugin = Make().plugin;
  RunSteps(*plugin, clock, {Snapshot(0), Set(10, 0, 0.2)});
  plugin->failStore = true;
  // The undo stands at the end and needs a snapshot of the present state first. That store fails,
  // so the position stays at 1 and row 0 keeps its 0.2.
  RunSteps(*plugin, clock, {Undo(10)});
  EXPECT_EQ(Entries(*plugin), (std::vector<std::string>{"S", "@1"}));
  EXPECT_EQ(RowValues(*plugin), (std::vector<std::string>{"0.2", "0.6", "0.3"}));
}

TEST_F(UndoRedo, ASnapshotIsLoadedUnderTheTableSettingsAndProcessingLocksInThatOrder) {
  EditPlugin& plugin = *Make().plugin;
  LockOrderChecker checker;
  checker.RankPlugin(plugin, "plugin");
  // As a real load does when it rebuilds the host table.
  plugin.onLoad = [&] { YLocker table(&plugin.GetParameterTableLock()); };
  RunSteps(plugin, clock, {Snapshot(0), Set(10, 0, 0.2), Set(10, 2, 0.8), Undo(10)});
  EXPECT_EQ(RowValues(plugin), (std::vector<std::string>{"0.1", "0.6", "0.3"}));
  // The streamed part runs only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(checker.GetViolations().empty()) << checker.GetViolations().front();
  // The checker itself sees the wrong order.
  {
    YLocker settings(plugin.GetSettingsLock());
    YLocker table(&plugin.GetParameterTableLock());
  }
  EXPECT_EQ(checker.GetViolations(), (std::vector<std::string>{"plugin table after plugin settings"}));
}

}  // namespace

}  // namespace undo_redo_test
