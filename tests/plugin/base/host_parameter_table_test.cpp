/*
 * Checks how a plug-in's parameter list becomes the table of rows a host sees: row names built
 * from section headers, visible rows in front, and events that travel from a parameter through its
 * row to the plug-in. The usual path is to add parameters and headers to a TablePlugin, call
 * UpdateParameterOrder(true) to build, then read the row names, the counts or the delivered log. A
 * standing table is not rebuilt, so a changed flag shows only after ClearParameters or
 * ParkHostTable and a new build. Attaching a plug-in to a MockInterface builds the table too and
 * lets user edits be echoed. Later tests cover the name fingerprint, bus names, the base set-up
 * and the context table a container shares with its child.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/system/Diagnostics.h"

#include "plugin/base/YPluginContextTable.h"
#include "plugin/parameters/YBandSetParameter.h"
#include "support/PluginFixtures.h"
#include "support/TablePlugin.h"

namespace {

// GoogleTest builds a fresh fixture for each test and destroys it after the body, so the timers,
// dialogs and module outlive the plug-ins that are local to a test.
class HostParameterTable : public ::testing::Test {
 protected:
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
};

// One entry of a parameter list: a parameter (visible or not) or a section header.
struct ListEntry {
  const char* name;
  bool visible = true;
  bool header = false;
  // Read for headers alone; a parameter entry leaves it 0 and the build loop ignores it.
  std::uint8_t sectionFlags = 0;
};
ListEntry Hidden(const char* name) { return {name, false}; }
ListEntry Shown(const char* name) { return {name, true}; }
// The false for visible has no effect: the loop that fills the plug-in looks at header first and
// passes on only the name and the flags.
ListEntry Header(const char* name, std::uint8_t flags) { return {name, false, true, flags}; }

// Each case is built in a plug-in of its own, then checked for row names, the visible count and
// the links between a row and its parameter.
TEST_F(HostParameterTable, RowsAreNamedUnderTheirHeadersAndVisibleRowsComeFirst) {
  constexpr std::uint8_t top = YSectionHeader::TopLevel;
  constexpr std::uint8_t sub = 0;
  constexpr std::uint8_t end = YSectionHeader::EndMarker;
  struct Row {
    const char* what;
    std::vector<ListEntry> list;
    std::vector<std::string> rows;
    // Expected GetHostParameterCount, which counts the visible rows and not the whole table: 2 of
    // 4 in the first case.
    std::int32_t visible;
  };
  // The hidden rows need not keep their order. The expected results match exchanging each visible
  // row with the first hidden one before it: A B C D with C and D shown goes to C B A D, then C D
  // A B; A B C with C shown goes to C B A. In the section cases a top-level header starts a new
  // prefix and drops the old sub-level, which is why "Sub - Q" is followed by "Band 2 - Dyn - Q".
  const Row rows[] = {
      {"visible first", {Hidden("A"), Hidden("B"), Shown("C"), Shown("D")}, {"C", "D", "A", "B"}, 2},
      {"a later hidden row may move ahead", {Hidden("A"), Hidden("B"), Shown("C")}, {"C", "B", "A"}, 1},
      {"already in order", {Shown("A"), Hidden("B")}, {"A", "B"}, 1},
      {"empty", {}, {}, 0},
      {"sections",
       {Shown("Bypass"), Header("Band 1", top), Shown("Gain"), Header("Sub", sub), Shown("Q")},
       {"Bypass", "Band 1 - Gain", "Band 1 - Sub - Q"},
       3},
      {"a sub-level end marker changes nothing",
       {Header("Band 1", top), Header("Sub", sub), Header("x", sub | end), Shown("Q")},
       {"Band 1 - Sub - Q"},
       1},
      {"a top-level end marker closes the section",
       {Header("Band 1", top), Shown("Gain"), Header("x", top | end), Shown("Mix")},
       {"Band 1 - Gain", "Mix"},
       2},
      {"a sub-level header before any section",
       {Header("Sub", sub), Shown("Q"), Header("Band 2", top), Header("Dyn", sub), Shown("Q")},
       {"Sub - Q", "Band 2 - Dyn - Q"},
       2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TablePlugin plugin(CreationInfoFor(module));
    for (const ListEntry& entry : row.list) {
      if (entry.header) {
        plugin.AddHeader(entry.name, entry.sectionFlags);
      } else {
        plugin.Add(entry.name, entry.visible);
      }
    }
    plugin.UpdateParameterOrder(true);
    EXPECT_EQ(plugin.RowNames(), row.rows);
    EXPECT_EQ(plugin.GetHostParameterCount(), row.visible);
    // Position in the table, the row's index and the parameter's HostIndex must agree after the
    // reordering: in the first case C was added third but must carry 0 in all three.
    for (std::int32_t i = 0; i < plugin.GetRowCount(); ++i) {
      const YAudioPluginBase::Parameter& built = *plugin.GetRow(i);
      EXPECT_EQ(built.index, i);
      EXPECT_EQ(built.parameter->HostIndex, i);
      EXPECT_TRUE(built.parameter->HasFlags(YParameterBase::HostRegistered));
      EXPECT_EQ(built.owner, &plugin);
      EXPECT_FALSE(built.prefixed);
    }
    // These headers lack the HostRow flag, so they shape names without getting a row or being
    // marked as registered.
    for (const YSectionHeader& header : plugin.headers) EXPECT_FALSE(header.HasFlags(YParameterBase::HostRegistered));
    // A second build on a built table changes nothing; nor does one on a plug-in that keeps none.
    plugin.Add("E", true);
    plugin.UpdateParameterOrder(true);
    // The empty list is exempt: its first build left no rows, so this check makes no claim on
    // whether E appears now.
    if (!row.rows.empty()) {
      EXPECT_EQ(plugin.RowNames(), row.rows);
    }
    // The clear has to come first. On a standing table the build would change nothing, and the
    // zero rows below would not show the effect of the flag.
    plugin.ClearParameters();
    plugin.SetParameterFlag(YAudioPluginBase::KeepsHostTable, false);
    plugin.UpdateParameterOrder(true);
    EXPECT_EQ(plugin.GetRowCount(), 0);
  }
}

// A header's own row is named after the section state it sets.
// A build takes over every row's stored value as a set-up does: each band set takes over its
// bands' values and hears of the change once, not once per row (each take-over refreshes every
// band of the set). So does the take-back of a parked table.
TEST_F(HostParameterTable, ABuildTellsEachBandSetOnce) {
  // Counts both calls separately, so that a missing take-over cannot be hidden by a surplus change
  // notice.
  struct CountingBandSet : YBandSetLink {
    void OnBandParameterChanged(YParameterBase&) override { ++changes; }
    void TakeOverBandValues() override { ++takeOvers; }
    int changes = 0;
    int takeOvers = 0;
  };
  // Declared ahead of the plug-in and the bands, so the sets are destroyed after the objects that
  // point to them.
  CountingBandSet sets[2];
  TablePlugin plugin(CreationInfoFor(module));
  // A deque does not move its elements when it grows at the end, so the references taken in the
  // loop stay valid. A std::vector<bool> could not even hand out a bool reference.
  std::deque<bool> values;
  std::deque<YBandSetParameter<YBoolParameter>> bands;
  const char* const names[5] = {"Band 1", "Band 2", "Band 3", "Band 4", "Band 5"};
  for (int i = 0; i < 5; ++i) {
    YBandSetParameter<YBoolParameter>& band = bands.emplace_back(values.emplace_back(false));
    band.SetupBoolParameter(&plugin, YString::Literal(names[i]), YString(), YString(), false, 0, true);
    // Bands 1 to 3 share the first set, 4 and 5 the second. One call per row would therefore count
    // 3 and 2 where the checks below expect 1 and 1.
    band.BandSet = &sets[i < 3 ? 0 : 1];
  }
  // A parameter outside the sets, so the table has six rows: five bands and Mix.
  plugin.Add("Mix");
  plugin.UpdateParameterOrder(true);
  ASSERT_EQ(plugin.GetRowCount(), 6);
  for (const CountingBandSet& set : sets) {
    EXPECT_EQ(set.takeOvers, 1);
    EXPECT_EQ(set.changes, 1);
  }
  // Parking keeps the rows for the next build. Taking them back must still tell each set, so both
  // counters go from 1 to 2 and do not stay put.
  plugin.ParkHostTable();
  plugin.UpdateParameterOrder(true);
  ASSERT_EQ(plugin.GetRowCount(), 6);
  for (const CountingBandSet& set : sets) {
    EXPECT_EQ(set.takeOvers, 2);
    EXPECT_EQ(set.changes, 2);
  }
  // The links are cut while the sets still exist, so the teardown that follows cannot reach a set
  // through a band.
  for (auto& band : bands) band.BandSet = nullptr;
}

TEST_F(HostParameterTable, AHeaderGetsARowOnlyWhenItsFlagsAskForOne) {
  TablePlugin plugin(CreationInfoFor(module));
  // The header first becomes the current section and is then named like a parameter inside it,
  // hence "Band 1 - Band 1".
  plugin.AddHeader("Band 1", YSectionHeader::TopLevel).SetFlags(YParameterBase::HostRow, true);
  // Gain is visible, yet NoHostRow keeps it out of the table altogether; a hidden parameter would
  // still have a row further back.
  plugin.Add("Gain").SetFlags(YParameterBase::NoHostRow, true);
  plugin.Add("Q");
  plugin.UpdateParameterOrder(true);
  EXPECT_EQ(plugin.RowNames(), (std::vector<std::string>{"Band 1 - Band 1", "Band 1 - Q"}));
}

TEST_F(HostParameterTable, AddParameterSetsVersionAndVisibility) {
  struct Row {
    std::int32_t stored;
    std::int32_t given;
    // When true the larger of the stored and given versions stays: 110000 against 100500 keeps
    // 110000, and 100500 against 110000 takes 110000. When false the given version replaces the
    // stored one, even a larger one.
    bool keepNewer;
    std::int32_t version;
    // Three-way: -1 leaves the Counted flag as it was, 0 clears it and 1 sets it.
    std::int32_t visibility;
    bool visibleBefore;
    bool visibleAfter;
  };
  const Row rows[] = {
      {0, 100500, false, 100500, -1, true, true},   {110000, 100500, true, 110000, -1, false, false},
      {110000, 100500, false, 100500, 0, true, false}, {100500, 110000, true, 110000, 1, false, true},
  };
  for (const Row& row : rows) {
    TablePlugin plugin(CreationInfoFor(module));
    YBoolParameter& parameter = plugin.Add("Rate", row.visibleBefore);
    parameter.Version = row.stored;
    YAudioPluginBase::Parameter* added = plugin.AddParameter(&parameter, YString("Mod 1"), row.given, row.visibility, row.keepNewer);
    EXPECT_EQ(parameter.Version, row.version) << row.stored << " " << row.given;
    EXPECT_EQ(parameter.HasFlags(YParameterBase::Counted), row.visibleAfter) << row.visibility;
    // The group passed to AddParameter becomes a prefix of the row's name; the parameter itself
    // was added as plain "Rate".
    EXPECT_STREQ(added->name, "Mod 1 - Rate");
    EXPECT_EQ(added->parameter, &parameter);
  }
}

// A container whose table merges the rows of a contained module under the module's name.
class ContainerPlugin : public TablePlugin {
 public:
  using TablePlugin::TablePlugin;
  // The base call comes first, so the container's own rows precede the child's. The child must
  // have built its table before: the loop copies from the rows that exist at this moment, and an
  // unbuilt child would add none.
  void CreateParameterGroups() override {
    TablePlugin::CreateParameterGroups();
    for (std::int32_t i = 0; child != nullptr && i < child->GetRowCount(); ++i) {
      AddPrefixedRow(*child->GetRow(i), YString("Pellary 1"));
    }
  }
  // Borrowed, not owned. Set it before the build; while it is null the container lists just its
  // own rows.
  TablePlugin* child = nullptr;
};

TEST_F(HostParameterTable, AContainedModuleKeepsItsOrderAndItsPrefixedRowsScheduleNoLiveEdits) {
  TablePlugin child(CreationInfoFor(module));
  // SetKindFlags takes the whole byte, so the flag is joined to those already set. The cast is
  // needed because | on small integers yields an int.
  child.SetKindFlags(static_cast<std::uint8_t>(child.GetKindFlags() | YAudioPluginCore::Child));
  child.Add("Hidden", false);
  child.Add("Gain", true);
  child.UpdateParameterOrder(true);
  // A child skips the step that brings visible rows to the front, so Hidden stays at 0 and Gain at
  // 1, though the visible count is still 1.
  EXPECT_EQ(child.RowNames(), (std::vector<std::string>{"Hidden", "Gain"}));
  EXPECT_EQ(child.GetHostParameterCount(), 1);

  ContainerPlugin container(CreationInfoFor(module));
  container.Add("Mix", true);
  container.child = &child;
  container.UpdateParameterOrder(true);
  // The container does reorder: Mix, Hidden, Gain becomes Mix, Gain, Hidden, with the merged rows
  // taking part like its own.
  EXPECT_EQ(container.RowNames(), (std::vector<std::string>{"Mix", "Pellary 1 - Gain", "Pellary 1 - Hidden"}));
  const YAudioPluginBase::Parameter& merged = *container.GetRow(1);
  EXPECT_TRUE(merged.prefixed);
  EXPECT_EQ(merged.parameter, &child.parameters[1]);
  EXPECT_EQ(merged.owner, &container);
  // The parameter keeps its owner and its host index in it.
  EXPECT_EQ(child.parameters[1].Plugin, static_cast<YParameterOwner*>(&child));
  EXPECT_EQ(child.parameters[1].HostIndex, 1);

  YParameterRecord record;
  record.parameter = &child.parameters[1];
  // Gain is listed in two tables, but an edit is scheduled as live only by the child's row. The
  // container's row is marked prefixed and must stay silent, or one edit would be delivered by
  // both plug-ins.
  child.parameters[1].FireEdit(record);
  EXPECT_EQ(child.delivered, std::vector<std::string>{"live 1"});
  EXPECT_TRUE(container.delivered.empty());
  // A send, unlike an edit, does pass through a prefixed row, and it arrives under the container's
  // own row index.
  child.parameters[1].FireSend(record);
  EXPECT_EQ(container.delivered, std::vector<std::string>{"notify 1"});
}

// A row costs its parameter one link, whatever the row hears: the parameter's own send, edit, user
// edit and gesture events stay unmade for the listeners beside the tables.
TEST_F(HostParameterTable, EachTableThatListsAParameterLinksOneRowToIt) {
  TablePlugin child(CreationInfoFor(module));
  child.SetKindFlags(static_cast<std::uint8_t>(child.GetKindFlags() | YAudioPluginCore::Child));
  YBoolParameter& hidden = child.Add("Hidden", false);
  YBoolParameter& gain = child.Add("Gain", true);
  child.UpdateParameterOrder(true);
  ContainerPlugin container(CreationInfoFor(module));
  YBoolParameter& mix = container.Add("Mix", true);
  container.child = &child;
  container.UpdateParameterOrder(true);
  struct Listed {
    const char* name;
    YParameterBase& parameter;
    std::int32_t tables;
  };
  // Hidden and Gain are listed by the child and by the container, Mix by the container alone.
  // Visibility plays no part in the number of links.
  const Listed cases[] = {{"Hidden", hidden, 2}, {"Gain", gain, 2}, {"Mix", mix, 1}};
  for (const Listed& c : cases) {
    EXPECT_EQ(c.parameter.HostRows.GetCount(), c.tables) << c.name;
    EXPECT_FALSE(c.parameter.SendEvent.IsMade()) << c.name;
    EXPECT_FALSE(c.parameter.EditEvent.IsMade()) << c.name;
    EXPECT_FALSE(c.parameter.UserEditEvent.IsMade()) << c.name;
    EXPECT_FALSE(c.parameter.GestureEvent.IsMade()) << c.name;
  }
  // A rebuilt table takes its rows back or links new ones, never both.
  container.ClearParameters();
  container.UpdateParameterOrder(true);
  // The child's table stood throughout, so one of the two links is its own. If the container's old
  // rows had stayed linked beside the new ones, Gain would count 3 and Mix 2.
  EXPECT_EQ(gain.HostRows.GetCount(), 2);
  EXPECT_EQ(mix.HostRows.GetCount(), 1);
}

TEST_F(HostParameterTable, RowHandlersDeliverUntilTheTableIsCleared) {
  MockInterface adapter;
  auto* plugin = new TablePlugin(CreationInfoFor(module));
  plugin->Add("Hidden", false);
  YBoolParameter& gain = plugin->Add("Gain", true);
  // No build call is needed here: attaching the plug-in makes the table, as the row names checked
  // next show.
  adapter.SetPlugin(plugin, YString("VST3"));
  ASSERT_EQ(plugin->RowNames(), (std::vector<std::string>{"Gain", "Hidden"}));
  YParameterRecord record;
  record.parameter = &gain;
  YParameterGestureRecord gesture;
  gesture.parameter = &gain;
  gesture.begin = true;
  // The log names the four events in the order raised: a send gives "notify", a gesture with begin
  // set gives "begin", a user edit gives "echo" and an edit gives "live", each followed by the row
  // index.
  auto raiseAll = [&] {
    gain.FireSend(record);
    gain.FireGesture(gesture);
    gain.FireUserEdit(record);
    gain.FireEdit(record);
  };
  raiseAll();
  EXPECT_EQ(plugin->delivered, (std::vector<std::string>{"notify 0", "begin 0", "echo 0", "live 0"}));
  plugin->delivered.clear();
  plugin->ClearParameters();
  EXPECT_EQ(plugin->GetRowCount(), 0);
  EXPECT_EQ(plugin->GetHostParameterCount(), 0);
  raiseAll();
  EXPECT_TRUE(plugin->delivered.empty());
  // The parameter keeps its number until the next build.
  EXPECT_EQ(gain.HostIndex, 0);
  EXPECT_TRUE(gain.HasFlags(YParameterBase::HostRegistered));
}

// A rebuild takes back the rows that come again at their place, and a load that keeps the layout
// parks the table, whose rows the next build takes back whole (they may be rows a rebuild took
// back from a table retired before): each row of the new table must deliver its events once,
// under its new index, and a parameter without a row none.
TEST_F(HostParameterTable, EachRowOfARebuiltTableDeliversOnceUnderItsIndex) {
  MockInterface adapter;
  auto* plugin = new TablePlugin(CreationInfoFor(module));
  YBoolParameter& first = plugin->Add("First");
  YBoolParameter& second = plugin->Add("Second");
  YBoolParameter& third = plugin->Add("Third");
  adapter.SetPlugin(plugin, YString("VST3"));
  // The order here fixes the order of rowOf in the steps below.
  YBoolParameter* const all[] = {&first, &second, &third};
  // How the table goes before the build.
  const auto clear = [](TablePlugin& table) { table.ClearParameters(); };
  const auto park = [](TablePlugin& table) { table.ParkHostTable(); };
  const auto parkThenClear = [](TablePlugin& table) {
    table.ParkHostTable();
    table.ClearParameters();
  };
  struct Step {
    const char* what;
    void (*away)(TablePlugin&);
    // When null, nothing is changed before the build, and flag and on are ignored.
    YBoolParameter* changed;
    std::uint32_t flag;
    bool on;
    std::vector<std::string> rows;
    // Per parameter of all: its row, -1 for none.
    std::vector<int> rowOf;
    std::int32_t visible;
  };
  // The steps build on one another: Second stays hidden from the second step to the end, and First
  // is without a row until the last step restores it. Moving or removing a step changes what the
  // later ones must expect. With First left out, the list Second (hidden), Third gives Third at 0
  // and Second at 1.
  const Step steps[] = {
      {"nothing changed", clear, nullptr, YParameterBase::Counted, true, {"First", "Second", "Third"}, {0, 1, 2}, 3},
      {"second hidden", clear, &second, YParameterBase::Counted, false, {"First", "Third", "Second"}, {0, 2, 1}, 2},
      {"parked through a load", park, nullptr, YParameterBase::Counted, true, {"First", "Third", "Second"}, {0, 2, 1}, 2},
      {"parked, then cleared within the load", parkThenClear, nullptr, YParameterBase::Counted, true,
       {"First", "Third", "Second"}, {0, 2, 1}, 2},
      {"first left out", clear, &first, YParameterBase::NoHostRow, true, {"Third", "Second"}, {-1, 1, 0}, 1},
      {"parked again", park, nullptr, YParameterBase::Counted, true, {"Third", "Second"}, {-1, 1, 0}, 1},
      {"first back", clear, &first, YParameterBase::NoHostRow, false, {"First", "Third", "Second"}, {0, 2, 1}, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.away(*plugin);
    // Flags change after the old table is gone and before the build that reads them.
    if (step.changed != nullptr) step.changed->SetFlags(step.flag, step.on);
    plugin->UpdateParameterOrder(true);
    // Stops the whole test on a mismatch, since the index checks below and the later steps rest on
    // this table.
    ASSERT_EQ(plugin->RowNames(), step.rows);
    EXPECT_EQ(plugin->GetHostParameterCount(), step.visible);
    for (std::size_t k = 0; k < std::size(all); ++k) {
      YParameterRecord record;
      record.parameter = all[k];
      YParameterGestureRecord gesture;
      gesture.parameter = all[k];
      gesture.begin = true;
      // Emptied for each parameter, so that a row linked twice or an event sent to a wrong row
      // shows up in the comparison.
      plugin->delivered.clear();
      all[k]->FireSend(record);
      all[k]->FireGesture(gesture);
      all[k]->FireUserEdit(record);
      all[k]->FireEdit(record);
      std::vector<std::string> expected;
      // A parameter without a row leaves expected empty. Third at row 0, for example, must give
      // "notify 0", "begin 0", "echo 0" and "live 0", once each.
      if (const int row = step.rowOf[k]; row >= 0) {
        const std::string index = std::to_string(row);
        expected = {"notify " + index, "begin " + index, "echo " + index, "live " + index};
      }
      EXPECT_EQ(plugin->delivered, expected) << "parameter " << k;
      EXPECT_EQ(plugin->FindParameterIndex(all[k]), step.rowOf[k]) << "parameter " << k;
    }
  }
}

// The same FireUserEdit gives an "echo" entry once a MockInterface is attached; here the table
// alone is not enough.
TEST_F(HostParameterTable, WithoutAnInterfaceEditsAreNotEchoed) {
  TablePlugin plugin(CreationInfoFor(module));
  YBoolParameter& gain = plugin.Add("Gain");
  plugin.UpdateParameterOrder(true);
  YParameterRecord record;
  record.parameter = &gain;
  gain.FireUserEdit(record);
  EXPECT_TRUE(plugin.delivered.empty());
}

TEST_F(HostParameterTable, ClearingSwallowsFailuresOfItsOwnLock) {
  // A foreign exception inside the clear is logged with the operation's label and goes no further.
  class ThrowingLock final : public YLockable {
   public:
    bool Lock(bool, bool) override { throw std::runtime_error("lock"); }
    void Unlock(bool) override {}
  };
  // Static so that the sink's lambda can use it without a capture. It outlives the test body, so
  // it is emptied before use in case the test runs again in the same process.
  static std::vector<std::string> logged;
  logged.clear();
  const YDiagnosticSink previous = SetDiagnosticSink([](const YString& text) { logged.push_back(Printable(text)); });
  TablePlugin plugin(CreationInfoFor(module));
  plugin.Add("Gain");
  plugin.UpdateParameterOrder(true);
  // Swapped in after the build, so the first table operation to meet the throwing lock is the
  // clear under test.
  plugin.SetProcessingLock(std::make_unique<ThrowingLock>());
  EXPECT_NO_THROW(plugin.ClearParameters());
  // A working lock goes back in before the plug-in is destroyed, so its teardown does not run into
  // the exception.
  plugin.SetProcessingLock(std::make_unique<YCriticalSection>());
  SetDiagnosticSink(previous);
  EXPECT_EQ(logged, std::vector<std::string>{"SYSTEM EXCEPTION! YAudioPluginBase::ClearParameters"});
  // The table lock was released on the way out.
  EXPECT_TRUE(plugin.GetParameterTableLock().Lock(false, true));
  plugin.GetParameterTableLock().Unlock(true);
}

TEST_F(HostParameterTable, TheFingerprintIsTheMD5OfTheVisibleNames) {
  MockInterface adapter;
  auto* plugin = new TablePlugin(CreationInfoFor(module));
  plugin->Add("Gain", true);
  plugin->Add("Hidden", false);
  plugin->Add("Frequency", true);
  plugin->Add("Q", true);
  // Before the plug-in is attached the result is an empty text, not a digest.
  EXPECT_TRUE(plugin->ComputeParameterFingerprint().IsEmpty());
  adapter.SetPlugin(plugin, YString("VST3"));
  // printf 'GainFrequencyQ' | md5sum
  EXPECT_EQ(Printable(plugin->GetParameterFingerprint()), "DD5AE359677DF343484B6E1D2D8C2393");
  // The same table that just gave a digest gives none once the plug-in is marked as a child.
  plugin->SetKindFlags(static_cast<std::uint8_t>(plugin->GetKindFlags() | YAudioPluginCore::Child));
  EXPECT_TRUE(plugin->ComputeParameterFingerprint().IsEmpty());
}

// Each build stores a fingerprint of the visible names, and the host is told when a refresh finds
// it changed. The expected numbers of nameUpdates are running totals, so a surplus call at one
// point fails the later checks as well.
TEST_F(HostParameterTable, TheHostHearsOfChangedNamesOnlyOrWhenForced) {
  MockInterface adapter;
  auto* plugin = new TablePlugin(CreationInfoFor(module));
  plugin->Add("Gain", true);
  plugin->Add("Frequency", true);
  adapter.SetPlugin(plugin, YString("VST"));
  // The fingerprint made while attaching is the starting point and does not count as a change.
  EXPECT_EQ(adapter.nameUpdates, 0);
  plugin->UpdateParameterFingerprint(false);
  EXPECT_EQ(adapter.nameUpdates, 0);
  plugin->UpdateParameterFingerprint(true);
  EXPECT_EQ(adapter.nameUpdates, 1);
  plugin->parameters[1].SetFlags(YParameterBase::Counted, false);
  plugin->ClearParameters();
  plugin->UpdateParameterOrder(true);
  // The refresh after a set-up compares the fingerprint.
  plugin->RefreshAfterChange();
  EXPECT_EQ(adapter.nameUpdates, 2);
  // printf 'Gain' | md5sum
  EXPECT_EQ(Printable(plugin->GetParameterFingerprint()), "35D72FA7D84F4AE67D705373D1D44B88");
  plugin->RefreshAfterChange();
  EXPECT_EQ(adapter.nameUpdates, 2);
  // A table built again: the same names say nothing; a name of the same length in the place of
  // another or one more row shown tells the host.
  plugin->Add("Gaim", false);
  struct Step {
    const char* label;
    bool shown[3];
    int updates;
  };
  // The total stands at 2 when the steps begin. In "renamed" Gain gives way to Gaim: the row count
  // and the length of the text stay equal, so only a comparison of the content can notice.
  const Step steps[] = {
      {"rebuilt alike", {true, false, false}, 2},
      {"renamed", {false, false, true}, 3},
      {"rebuilt alike again", {false, false, true}, 3},
      {"row shown again", {false, true, true}, 4},
  };
  for (const Step& step : steps) {
    for (int i = 0; i < 3; ++i) plugin->parameters[i].SetFlags(YParameterBase::Counted, step.shown[i]);
    plugin->ClearParameters();
    plugin->UpdateParameterOrder(true);
    plugin->RefreshAfterChange();
    EXPECT_EQ(adapter.nameUpdates, step.updates) << step.label;
  }
  // printf 'FrequencyGaim' | md5sum
  EXPECT_EQ(Printable(plugin->GetParameterFingerprint()), "12325533CAC9E79C2322C763D4AA7489");
}

TEST_F(HostParameterTable, BusNames) {
  struct Row {
    std::int32_t inputs;
    std::int32_t outputs;
    std::int32_t bus;
    const char* input;
    const char* output;
  };
  // One or two inputs give "In" for bus 0 and "Sidechain" for bus 1; with three, or with none,
  // names are numbered from 1, so bus 11 is "In 12". Outputs are numbered from two upwards, and a
  // count of 0 or 1 gives a plain "Out" even for bus 2.
  const Row rows[] = {
      {1, 1, 0, "In", "Out"},   {2, 2, 0, "In", "Out 1"},     {2, 2, 1, "Sidechain", "Out 2"},
      {3, 0, 2, "In 3", "Out"}, {0, 12, 0, "In 1", "Out 1"},  {0, 12, 11, "In 12", "Out 12"},
  };
  for (const Row& row : rows) {
    TablePlugin plugin(CreationInfoFor(module));
    plugin.SetInputBusCount(row.inputs);
    plugin.SetOutputBusCount(row.outputs);
    EXPECT_EQ(Printable(plugin.GetInputBusName(row.bus)), row.input) << row.inputs << " " << row.bus;
    EXPECT_EQ(Printable(plugin.GetOutputBusName(row.bus)), row.output) << row.outputs << " " << row.bus;
  }
}

TEST_F(HostParameterTable, TheBaseSetUpForgetsTheTransportAndPostsTheRefresh) {
  TablePlugin plugin(CreationInfoFor(module));
  plugin.Add("Gain");
  plugin.UpdateParameterOrder(true);
  // Values unlike the reset state, so that the checks below can tell a reset from a field that was
  // never touched.
  plugin.transportRecord.tempo = 120.0;
  plugin.transportRecord.samplePosition = 4800;
  plugin.transportRecord.numerator = 3;
  plugin.transportRecord.flags = 0xFF;
  plugin.SetInterpolationCounter(5);
  plugin.SetUndeterminedTimePending(1);
  plugin.SetSetupFlags(0);
  plugin.sampleRate = 48000.0;
  // The qualified name calls the base version directly, past an override in a derived class.
  plugin.YAudioPluginBase::Setup_Locked();
  EXPECT_EQ(plugin.transportRecord.tempo, -1.0);
  EXPECT_EQ(plugin.transportRecord.samplePosition, -1);
  EXPECT_EQ(plugin.transportRecord.numerator, 4);
  // 0xFF becomes 0xF8: the three lowest bits are cleared and the others survive.
  EXPECT_EQ(plugin.transportRecord.flags, 0xF8);
  // Both figures are per sample. At 48000 Hz the decay factor is about 0.99998, falling to 1/e
  // over one second, and the linear fall is about 0.00083, or 40 per second.
  EXPECT_DOUBLE_EQ(plugin.GetMeterDecay(), std::exp(-1.0 / 48000.0));
  EXPECT_DOUBLE_EQ(plugin.GetMeterFallPerSample(), 40.0 / 48000.0);
  EXPECT_EQ(plugin.GetInterpolationCounter(), 0);
  EXPECT_EQ(plugin.GetUndeterminedTimePending(), 0);
  EXPECT_NE(plugin.GetSetupFlags() & YAudioPluginCore::SetupPending, 0);
  // The refresh event has the plug-in's own handler: posted once, however often set-up runs.
  EXPECT_EQ(plugin.GetRefreshEvent().GetPendingCount(), 1);
  plugin.YAudioPluginBase::Setup_Locked();
  EXPECT_EQ(plugin.GetRefreshEvent().GetPendingCount(), 1);
  // The core change event has no handler, so nothing of it is queued.
  EXPECT_EQ(plugin.GetChangeEvent().GetPendingCount(), 0);
  plugin.GetRefreshEvent().CancelPending();

  // Without a sample rate both figures must be 0. A plain division would make the fall infinite,
  // while the decay would reach 0 by itself as exp(-infinity).
  plugin.sampleRate = 0.0;
  plugin.YAudioPluginBase::Setup_Locked();
  EXPECT_EQ(plugin.GetMeterDecay(), 0.0);
  EXPECT_EQ(plugin.GetMeterFallPerSample(), 0.0);
  plugin.GetRefreshEvent().CancelPending();
}

TEST_F(HostParameterTable, TheContextTableIsMadeOnceAndSharedWithContainedModules) {
  TablePlugin container(CreationInfoFor(module));
  TablePlugin child(CreationInfoFor(module));
  // The child's first shared slot points to the container's record, so the child's request creates
  // the table there and leaves its own record empty. The slot must be filled before the call.
  child.GetSharedContexts()[0] = &container.GetContextRecord();
  child.CreateContextTable();
  // The cast gives null for a missing table as well as for one of another type, and the ASSERT
  // stops the test before the pointer is used.
  auto* table = dynamic_cast<YPluginContextTable*>(container.GetContextRecord().table.get());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(child.GetContextRecord().table, nullptr);
  for (const auto& list : table->buffers) EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(table->words[0], 0);
  EXPECT_EQ(table->words[1], 0);
  // A second request, now from the container, must keep the existing object: a replacement would
  // leave pointers to the old table dangling.
  container.CreateContextTable();
  EXPECT_EQ(container.GetContextRecord().table.get(), table);
}

}  // namespace
