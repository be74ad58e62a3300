/*
 * Checks how YModulationHost drives the sources, meters and traces added to it: when they run,
 * when they are set up, reset and updated, and how they are stored. Fake entries log the calls
 * they get and fake views count repaints, so the tests compare plain lists and numbers. Entries,
 * views, the view switch, the lock and the pitch tracker belong to the test; the host is handed
 * pointers or references to them. Logs are cleared between steps where a later check should see
 * just the new calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dsp/pitch/YPitchTracker.h"
#include "foundation/threads/YReadWriteLock.h"
#include "modulation/modulators/YModulationHost.h"
#include "storage/store/StoreSettings.h"
#include "support/PluginFixtures.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

// A control of the display side: counts repaints and records what a container received.
class FakeView final : public YModulationHostView {
 public:
  void Invalidate() override { ++invalidated; }
  // Records whether the control is this view itself or another one, which the test compares as
  // text.
  void AddToLastRow(YModulationHostView& control) override { row.push_back(&control == this ? "self" : "control"); }
  void AddEmptyToLastRow() override { row.push_back("empty"); }
  int invalidated = 0;
  std::vector<std::string> row;
};

// Every entry kind at once, recording the host's calls.
class FakeEntry final : public YModulationSourceEntry, public YModulationMeterEntry, public YModulationTraceEntry {
 public:
  // The meter base has a Name field of its own, filled here, while GetName serves the same text
  // through a virtual call. The pointer is kept as given, so pass a string literal.
  explicit FakeEntry(const char* name, bool panel = true) : name(name), panel(panel) {
    YModulationMeterEntry::Name = YString::FromLatin1(name);
  }
  void Setup(std::int32_t blockSize, double rate) override {
    // The rate is cut to a whole number to keep the log short: block size 1 at 48000.0 reads
    // "Setup 1 48000".
    calls.push_back("Setup " + std::to_string(blockSize) + " " + std::to_string(static_cast<int>(rate)));
  }
  void Reset() override { calls.push_back("Reset"); }
  void Store(const YStoreContext& context) override {
    calls.push_back(context.IsSaving() ? "Save" : "Load");
    // Level has the default 0.0, and a value at its default is not written, so an untouched entry
    // saves as an item without attributes.
    StoreDouble(context, YString("Level"), level, 0.0);
  }
  // A null result is the case of an entry without a panel, chosen by the constructor's second
  // argument.
  YModulationHostView* CreatePanelControl(YModulationHostView&) override { return panel ? &control : nullptr; }
  void PeriodicUpdate() override { calls.push_back("Update"); }
  YString GetName() const override { return YString::FromLatin1(name); }
  void ResetSettings() override { calls.push_back("ResetSettings"); }

  const char* name;
  bool panel;
  FakeView control;
  double level = 0.0;
  std::vector<std::string> calls;
};

// One line of the activity table: the first two rows of fields are the inputs, the last the
// expected results. The table fills them by position, so a new field changes the meaning of the
// values after it.
struct ActivityRow {
  bool inUse, hold, enabled, secondView, viewSwitch, owner, hidden, active, visible;
  bool meter, trace;
};

class ModulationHostTest : public ::testing::Test {
 protected:
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  // Declared last because it is built from module: members are constructed in this order and
  // destroyed in reverse, so the plug-in is gone before the module it refers to.
  RecordingPlugin plugin{CreationInfoFor(module)};
};

// Tries combinations of the host's switches and the entry's flags on one entry that is both meter
// and trace. Being out of use, held, disabled or without a view stops both kinds; an owner brings
// the view switch into play, 0 for meters and 1 for traces.
TEST_F(ModulationHostTest, MeterAndTraceActivity) {
  constexpr bool T = true;
  constexpr bool F = false;
  // in use, hold, enabled, second view, view switch, owner, hidden graphs, active, visible → meter, trace
  const ActivityRow rows[] = {
      {T, F, T, T, F, F, F, T, T, T, T},  // no owner: both
      {F, F, T, T, F, F, F, T, T, F, F},  // not in use
      {T, T, T, T, F, F, F, T, T, F, F},  // held
      {T, F, F, T, F, F, F, T, T, F, F},  // disabled
      {T, F, T, F, F, F, F, T, T, F, F},  // nothing shows it
      {T, F, T, T, T, T, F, T, T, F, T},  // time graph shown: traces run, meters never
      {T, F, T, T, F, T, F, T, T, T, F},  // meters shown: traces stop
      {T, F, T, T, F, T, T, T, T, T, T},  // unless hidden graphs are processed
      {T, F, T, T, T, T, F, F, T, F, F},  // an inactive trace
      {T, F, T, T, T, T, F, T, F, F, F},  // a hidden trace
      {T, F, T, T, T, T, T, F, F, F, T},  // hidden graphs: even hidden and inactive
      {T, F, T, T, F, F, F, F, F, F, F},  // inactive meter, inactive hidden trace
      {T, T, T, T, F, F, T, T, T, F, F},  // held stops hidden graphs too
  };
  int index = 0;
  for (const ActivityRow& row : rows) {
    // Labels a failure with the index of its row, counting from 0.
    SCOPED_TRACE(index++);
    YModulationHost host;
    FakeEntry entry("Level");
    host.AddMeter(entry);
    host.AddTrace(entry);
    std::uint8_t viewSwitch = row.viewSwitch ? 1 : 0;
    host.ViewSwitch = &viewSwitch;
    host.InUse = row.inUse;
    host.Hold = row.hold;
    host.Enabled = row.enabled ? 1 : 0;
    // The host itself provides the non-null pointer here; null is the row in which nothing shows
    // the entry.
    host.SecondView = row.secondView ? &host : nullptr;
    host.Owner = row.owner ? &plugin : nullptr;
    host.ProcessHiddenGraphs = row.hidden ? 1 : 0;
    // Both bases have an Active flag, so each has to be named. The table gives the two the same
    // value.
    entry.YModulationMeterEntry::Active = row.active;
    entry.YModulationTraceEntry::Active = row.active;
    entry.Visible = row.visible;
    EXPECT_EQ(YModulationHost::IsMeterActive(entry), row.meter);
    EXPECT_EQ(YModulationHost::IsTraceRunning(entry), row.trace);
  }
}

TEST_F(ModulationHostTest, EditorVisibilityComesFromTheOwnerAndPicksTheUpdates) {
  YModulationHost host;
  FakeView view;
  host.Views[1] = &view;
  FakeEntry entry("Level");
  host.AddMeter(entry);
  host.AddTrace(entry);
  host.InUse = true;
  host.Owner = &plugin;
  std::uint8_t viewSwitch = 0;
  host.ViewSwitch = &viewSwitch;
  host.Update();
  EXPECT_EQ(entry.calls, (std::vector<std::string>{"Setup 0 0"})) << "no rate yet";
  host.SetBlockSize(1, 48000.0);
  // Setting the block size set the entry up and repainted the view, so both records are cleared
  // before the updates are counted.
  entry.calls.clear();
  view.invalidated = 0;
  host.Update();
  EXPECT_FALSE(host.IsEditorVisible());
  EXPECT_EQ(view.invalidated, 0);
  plugin.SetEditorOpen(true);
  host.Update();
  EXPECT_TRUE(host.IsEditorVisible());
  viewSwitch = 1;
  host.Update();
  // One update for each pass with the editor open: the first with the switch at 0, the second at
  // 1. The entry is registered as meter and trace, yet is updated once per pass, and the pass with
  // the editor closed added nothing.
  EXPECT_EQ(entry.calls, (std::vector<std::string>{"Update", "Update"}));
  EXPECT_TRUE(YModulationHost::IsTraceRunning(entry));
  EXPECT_FALSE(YModulationHost::IsMeterActive(entry));
  EXPECT_EQ(view.invalidated, 2);
  plugin.SetEditorOpen(false);
}

TEST_F(ModulationHostTest, RatesBlocksAndEntrySetUp) {
  YModulationHost host;
  FakeView first;
  FakeView container;
  host.Views[0] = &first;
  host.PanelContainer = &container;
  FakeEntry source("Source");
  FakeEntry meter("Meter");
  FakeEntry bare("Bare", false);
  FakeEntry trace("Trace");
  host.AddSource(source);
  host.AddMeter(meter);
  host.AddMeter(bare);
  host.AddTrace(trace);
  // The pair comes from the one meter that has a panel: its control, then an empty cell. The
  // source adds nothing, although it could supply a panel too.
  EXPECT_EQ(container.row, (std::vector<std::string>{"control", "empty"})) << "a meter without a panel adds nothing";
  EXPECT_EQ(meter.YModulationMeterEntry::Host, &host);

  host.SetSampleRate(0.5);
  // The default 0.005 seconds per pixel would give 0.0025 samples at this rate; the result is held
  // at 1 or more.
  EXPECT_EQ(host.GetSamplesPerPixel(), 1);
  EXPECT_EQ(source.calls, std::vector<std::string>{}) << "no set-up below a rate of 1";
  host.SetBlockSize(1, 48000.0);
  // 48000 * 0.005 = 240.
  EXPECT_EQ(host.GetSamplesPerPixel(), 240);
  EXPECT_EQ(host.GetBlockSize(), 1);
  EXPECT_EQ(source.calls, std::vector<std::string>{"Setup 1 48000"});
  EXPECT_EQ(trace.calls, std::vector<std::string>{"Setup 1 48000"});
  host.SetSampleRate(44100.0);
  // 44100 * 0.005 = 220.5, a tie that goes to the even 220, where rounding half up would give 221.
  EXPECT_EQ(host.GetSamplesPerPixel(), 220) << "ties round to even";
  host.SetBlockSize(5000, 48000.0);
  EXPECT_EQ(host.GetBlockSize(), YModulationHost::kDefaultMaximumBlockSize);
  // Four calls changed the rate or block size so far, and the count matches one repaint for each,
  // including the call with a rate too low for a set-up.
  EXPECT_EQ(first.invalidated, 4);

  YReadWriteLock lock;
  host.Lock = &lock;
  source.calls.clear();
  meter.calls.clear();
  trace.calls.clear();
  host.ResetAll();
  EXPECT_EQ(source.calls, std::vector<std::string>{"Reset"});
  EXPECT_EQ(meter.calls, std::vector<std::string>{"Reset"});
  // Sources and meters are reset, traces are not.
  EXPECT_EQ(trace.calls, std::vector<std::string>{});
  EXPECT_EQ(first.invalidated, 5);
  // Read after ResetAll has returned: no exclusive hold on the lock may be left behind.
  EXPECT_EQ(lock.GetExclusiveCount(), 0);

  // A child host puts its meters' panels into its parent's container.
  YModulationHost child;
  // Has to be set before AddMeter, since the panel is placed while the meter is being added.
  child.Parent = &host;
  FakeEntry childMeter("Child");
  child.AddMeter(childMeter);
  EXPECT_EQ(container.row, (std::vector<std::string>{"control", "empty", "control", "empty"}));
}

TEST_F(ModulationHostTest, PitchTrackerWindowForTheRate) {
  YModulationHost host;
  YPitchTracker tracker;
  host.PitchTracker = &tracker;
  host.SetSampleRate(48000.0);
  EXPECT_EQ(tracker.GetBlockSize(), 0) << "only with the pitch option";
  // Setting the option does not configure the tracker by itself in this test; the next rate change
  // does.
  host.PitchOptions = 1;
  host.SetSampleRate(48000.0);
  EXPECT_EQ(tracker.GetBlockSize(), 4096);
  EXPECT_EQ(tracker.detector.sampleRate, 48000.0);
  EXPECT_EQ(tracker.detector.levelThreshold, 0.001);
  EXPECT_EQ(tracker.detector.averagingTime, 0.001);
  EXPECT_EQ(tracker.detector.stabilization, 0.75);
  EXPECT_EQ(tracker.detector.minFrequency, 20.0);
  EXPECT_DOUBLE_EQ(tracker.GetOverlapFraction(), 0.8);
  host.SetSampleRate(96000.0);
  // The window grows with the rate and so keeps its length in time: 4096 / 48000 and 8192 / 96000
  // are both about 85 ms.
  EXPECT_EQ(tracker.GetBlockSize(), 8192);
  host.SetSampleRate(0.0);
  EXPECT_EQ(tracker.GetBlockSize(), 8192) << "no window without a rate";
}

TEST_F(ModulationHostTest, StoreKeysGuidesAndEntryItems) {
  YModulationHost host;
  host.InUse = true;
  host.Owner = &plugin;
  std::uint8_t viewSwitch = 1;
  host.ViewSwitch = &viewSwitch;
  FakeEntry meter("Level 1");
  FakeEntry trace("Gain-Out");
  host.AddMeter(meter);
  host.AddTrace(trace);
  YXMLItem item(YString("Meters"));
  host.Store(Saving(item));
  // Item names drop the space and the hyphen and end in M for a meter or T for a trace. The view
  // switch is 1 here but is not written, because the option that stores it as Mode is not set.
  EXPECT_EQ(TreeText(item), "Meters(Level1M,GainOutT)") << "defaults write nothing, the options keep keys out";

  host.SecondsPerPixel = 0.01;
  host.DetectSecondsPerPixel = 1;
  host.TempoSyncValue = 3;
  host.Enabled = 0;
  host.TimeGraphStatic = 0;
  host.ProcessHiddenGraphs = 1;
  // The guides default to 1.0, so this is the one guide that gets written, as Guide2.
  host.Guides[2] = 0.5;
  host.HostOptions = YModulationHost::StoreDetectSecondsPerPixel | YModulationHost::StoreTempoSyncValue;
  host.SecondOptions = YModulationHost::StoreMode;
  host.TimeGraphStaticOptions = 1;
  meter.level = 0.25;
  YXMLItem full(YString("Meters"));
  host.Store(Saving(full));
  EXPECT_EQ(TreeText(full),
            "Meters{SecondsPerPixel=0.01;DetectSecondsPerPixel=1;TempoSyncValue=3;Mode=1;Enabled=0;"
            "TimeGraphStatic=0;ProcessHiddenGraphs=1;Guide2=0.5}(Level1M{Level=0.25},GainOutT)");

  YModulationHost loaded;
  loaded.InUse = true;
  loaded.Owner = &plugin;
  // Starts at 0, unlike the saved 1, so the check below proves that loading writes Mode through
  // the pointer.
  std::uint8_t loadedSwitch = 0;
  loaded.ViewSwitch = &loadedSwitch;
  // The loading host gets the same options as the saving one, so that both cover the same keys.
  loaded.HostOptions = host.HostOptions;
  loaded.SecondOptions = host.SecondOptions;
  loaded.TimeGraphStaticOptions = 1;
  FakeEntry loadedMeter("Level 1");
  FakeEntry loadedTrace("Gain-Out");
  loaded.AddMeter(loadedMeter);
  loaded.AddTrace(loadedTrace);
  loaded.Store(Loading(full));
  EXPECT_EQ(loaded.SecondsPerPixel, 0.01);
  EXPECT_EQ(loaded.DetectSecondsPerPixel, 1);
  EXPECT_EQ(loaded.TempoSyncValue, 3);
  EXPECT_EQ(loadedSwitch, 1);
  EXPECT_EQ(loaded.Enabled, 0);
  EXPECT_EQ(loaded.TimeGraphStatic, 0);
  EXPECT_EQ(loaded.ProcessHiddenGraphs, 1);
  EXPECT_EQ(loaded.Guides[2], 0.5);
  EXPECT_EQ(loadedMeter.level, 0.25);
  EXPECT_EQ(loadedTrace.calls, std::vector<std::string>{"Load"});

  // Missing children: the trace's settings go back to their defaults, the meter stays.
  loadedMeter.level = 0.75;
  loadedTrace.calls.clear();
  YXMLItem bare(YString("Meters"));
  bare.SetAttribute(YString("Guide3"), DoubleValue(2.0));
  YXMLItem* guide = bare.AddSubItem(YString("Guide2"));
  guide->SetAttribute(YString("value"), DoubleValue(0.125));
  loaded.Store(Loading(bare));
  EXPECT_EQ(loadedMeter.level, 0.75);
  EXPECT_EQ(loadedTrace.calls, std::vector<std::string>{"ResetSettings"});
  EXPECT_EQ(loaded.Guides[2], 0.125) << "a guide value given as a child";
  EXPECT_EQ(loaded.Guides[3], 2.0);
  EXPECT_EQ(loaded.Guides[0], 1.0);
  // Loading does not merge: keys absent from the item fall back to their defaults, so the 0.01 and
  // the disabled state loaded before are gone.
  EXPECT_EQ(loaded.SecondsPerPixel, 0.005);
  EXPECT_EQ(loaded.Enabled, 1);
}

// InUse is left off. Such a host keeps the loaded tree and writes it back, including the unknown
// attribute and the nested item, so settings survive a load and save by a host that does not use
// them.
TEST_F(ModulationHostTest, HostNotInUseSavesWhatItLoaded) {
  YXMLItem stored(YString("Meters"));
  stored.SetAttribute(YString("SecondsPerPixel"), DoubleValue(0.02));
  stored.SetAttribute(YString("Unknown"), TextValue(YString("kept")));
  YXMLItem* child = stored.AddSubItem(YString("Level1M"));
  child->SetAttribute(YString("Level"), DoubleValue(0.5));
  child->AddSubItem(YString("Deeper"))->SetAttribute(YString("x"), Int32Value(7));

  YModulationHost host;
  FakeEntry meter("Level 1");
  host.AddMeter(meter);
  host.Store(Loading(stored));
  EXPECT_EQ(host.SecondsPerPixel, 0.005) << "nothing is read";
  // There is no "Load" in the log: the meter is not handed its item, although one with its name
  // exists.
  EXPECT_EQ(meter.calls, std::vector<std::string>{"Setup 0 0"});
  YXMLItem saved(YString("Meters"));
  host.Store(Saving(saved));
  EXPECT_EQ(TreeText(saved), TreeText(stored));
  EXPECT_EQ(StoredAttributes(saved), StoredAttributes(stored)) << "with the same value types";

  YModulationHost fresh;
  YXMLItem empty(YString("Meters"));
  fresh.Store(Saving(empty));
  // With nothing loaded there is nothing to write back, and saving leaves the item empty.
  EXPECT_EQ(TreeText(empty), "Meters");
}

}  // namespace
