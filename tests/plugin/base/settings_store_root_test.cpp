/*
 * Saves and loads a plug-in's settings as a tree and checks what is held during the store, what is
 * restored after it and what reaches the host. StoreLock is the outer entry and StoreNested the
 * one used from inside a running store or for a contained plug-in. Bind gives the plug-in to the
 * mock host adapter, whose log, like the journal, records calls so that their number and order can
 * be compared. Hooks on the fake LFO look at the state midway through a load. The last test covers
 * the stored editor size instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "plugin/base/YParameterLock.h"
#include "plugin/links/YParameterLink.h"
#include "storage/store/PresetTreeMark.h"
#include "support/StatePlugins.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"
#include "support/TryOnAnotherThread.h"
#include "values/editing/YPluginEditorRoot.h"

namespace {

using Flags = YAudioPlugin::FeatureSettings;

// A plug-in whose own store can be told to throw something that is not a YException.
class ThrowingPlugin final : public StatePlugin {
 public:
  using StatePlugin::StatePlugin;
  void Store(const YStoreContext& context) override {
    // The base store runs first, so a load has already changed the values by the time the
    // exception leaves. The tests on failing loads count on that.
    StatePlugin::Store(context);
    if (throwInStore) throw std::runtime_error("store failed");
  }
  bool throwInStore = false;
};

class SettingsStoreRoot : public ::testing::Test {
 protected:
  // A link names its row; a preset load finds the row again by that name.
  static YParameterLink& AddLockLink(YAudioPlugin& plugin, std::int32_t row, bool enabled) {
    YParameterLock& lock = *plugin.GetParameterLock();
    auto link = std::make_unique<YParameterLink>(lock.Owner);
    // A row past the end of the table gets the name "None", and such a link resolves to no row.
    link->ParameterName = row < plugin.GetRowCount() ? YString::FromLatin1(plugin.GetRow(row)->name) : YString("None");
    // The target is looked up by name, so the name has to be set before this call.
    link->ResolveTarget();
    link->ParameterEnabled = enabled;
    // The lock takes over the link, so the reference is fetched back from it with the index that
    // AppendLink returned.
    return *lock.GetLink(lock.AppendLink(std::move(link)));
  }
  ThrowingPlugin& Bind(std::int32_t lfos = 1) {
    auto* plugin = new ThrowingPlugin(CreationInfoFor(module), &journal);
    // The LFO count is set before the adapter receives the plug-in, and the tests rely on finding
    // LFO 0 afterwards.
    plugin->GetFeatures().lfoCount = lfos;
    adapter.SetPlugin(plugin, YString("VST3"));
    return *plugin;
  }
  // The attempts run on another thread, which is turned away by a lock that the test's own thread
  // still holds.
  static bool LocksAreFree(YAudioPlugin& plugin) {
    return TryOnAnotherThread(plugin.GetParameterTableLock(), true) && TryOnAnotherThread(*plugin.GetSettingsLock(), true) &&
           TryOnAnotherThread(*plugin.GetProcessingLock(), true);
  }

  // The adapter is declared last and so destroyed first, while the journal and the module given to
  // its plug-in still exist.
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeFeatureFactory factory;
  RecordingPlugin::Journal journal;
  MockInterface adapter;
};

TEST_F(SettingsStoreRoot, SavingTakesNoLockAndChangesNothing) {
  ThrowingPlugin& plugin = Bind();
  plugin.driveValue = 3;
  plugin.GetReplacementLog() = YString("old line");
  // The test holds these two locks itself while the save runs, so a save that waited for another
  // thread to take them would not finish.
  LockHolder settings(*plugin.GetSettingsLock());
  LockHolder processing(*plugin.GetProcessingLock());
  YXMLItem tree("Settings");
  YAudioPlugin::StoreLock(plugin, Saving(tree));
  EXPECT_EQ(StoredAttribute(tree, YString("#Drive")), "1:3");
  EXPECT_EQ(plugin.driveValue, 3);
  // Both flags are still set, so the save neither ran the pending set-up nor asked for the
  // automatic oversampling to be done again.
  EXPECT_NE(plugin.GetFeatures().operationFlags & Flags::AutomaticOversamplingDone, 0);
  EXPECT_NE(plugin.GetSetupFlags() & YAudioPluginCore::SetupPending, 0);
  // The log is the one thing the save does touch: the line put there before it is gone.
  EXPECT_TRUE(plugin.GetReplacementLog().IsEmpty());
  EXPECT_EQ(plugin.GetHostSendDepth(), 0);
  EXPECT_EQ(adapter.latencyReportMark.load(), 0);
}

TEST_F(SettingsStoreRoot, ALoadSetsUpAgainAndTellsTheHost) {
  ThrowingPlugin& plugin = Bind();
  const std::int32_t row = plugin.FindParameterIndex(&plugin.drive);
  ASSERT_GE(row, 0);
  // One undo step is made first, so that the empty history after the load shows it was cleared.
  plugin.UndoStore(row, 0.0);
  ASSERT_EQ(plugin.GetUndoHistory().GetCount(), 1);
  // Marks and entries from binding the plug-in are removed, so that whatever is found later comes
  // from the load.
  adapter.latencyReportMark.store(0);
  adapter.log.clear();
  journal.calls.clear();
  YXMLItem tree("Settings");
  tree.SetAttribute(YString("#"), Int32Value(1));
  tree.SetAttribute(YString("#Drive"), Int32Value(5));
  Fake(plugin.GetLfos()[0]).onSettings = [&] {
    // Inside the load: every lock is held, nothing goes to the host, rebuilds wait.
    EXPECT_FALSE(TryOnAnotherThread(*plugin.GetSettingsLock(), true));
    EXPECT_FALSE(TryOnAnotherThread(plugin.GetParameterTableLock(), true));
    EXPECT_EQ(plugin.GetHostSendDepth(), 1);
    EXPECT_NE(plugin.GetParameterFlags() & YAudioPluginBase::RebuildsDeferred, 0);
    EXPECT_NE(plugin.GetFeatures().lifecycleFlags & Flags::StoreRunning, 0);
  };
  // This item leads the load to the fake LFO, where the hook above runs. The rate checked below
  // shows that the load really got there.
  tree.AddSubItem(YString("LFOs"))->AddSubItem(YString("LFO0"))->SetAttribute(YString("Rate"), Int32Value(1));
  YAudioPlugin::StoreLock(plugin, Loading(tree));
  EXPECT_EQ(plugin.driveValue, 5);
  EXPECT_EQ(Fake(plugin.GetLfos()[0]).rate, 1);
  EXPECT_EQ(adapter.latencyReportMark.load(), 2);
  // One set-up, after the load: the store inside the lock leaves it to the lock's end.
  EXPECT_EQ(journal.calls, (std::vector<std::string>{"Setup"}));
  EXPECT_TRUE(LocksAreFree(plugin));
  EXPECT_EQ(plugin.GetHostSendDepth(), 0);
  EXPECT_EQ(plugin.GetParameterFlags() & YAudioPluginBase::RebuildsDeferred, 0);
  EXPECT_EQ(plugin.GetFeatures().lifecycleFlags & Flags::StoreRunning, 0);
  EXPECT_EQ(plugin.GetStoreDepth(), 0);
  // Only the drive moved, and it is sent once, after the hold on sending has ended: 5 on a range
  // of 10 gives 0.500000. The row then remembers this as the value last sent.
  EXPECT_EQ(plugin.GetUndoHistory().GetCount(), 0);
  // Every host-visible value that moved went to the host.
  EXPECT_EQ(adapter.log, (std::vector<std::string>{"send " + std::to_string(row) + " 0.500000"}));
  EXPECT_EQ(plugin.GetRow(row)->GetSentValue(), plugin.drive.GetNormalized());
}

TEST_F(SettingsStoreRoot, ALoadBeforeInitializationTellsTheHostNothing) {
  auto plugin = std::make_unique<StatePlugin>(CreationInfoFor(module), &journal);
  MockInterface host;
  // The plug-in gets an interface but is never handed to an adapter as in Bind, so it counts as
  // not yet initialized and the load must leave the host alone.
  plugin->SetInterface(&host);
  YXMLItem tree("Settings");
  tree.SetAttribute(YString("#Drive"), Int32Value(5));
  YAudioPlugin::StoreLock(*plugin, YStoreContext{YStoreContext::kCurrentKeyForm, &tree});
  EXPECT_EQ(host.latencyReportMark.load(), 0);
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(journal.calls, (std::vector<std::string>{"Setup"}));  // the store's own only
  // The host is declared after the plug-in and is destroyed before it, so the pointer is taken
  // back while it is still valid.
  plugin->SetInterface(nullptr);
}

// Before a load the lock notes the current values of its linked rows, and after it writes them
// back. Here the drive stands at 9 and the preset brings 1.
TEST_F(SettingsStoreRoot, LockedParametersKeepTheirValuesThroughALoad) {
  ThrowingPlugin& plugin = Bind();
  const std::int32_t row = plugin.FindParameterIndex(&plugin.drive);
  ASSERT_GE(row, 0);
  plugin.driveValue = 9;
  YParameterLock& lock = *plugin.GetParameterLock();
  lock.enabled = 1;
  // The first link restores, limited to its Value's range (9 of 10 is held as 5); the second is
  // switched off; the third follows no row.
  AddLockLink(plugin, row, true).Value.Value.Max = 0.5;
  AddLockLink(plugin, row, false);
  AddLockLink(plugin, 4000, true);
  // A preset keeps the lock and its links.
  YXMLItem tree("Settings");
  tree.SetFlags(kPresetTreeMark);
  tree.SetAttribute(YString("#"), Int32Value(1));
  tree.SetAttribute(YString("#Drive"), Int32Value(1));
  YAudioPlugin::StoreLock(plugin, Loading(tree));
  EXPECT_EQ(lock.enabled, 1);
  ASSERT_EQ(lock.GetLinkCount(), 3);
  // The first link wrote back 0.5, which is 5. The preset's 1 would show if nothing had been
  // restored, and 9 if the link's upper limit had been ignored.
  EXPECT_EQ(plugin.driveValue, 5);
  EXPECT_EQ(lock.holdDepth, 0);
  // The link that is switched off still noted the 0.9 from before the load but did not write it
  // back. The one without a row had nothing to note and stays at 0.
  EXPECT_DOUBLE_EQ(lock.GetLink(1)->Value.Value.Get(), 0.9);
  EXPECT_EQ(lock.GetLink(2)->Value.Value.Get(), 0.0);
  // Switched off, the next load keeps nothing.
  lock.enabled = 0;
  YAudioPlugin::StoreLock(plugin, Loading(tree));
  EXPECT_EQ(plugin.driveValue, 1);
}

TEST_F(SettingsStoreRoot, ALoadThatSwitchesTheLockOffOrThrowsLeavesItReadyToProtectAgain) {
  ThrowingPlugin& plugin = Bind();
  const std::int32_t row = plugin.FindParameterIndex(&plugin.drive);
  ASSERT_GE(row, 0);
  YParameterLock& lock = *plugin.GetParameterLock();
  AddLockLink(plugin, row, true);
  YXMLItem tree("Settings");
  tree.SetFlags(kPresetTreeMark);
  tree.SetAttribute(YString("#"), Int32Value(1));
  tree.SetAttribute(YString("#Drive"), Int32Value(1));
  tree.AddSubItem(YString("LFOs"))->AddSubItem(YString("LFO0"));
  // From inside, a load of a state whose lock is switched off: the state replaces the links, and
  // the row they lock keeps the value held for it.
  YXMLItem inner("Settings");
  inner.SetAttribute(YString("#"), Int32Value(1));
  lock.StoreSettings(Saving(*inner.AddSubItem(YString("ParamLock"))));
  bool nested = false;
  Fake(plugin.GetLfos()[0]).onSettings = [&] {
    // The hook runs on the later loads too, and those must not load the inner state again.
    if (std::exchange(nested, true)) return;
    YAudioPlugin::StoreNested(plugin, Loading(inner));
  };
  plugin.driveValue = 7;
  // The lock is switched on only now, after the inner state was saved with it off. That state then
  // switches it off in the middle of the load.
  lock.enabled = 1;
  YAudioPlugin::StoreLock(plugin, Loading(tree));
  EXPECT_EQ(lock.enabled, 0);
  EXPECT_EQ(lock.holdDepth, 0);
  ASSERT_EQ(lock.GetLinkCount(), 1);
  // The outer tree set the drive to 1 before the inner state replaced the links, yet the 7 held at
  // the start comes back. What is restored therefore depends on the lock as it was when the load
  // began.
  EXPECT_EQ(plugin.driveValue, 7);
  // A load that throws restores too.
  lock.enabled = 1;
  plugin.throwInStore = true;
  YAudioPlugin::StoreLock(plugin, Loading(tree));
  EXPECT_EQ(plugin.driveValue, 7);
  EXPECT_EQ(lock.holdDepth, 0);
  // And the lock protects the next load as before.
  plugin.throwInStore = false;
  lock.enabled = 1;
  tree.SetAttribute(YString("#Drive"), Int32Value(2));
  YAudioPlugin::StoreLock(plugin, Loading(tree));
  EXPECT_EQ(plugin.driveValue, 7);
  EXPECT_EQ(lock.holdDepth, 0);
}

TEST_F(SettingsStoreRoot, AStateWithALockOfItsOwnKeepsTheRowsLockedBeforeIt) {
  ThrowingPlugin& plugin = Bind();
  const std::int32_t drive = plugin.FindParameterIndex(&plugin.drive);
  ASSERT_GE(drive, 0);
  // Any row other than the drive will do as the second one.
  const std::int32_t other = drive == 0 ? 1 : 0;
  YParameterBase& second = *plugin.GetHostRowParameter(other);
  YParameterLock& lock = *plugin.GetParameterLock();
  // The state locks "Drive" at a stale value and a second row anew.
  AddLockLink(plugin, drive, true).Value.Value.Assign(0.2);
  // One minus the current value differs from it unless it is exactly 0.5, so writing this kept
  // value back would be noticed.
  AddLockLink(plugin, other, true).Value.Value.Assign(1.0 - second.GetNormalized());
  lock.enabled = 1;
  // This tree has no preset mark, so the load takes the lock and its links from the tree instead
  // of keeping the present ones.
  YXMLItem tree("Settings");
  tree.SetAttribute(YString("#"), Int32Value(1));
  tree.SetAttribute(YString("#Drive"), Int32Value(1));
  lock.StoreSettings(Saving(*tree.AddSubItem(YString("ParamLock"))));
  // The state now holds two links, while the plug-in keeps just the one on the drive. Only that
  // row counts as locked before the load.
  lock.DeleteAllLinks();
  AddLockLink(plugin, drive, true);
  plugin.driveValue = 6;
  const double before = second.GetNormalized();
  YAudioPlugin::StoreLock(plugin, Loading(tree));
  ASSERT_EQ(lock.GetLinkCount(), 2);
  EXPECT_EQ(lock.enabled, 1);
  // Three values compete for the drive: 1 from the state, 2 from the link saved in it and 6 from
  // before the load. The last one wins, and the link takes it over as 0.6.
  EXPECT_EQ(plugin.driveValue, 6);
  EXPECT_DOUBLE_EQ(lock.GetLink(0)->Value.Value.Get(), 0.6);
  // The row locked only by the state is not written back with the state's kept value.
  EXPECT_EQ(second.GetNormalized(), before);
  EXPECT_EQ(lock.holdDepth, 0);
}

TEST_F(SettingsStoreRoot, AThrowingStoreFreesEverything) {
  ThrowingPlugin& plugin = Bind();
  plugin.throwInStore = true;
  // The whole flag byte is kept for comparison, so a flag left behind by the failed load would
  // show.
  const std::uint8_t lifecycleFlags = plugin.GetFeatures().lifecycleFlags;
  YXMLItem tree("Settings");
  tree.SetAttribute(YString("#"), Int32Value(1));
  tree.SetAttribute(YString("#Drive"), Int32Value(6));
  // The exception ends inside StoreLock. If it came out, the test would fail here before reaching
  // the checks.
  YAudioPlugin::StoreLock(plugin, Loading(tree));
  EXPECT_EQ(plugin.driveValue, 6);  // what the store read before the failure stays
  EXPECT_TRUE(LocksAreFree(plugin));
  EXPECT_EQ(plugin.GetHostSendDepth(), 0);
  EXPECT_EQ(plugin.GetStoreDepth(), 0);
  EXPECT_EQ(plugin.GetFeatures().lifecycleFlags, lifecycleFlags);
  EXPECT_EQ(plugin.GetParameterFlags() & YAudioPluginBase::RebuildsDeferred, 0);
  EXPECT_EQ(adapter.latencyReportMark.load(), 0);  // the after-load steps were skipped
}

// One name is added before the contained load and one after it. If that load reported or emptied
// the list at its own end, the first name would be shown too early or be lacking in the final
// message.
TEST_F(SettingsStoreRoot, NestedLoadsReportMissingResourcesOnce) {
  ThrowingPlugin& container = Bind();
  auto child = std::make_unique<StatePlugin>(CreationInfoFor(module));
  container.AttachChildPlugin(child.get(), false);
  YXMLItem tree("Settings");
  YXMLItem* childTree = tree.AddSubItem(YString("Child"));
  tree.AddSubItem(YString("LFOs"))->AddSubItem(YString("LFO0"));
  Fake(container.GetLfos()[0]).onSettings = [&] {
    container.GetMissingResources().Add(YString("a.wav"));
    YAudioPlugin::StoreNested(*child, Loading(*childTree));
    container.GetMissingResources().Add(YString("b.wav"));
    // The contained load shows nothing itself.
    EXPECT_EQ(dialogs.Get().size(), 0u);
    EXPECT_EQ(container.GetStoreDepth(), 1);
  };
  YAudioPlugin::StoreLock(container, Loading(tree));
  // The outermost load shows a single message with both names in the order they were added, then
  // empties the list so that the next load does not repeat them.
  ASSERT_EQ(dialogs.Get().size(), 1u);
  EXPECT_EQ(dialogs.Get()[0],
            "Errors: Could not find following resources. Please make sure the plugin and resources are properly "
            "installed and paths to samples and other resources are set correctly. The engine will now search for the "
            "missing files, just in case you moved them manually.\\u000A\\u000Aa.wav\\u000Ab.wav");
  EXPECT_EQ(container.GetMissingResources().GetCount(), 0);
  EXPECT_EQ(container.GetStoreDepth(), 0);
  // The child belongs to the test, not to the container, and is shut down before its pointer
  // deletes it.
  child->ShutdownPlugin();
}

// The marks sit on the root of the preset while the load is given only the item below it, so the
// store has to look upwards for them. "Mono" is read as 3, and a mode left at 0 means the setting
// was skipped.
TEST_F(SettingsStoreRoot, ANestedStoreOfAPresetReadsTheGlobalSettingsUnlessForTheRandomizer) {
  ThrowingPlugin& container = Bind();
  auto child = std::make_unique<StatePlugin>(CreationInfoFor(module));
  container.AttachChildPlugin(child.get(), false);
  struct Row {
    const char* name;
    std::uint8_t marks;
    std::int32_t channelMode;
  };
  const Row rows[] = {
      {"a preset", kPresetTreeMark, 3},
      {"pasted settings", kPresetTreeMark | kKeptOutObjectsMark, 3},
      {"a random setting", kPresetTreeMark | kRandomLoadNestedMark, 0},
  };
  for (const Row& row : rows) {
    // Without this the 3 from an earlier row would still be there and hide a setting that was not
    // read.
    child->SetChannelModeSetting(0);
    YXMLItem preset("Preset");
    preset.SetFlags(row.marks);
    YXMLItem* item = preset.AddSubItem(YString("Child"));
    item->SetAttribute(YString("ChannelMode"), TextValue(YString("Mono")));
    YAudioPlugin::StoreNested(*child, Loading(*item));
    EXPECT_EQ(child->GetChannelModeSetting(), row.channelMode) << row.name;
    // The load must leave the marks on the caller's tree as they were.
    EXPECT_EQ(preset.GetFlags(), row.marks) << row.name;
  }
  child->ShutdownPlugin();
}

// Answers with fixed measurements and records each requested size, so the fitting can be followed
// by its numbers alone.
class SizedEditorRoot final : public YPluginEditorRoot {
 public:
  void Invalidate() override {}
  void RefreshLayout() override {}
  void ComputeMinimalSizes() override {}
  double GetStyleScale() const override { return 1.5; }
  std::int32_t GetMinimumWidth() const override { return 700; }
  std::int32_t GetMinimumHeight() const override { return 100; }
  bool GetWorkAreaSize(std::int32_t& width, std::int32_t& height) const override {
    width = 1920;
    height = 500;
    return true;
  }
  void RequestSize(std::int32_t width, std::int32_t height) override { requested.push_back({width, height}); }
  std::vector<std::pair<std::int32_t, std::int32_t>> requested;
};

TEST_F(SettingsStoreRoot, TheEditorSizeIsScaledAndFittedIntoTheWorkArea) {
  ThrowingPlugin& plugin = Bind();
  auto* root = new SizedEditorRoot();
  // The plug-in owns the root from here on; the plain pointer is kept only to read the recorded
  // requests.
  plugin.SetEditorRoot(std::unique_ptr<YPluginEditorRoot>(root));
  YAudioPlugin::UpdateEditorSize(plugin, true);
  EXPECT_TRUE(root->requested.empty());  // no stored size
  plugin.SetEditorWidth(401);
  plugin.SetEditorHeight(400);
  YAudioPlugin::UpdateEditorSize(plugin, false);
  YAudioPlugin::UpdateEditorSize(plugin, true);
  // The width is 401 * 1.5 = 601.5, rounded to 602, and the height 400 * 1.5 = 600, cut to the
  // work area's 500. Only the call with true also applies the minimum width and raises 602 to 700.
  EXPECT_EQ(root->requested, (std::vector<std::pair<std::int32_t, std::int32_t>>{{602, 500}, {700, 500}}));
  plugin.SetEditorSizePending(true);
  plugin.ApplyPendingEditorSize();  // the editor is not open
  EXPECT_EQ(root->requested.size(), 2u);
  plugin.GetSharedContexts()[1]->editorOpen = true;
  plugin.ApplyPendingEditorSize();
  // The size stayed pending while the editor was closed, so the same call goes through once it is
  // open and then clears the mark.
  EXPECT_EQ(root->requested.size(), 3u);
  EXPECT_FALSE(plugin.GetEditorSizePending());
  plugin.DestroyPluginWindow();
}

}  // namespace
