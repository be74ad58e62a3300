/*
 * Drives Store of a test plug-in in both directions over small in-memory trees. A test either sets
 * values, saves them and checks the exact attributes and child items, or builds a tree by hand,
 * loads it and checks the values and the calls that the fake LFOs and controllers recorded. A tree
 * flagged with kPresetTreeMark is handled as a preset, which leaves some settings of the instance
 * alone. In the printed attributes the number after the colon is the stored value. Plug-ins are
 * initialized by MakePlugin or the test itself and are shut down before their pointers go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plugin/base/YParameterLock.h"
#include "plugin/links/YParameterLink.h"
#include "storage/store/PresetTreeMark.h"
#include "support/StatePlugins.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"

namespace {

class PluginStateStore : public ::testing::Test {
 protected:
  // Features are filled in before InitializePlugin, so the set-up already sees them. With the
  // default argument a test may index LFOs and controllers 0 and 1 and use the arpeggiator; a test
  // that needs none of these passes false.
  std::unique_ptr<StatePlugin> MakePlugin(bool withFeatures = true) {
    auto plugin = std::make_unique<StatePlugin>(CreationInfoFor(module));
    if (withFeatures) {
      plugin->GetFeatures().lfoCount = 2;
      plugin->GetFeatures().controllerCount = 2;
      plugin->GetFeatures().modulationFeatureFlags |= YAudioPlugin::FeatureSettings::HasArpeggiator;
    }
    plugin->InitializePlugin();
    return plugin;
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeFeatureFactory factory;
};

// The whole list is compared, so an extra, absent or reordered attribute fails the test. It has to
// be the same with and without LFOs, controllers and arpeggiator: a part that still holds its
// defaults adds nothing to the tree.
TEST_F(PluginStateStore, ADefaultPluginWritesTheMarkTheVersionItsControllerSwitchAndItsBlockSize) {
  for (bool withFeatures : {false, true}) {
    auto plugin = MakePlugin(withFeatures);
    YXMLItem tree("Settings");
    plugin->Store(Saving(tree));
    // The controllers of a fresh plug-in are switched off, and that differs from the stored default.
    EXPECT_EQ(StoredAttributes(tree), (std::vector<std::string>{"#=3:1", "Version=1:65536", "ControllersEnabled=3:0",
                                                                 "MaxLFOBlockSize=1:32"}));
    EXPECT_EQ(ChildNames(tree), std::vector<std::string>{});
    plugin->ShutdownPlugin();
  }
}

TEST_F(PluginStateStore, EveryPartRoundTripsInItsOwnItem) {
  auto plugin = MakePlugin();
  plugin->driveValue = 7;
  plugin->GetMultiParameter(1)->Name = "Tone";
  // Only LFO 1 is changed. The LFOs item therefore gets a single child, LFO1 with Rate 3 and Depth
  // 4, and LFO 0 is left out.
  Fake(plugin->GetLfos()[1]).rate = 3;
  Fake(plugin->GetLfos()[1]).depth = 4;
  plugin->SetLfosEnabled(0);
  Fake(plugin->GetMidiControllers()[1]).rate = 5;
  Fake(plugin->GetArpeggiator()).rate = 6;
  plugin->GetParameterLock()->enabled = 1;
  YXMLItem tree("Settings");
  plugin->Store(Saving(tree));
  EXPECT_EQ(StoredAttributes(tree), (std::vector<std::string>{"#=3:1", "#Drive=1:7", "Version=1:65536",
                                                               "ControllersEnabled=3:0", "MaxLFOBlockSize=1:32"}));
  EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"MultiParameters", "LFOs", "Controllers", "Arp", "ParamLock"}));
  YXMLItem* lfos = tree.FindSubItem(YString("LFOs"));
  EXPECT_EQ(StoredAttributes(*lfos), (std::vector<std::string>{"Enabled=3:0"}));
  EXPECT_EQ(ChildNames(*lfos), (std::vector<std::string>{"LFO1"}));
  EXPECT_EQ(StoredAttributes(*lfos->FindSubItem(YString("LFO1"))), (std::vector<std::string>{"Rate=1:3", "Depth=1:4"}));
  EXPECT_EQ(StoredAttributes(*tree.FindSubItem(YString("ParamLock"))), (std::vector<std::string>{"Enabled=3:1"}));

  auto loaded = MakePlugin();
  // Both start values are stale: the rate of 9 shows that an LFO without an item is reset, and
  // version 3 shows that the load replaces it with the stored 65536.
  Fake(loaded->GetLfos()[0]).rate = 9;
  loaded->GetContextRecord().settingsVersion = 3;
  loaded->Store(Loading(tree));
  EXPECT_EQ(loaded->driveValue, 7);
  EXPECT_EQ(Printable(loaded->GetMultiParameter(1)->Name), "Tone");
  EXPECT_EQ(Fake(loaded->GetLfos()[0]).rate, 0);  // not in the tree: reset
  EXPECT_EQ(Fake(loaded->GetLfos()[1]).rate, 3);
  EXPECT_EQ(Fake(loaded->GetLfos()[1]).depth, 4);
  EXPECT_EQ(loaded->GetLfosEnabled(), 0);
  EXPECT_EQ(Fake(loaded->GetMidiControllers()[1]).rate, 5);
  EXPECT_EQ(Fake(loaded->GetArpeggiator()).rate, 6);
  EXPECT_EQ(loaded->GetParameterLock()->enabled, 1);
  EXPECT_EQ(loaded->GetContextRecord().settingsVersion, 65536);
  YXMLItem again("Settings");
  loaded->Store(Saving(again));
  EXPECT_EQ(again.Compare(tree), 0);
  // Loading added no container that the tree lacked, and removed none it had.
  EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"MultiParameters", "LFOs", "Controllers", "Arp", "ParamLock"}));
  plugin->ShutdownPlugin();
  loaded->ShutdownPlugin();
}

// The tree holds an LFOs item and nothing else. Its child lfo0 reaches LFO 0 despite the lower
// case, while LFO5 has no counterpart among the two LFOs, so its rate of 8 is not used.
TEST_F(PluginStateStore, ALoadFollowsTheStepsInOrder) {
  auto plugin = MakePlugin();
  YXMLItem tree("Settings");
  YXMLItem* lfos = tree.AddSubItem(YString("LFOs"));
  lfos->AddSubItem(YString("lfo0"))->SetAttribute(YString("Rate"), Int32Value(2));
  lfos->AddSubItem(YString("LFO5"))->SetAttribute(YString("Rate"), Int32Value(8));
  plugin->Store(Loading(tree));
  // Loading passes over the LFOs three times: clear, then settings, then parameters. LFO 0 has an
  // item and is read in the last two passes; LFO 1 has none and gets a reset in place of each
  // read.
  EXPECT_EQ(Fake(plugin->GetLfos()[0]).calls, (std::vector<std::string>{"clear", "settings", "parameters"}));
  EXPECT_EQ(Fake(plugin->GetLfos()[0]).rate, 2);
  EXPECT_EQ(Fake(plugin->GetLfos()[1]).calls, (std::vector<std::string>{"clear", "reset", "reset"}));
  EXPECT_EQ(Fake(plugin->GetMidiControllers()[0]).calls, (std::vector<std::string>{"reset"}));
  EXPECT_EQ(Fake(plugin->GetNoteControllers()[0]).calls, (std::vector<std::string>{"reset"}));
  EXPECT_EQ(plugin->GetLfosEnabled(), 1);
  EXPECT_EQ(plugin->GetContextRecord().settingsVersion, 0);
  EXPECT_NE(plugin->GetParameterFlags() & YAudioPluginBase::ListsChanged, 0);
  plugin->ShutdownPlugin();
}

TEST_F(PluginStateStore, MultiParametersAreReadOrResetByName) {
  auto plugin = MakePlugin(false);
  // A non-empty start value tells a reset from a parameter the load skipped: index 1 has no
  // matching child and must end up empty, not "Old".
  for (std::int32_t i = 0; i < 4; ++i) plugin->GetMultiParameter(i)->Name = "Old";
  YXMLItem tree("Settings");
  YXMLItem* list = tree.AddSubItem(YString("MultiParameters"));
  // Case and accents are ignored; a name is found wherever it stands, the first of two alike wins;
  // another or a longer prefix, a padded number and a number beyond the list name nothing.
  const char* const children[][2] = {{"MultiParameter00", "Padded"}, {"multiparameter0", "First"},
                                     {"Other2", "Wrong"},            {"MultiParameters1", "Longer"},
                                     {"MultiParameter01", "Padded"}, {"MultiParameter3", "Third"},
                                     {"MultiParameter02", "Padded"}, {"MULTIPARAM\xC8TER2", "Accented"},
                                     {"MultiParameter3", "Later"},   {"MultiParameter7", "Extra"},
                                     {"MultiParameter", "Bare"}};
  // For index 3 the first MultiParameter3 gives "Third" and the one holding "Later" is ignored.
  // For index 2 the byte C8 is an E with a grave accent in Latin-1, which has to match the plain E
  // of the parameter's name.
  for (const auto& [name, text] : children) {
    list->AddSubItem(YString::FromLatin1(name))->SetAttribute(YString("Name"), TextValue(YString::FromLatin1(text)));
  }
  plugin->Store(Loading(tree));
  EXPECT_EQ(Printable(plugin->GetMultiParameter(0)->Name), "First");
  EXPECT_TRUE(plugin->GetMultiParameter(1)->Name.IsEmpty());
  EXPECT_EQ(Printable(plugin->GetMultiParameter(2)->Name), "Accented");
  EXPECT_EQ(Printable(plugin->GetMultiParameter(3)->Name), "Third");
  plugin->ShutdownPlugin();
}

// An exception in the settings pass over the LFOs ends that pass alone. Rate is read in the
// settings pass and Depth in the parameters pass, so LFO 1 keeps rate 0 although the tree says 3,
// while LFO 0, which threw, still gets depth 2.
TEST_F(PluginStateStore, AFailingPassEndsOnlyItself) {
  auto plugin = MakePlugin();
  Fake(plugin->GetLfos()[0]).throwInSettings = true;
  YXMLItem tree("Settings");
  YXMLItem* lfos = tree.AddSubItem(YString("LFOs"));
  lfos->AddSubItem(YString("LFO0"))->SetAttribute(YString("Depth"), Int32Value(2));
  lfos->AddSubItem(YString("LFO1"))->SetAttribute(YString("Rate"), Int32Value(3));
  tree.AddSubItem(YString("Arp"))->SetAttribute(YString("Rate"), Int32Value(4));
  tree.SetAttribute(YString("SampleAccurateEvents"), Int32Value(0));
  plugin->Store(Loading(tree));
  EXPECT_EQ(Fake(plugin->GetLfos()[1]).rate, 0);  // the rest of the failed pass is skipped
  EXPECT_EQ(Fake(plugin->GetLfos()[0]).depth, 2);  // the next pass runs
  EXPECT_EQ(Fake(plugin->GetLfos()[1]).calls.back(), "parameters");
  EXPECT_EQ(Fake(plugin->GetArpeggiator()).rate, 4);
  EXPECT_EQ(plugin->GetSampleAccurateEvents(), 0);
  plugin->ShutdownPlugin();
}

TEST_F(PluginStateStore, PresetsKeepTheInstanceSettings) {
  auto plugin = MakePlugin();
  plugin->SetChannelModeSetting(4);
  plugin->GetParameterLock()->enabled = 1;
  // This option guards the MIDI controllers alone: the preset load below makes no call on the
  // first of them but still resets the first note controller.
  plugin->SetDoNotLoadControllersFromPresets(1);
  YXMLItem preset("Preset");
  preset.SetFlags(kPresetTreeMark);
  plugin->Store(Saving(preset));
  // Saving a preset writes the lock, but not the global settings.
  EXPECT_EQ(StoredAttribute(preset, YString("ChannelMode")), "(absent)");
  EXPECT_NE(preset.FindSubItem(YString("ParamLock")), nullptr);

  YXMLItem other("Preset");
  other.SetFlags(kPresetTreeMark);
  other.SetAttribute(YString("ChannelMode"), TextValue(YString("Mono")));
  plugin->GetParameterLock()->enabled = 1;
  Fake(plugin->GetMidiControllers()[0]).calls.clear();
  Fake(plugin->GetNoteControllers()[0]).calls.clear();
  plugin->Store(Loading(other));
  EXPECT_EQ(plugin->GetChannelModeSetting(), 4);
  EXPECT_EQ(plugin->GetParameterLock()->enabled, 1);
  EXPECT_EQ(Fake(plugin->GetMidiControllers()[0]).calls, std::vector<std::string>{});
  EXPECT_EQ(Fake(plugin->GetNoteControllers()[0]).calls, (std::vector<std::string>{"reset"}));

  plugin->SetDoNotLoadControllersFromPresets(0);
  Fake(plugin->GetMidiControllers()[0]).calls.clear();
  plugin->Store(Loading(other));
  EXPECT_EQ(Fake(plugin->GetMidiControllers()[0]).calls, (std::vector<std::string>{"reset"}));
  plugin->ShutdownPlugin();
}

TEST_F(PluginStateStore, TheLockCarriesItsLinksInTheStateAndKeepsThemThroughAPreset) {
  auto plugin = MakePlugin(false);
  YParameterLock& lock = *plugin->GetParameterLock();
  const std::int32_t drive = plugin->FindParameterIndex(&plugin->drive);
  ASSERT_GE(drive, 0);
  // Another row than drive's serves as the second target: row 1 when drive is row 0, otherwise row
  // 0. The plug-in needs at least two rows for this.
  const std::int32_t other = drive == 0 ? 1 : 0;
  for (std::int32_t row : {drive, other}) {
    auto link = std::make_unique<YParameterLink>(plugin.get());
    // The name has to be set before ResolveTarget, which finds the row by it. AppendLink then
    // takes over the link, so later access goes through lock.GetLink.
    link->ParameterName = YString::FromLatin1(plugin->GetRow(row)->name);
    link->ResolveTarget();
    link->Value.Value.Assign(0.25);
    lock.AppendLink(std::move(link));
  }
  lock.GetLink(1)->ParameterEnabled = false;
  lock.enabled = 1;
  YXMLItem tree("Settings");
  plugin->Store(Saving(tree));
  YXMLItem* item = tree.FindSubItem(YString("ParamLock"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(StoredAttribute(*item, YString("Enabled")), "3:1");
  EXPECT_EQ(ChildNames(*item), (std::vector<std::string>{"Parameter", "Parameter"}));
  // The lock's links keep no backup of their targets.
  EXPECT_EQ(StoredAttribute(*item->GetFirstSubItem(), YString("ValueBackup")), "(absent)");

  // A fresh instance loads the same lock and saves the same tree.
  auto loaded = MakePlugin(false);
  loaded->Store(Loading(tree));
  // Despite its name this is a reference to the lock inside the loaded plug-in, so changes made
  // through it act on that plug-in and show in its later saves.
  YParameterLock& copy = *loaded->GetParameterLock();
  ASSERT_EQ(copy.GetLinkCount(), 2);
  EXPECT_EQ(copy.enabled, 1);
  EXPECT_EQ(copy.GetLink(0)->ParameterIndex, drive);
  EXPECT_EQ(copy.GetLink(1)->ParameterIndex, other);
  EXPECT_FALSE(copy.GetLink(1)->ParameterEnabled);
  EXPECT_DOUBLE_EQ(copy.GetLink(0)->Value.Value.Get(), 0.25);
  EXPECT_TRUE(loaded->IsFeatureParameter(loaded->GetRow(drive)->parameter));
  YXMLItem again("Settings");
  loaded->Store(Saving(again));
  EXPECT_EQ(SavedBytes(again, false), SavedBytes(tree, false));

  // A preset's lock is not read: the links stay and find their rows again by name.
  YXMLItem preset("Preset");
  preset.SetFlags(kPresetTreeMark);
  // The preset's ParamLock item is empty. Were it read, the two links and the enabled flag would
  // be lost. The index is set to -1 before the load, so finding drive's row there afterwards
  // proves a new search by name.
  preset.AddSubItem(YString("ParamLock"));
  copy.GetLink(0)->ParameterIndex = -1;
  loaded->Store(Loading(preset));
  ASSERT_EQ(copy.GetLinkCount(), 2);
  EXPECT_EQ(copy.GetLink(0)->ParameterIndex, drive);
  EXPECT_EQ(copy.enabled, 1);

  // A preset of the lock's own holds its links as the state does, without a backup even where a
  // link has one; loading the preset replaces the links.
  lock.GetLink(0)->ValueBackup = 0.75;
  YXMLItem own("Preset");
  ASSERT_TRUE(lock.StorePreset(own, true));
  EXPECT_EQ(ChildNames(own), (std::vector<std::string>{"Parameter", "Parameter"}));
  EXPECT_EQ(StoredAttribute(*own.GetFirstSubItem(), YString("ValueBackup")), "(absent)");
  copy.InitParameters();
  EXPECT_EQ(copy.enabled, 0);
  EXPECT_TRUE(copy.LoadPreset(own));
  ASSERT_EQ(copy.GetLinkCount(), 2);
  EXPECT_EQ(copy.GetLink(1)->ParameterIndex, other);

  // Reset, the lock leaves no item.
  copy.InitParameters();
  YXMLItem empty("Settings");
  loaded->Store(Saving(empty));
  EXPECT_EQ(empty.FindSubItem(YString("ParamLock")), nullptr);
  loaded->ShutdownPlugin();
  plugin->ShutdownPlugin();
}

// The "#" attribute picks the key form. Without it a legacy load takes the value from
// parameterDrive and gives 4, even though #Drive is present; once "#" is added, #Drive is taken
// and gives 9.
TEST_F(PluginStateStore, KeyFormsAndModules) {
  auto plugin = MakePlugin(false);
  YXMLItem legacy("Settings");
  legacy.SetAttribute(YString("parameterDrive"), Int32Value(4));
  legacy.SetAttribute(YString("#Drive"), Int32Value(9));
  plugin->Store(LoadingLegacy(legacy));
  EXPECT_EQ(plugin->driveValue, 4);
  legacy.SetAttribute(YString("#"), Int32Value(1));
  plugin->Store(LoadingLegacy(legacy));
  EXPECT_EQ(plugin->driveValue, 9);

  // This local hides the fixture's member of the same name, hence this->module for the creation
  // info. A plug-in flagged IsModule writes neither Version nor ControllersEnabled, only the mark,
  // its changed parameter and the block size.
  auto module = std::make_unique<StatePlugin>(CreationInfoFor(this->module));
  module->GetFeatures().roleFlags |= YAudioPlugin::FeatureSettings::IsModule;
  module->InitializePlugin();
  module->driveValue = 2;
  YXMLItem tree("Settings");
  module->Store(Saving(tree));
  EXPECT_EQ(StoredAttributes(tree), (std::vector<std::string>{"#=3:1", "#Drive=1:2", "MaxLFOBlockSize=1:32"}));
  EXPECT_EQ(tree.GetSubItemCount(), 0);
  plugin->ShutdownPlugin();
  module->ShutdownPlugin();
}

}  // namespace
