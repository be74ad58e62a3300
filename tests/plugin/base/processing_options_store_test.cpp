/*
 * Saves and loads the processing options through StoreProcessingOptions alone, without the rest of
 * the plug-in's state. Feature flags decide which options take part, so a test sets them before it
 * stores, and the plug-in that loads gets the same flags as the one that saved. Loading fills
 * absent keys with defaults, apart from the phase option, and a tree marked as a preset leaves the
 * block size and parallelization as they are.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "storage/store/PresetTreeMark.h"
#include "support/PluginFixtures.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"

namespace {

using Flags = YAudioPlugin::FeatureSettings;

class ProcessingOptionsStore : public ::testing::Test {
 protected:
  std::unique_ptr<RecordingPlugin> MakePlugin() {
    auto plugin = std::make_unique<RecordingPlugin>(CreationInfoFor(module));
    plugin->InitializePlugin();
    return plugin;
  }
  std::vector<std::string> Saved(YAudioPlugin& plugin) {
    YXMLItem item("Settings");
    plugin.StoreProcessingOptions(Saving(item));
    return StoredAttributes(item);
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
};

TEST_F(ProcessingOptionsStore, AFreshPluginWritesItsBlockSizeAndEveryOptionRoundTrips) {
  auto plugin = MakePlugin();
  plugin->GetFeatures().permissionFlags &= static_cast<std::uint8_t>(~Flags::StoresParallelization);
  EXPECT_EQ(Saved(*plugin), (std::vector<std::string>{"MaxLFOBlockSize=1:32"}));
  // 256 is also the value an absent MaxLFOBlockSize loads as, so it is left out of the tree,
  // whereas the fresh plug-in's 32 is written.
  plugin->GetContextRecord().maxLFOBlockSize = 256;
  EXPECT_TRUE(Saved(*plugin).empty());

  plugin->GetFeatures().permissionFlags |= Flags::StoresParallelization;
  plugin->GetFeatures().featureSetFlags |= Flags::StoresSinc | Flags::StoresPhaseSynchronization;
  plugin->GetFeatures().lineageFlags &= static_cast<std::uint8_t>(~Flags::NoPhaseSynchronization);
  plugin->GetContextRecord().maxLFOBlockSize = 64;
  plugin->SetSampleAccurateEvents(0);
  plugin->SetMidiThru(1);
  plugin->GetContextRecord().sincInterpolation = 1;
  const std::vector<std::string> saved = Saved(*plugin);
  EXPECT_EQ(saved, (std::vector<std::string>{"MaxLFOBlockSize=1:64", "Parallelization=3:1", "SampleAccurateEvents=3:0",
                                             "MIDIThru=3:1", "Sinc=3:1", "SynchronizePhase=3:0"}));
  YXMLItem item("Settings");
  plugin->StoreProcessingOptions(Saving(item));
  auto loaded = MakePlugin();
  loaded->GetFeatures().permissionFlags = plugin->GetFeatures().permissionFlags;
  loaded->GetFeatures().featureSetFlags = plugin->GetFeatures().featureSetFlags;
  loaded->GetFeatures().lineageFlags = plugin->GetFeatures().lineageFlags;
  // The stored phase value is 0. Starting from 1 shows that the load really reads the key, since
  // without the key the 1 would be kept.
  loaded->GetContextRecord().synchronizePhase = 1;
  loaded->StoreProcessingOptions(Loading(item));
  EXPECT_EQ(Saved(*loaded), saved);
}

TEST_F(ProcessingOptionsStore, AbsentKeysLoadTheirStoreDefaults) {
  auto plugin = MakePlugin();
  plugin->GetFeatures().permissionFlags |= Flags::StoresParallelization;
  plugin->GetFeatures().featureSetFlags |= Flags::StoresPhaseSynchronization;
  plugin->GetFeatures().lineageFlags &= static_cast<std::uint8_t>(~Flags::NoPhaseSynchronization);
  plugin->GetContextRecord().synchronizePhase = 1;
  // The start values differ from what the load must give: the block size goes from 32 to 256,
  // parallelization from 1 to 0 and sample accurate events from 0 to 1.
  plugin->SetSampleAccurateEvents(0);
  YXMLItem empty("Settings");
  plugin->StoreProcessingOptions(Loading(empty));
  EXPECT_EQ(plugin->GetContextRecord().maxLFOBlockSize, 256);
  EXPECT_EQ(plugin->GetParallelization(), 0);
  EXPECT_EQ(plugin->GetSampleAccurateEvents(), 1);
  EXPECT_EQ(plugin->GetContextRecord().synchronizePhase, 1);  // kept without the key
  YXMLItem zero("Settings");
  zero.SetAttribute(YString("MaxLFOBlockSize"), Int32Value(0));
  zero.SetAttribute(YString("SynchronizePhase"), Int32Value(0));
  plugin->StoreProcessingOptions(Loading(zero));
  // A stored block size of 0 is raised to 1. For the phase option a stored 0 counts as a value and
  // is taken, unlike the absent key above, which left the 1 in place.
  EXPECT_EQ(plugin->GetContextRecord().maxLFOBlockSize, 1);
  EXPECT_EQ(plugin->GetContextRecord().synchronizePhase, 0);
}

TEST_F(ProcessingOptionsStore, APresetLeavesTheBlockSizeAndParallelization) {
  auto plugin = MakePlugin();
  plugin->GetFeatures().permissionFlags |= Flags::StoresParallelization;
  YXMLItem preset("Preset");
  preset.SetFlags(kPresetTreeMark);
  preset.SetAttribute(YString("MaxLFOBlockSize"), Int32Value(8));
  preset.SetAttribute(YString("Parallelization"), Int32Value(0));
  // The tree offers 8 and 0, but a preset load keeps the instance's 32 and 1. For the block size
  // this holds for loading only: saving a preset still writes it.
  plugin->StoreProcessingOptions(Loading(preset));
  EXPECT_EQ(plugin->GetContextRecord().maxLFOBlockSize, 32);
  EXPECT_EQ(plugin->GetParallelization(), 1);
  YXMLItem saved("Preset");
  saved.SetFlags(kPresetTreeMark);
  plugin->StoreProcessingOptions(Saving(saved));
  EXPECT_EQ(StoredAttribute(saved, YString("MaxLFOBlockSize")), "1:32");
}

TEST_F(ProcessingOptionsStore, MIDIThruNeedsMIDIOrNoInputAndNoContainer) {
  auto plugin = MakePlugin();
  plugin->SetMidiThru(1);
  plugin->GetFeatures().roleFlags &= static_cast<std::uint8_t>(~Flags::ReceivesMIDI);
  plugin->SetInputBusCount(1);
  auto saved = [&] {
    YXMLItem item("Settings");
    plugin->StoreProcessingOptions(Saving(item));
    return StoredAttribute(item, YString("MIDIThru"));
  };
  EXPECT_EQ(saved(), "(absent)");
  plugin->GetFeatures().roleFlags |= Flags::ReceivesMIDI;
  EXPECT_EQ(saved(), "3:1");
  // One input bus without MIDI left the option out, and receiving MIDI brought it back. Here MIDI
  // is off again and having no input bus is enough by itself. The Child flag set afterwards
  // overrules that, and the option is left out once more.
  plugin->GetFeatures().roleFlags &= static_cast<std::uint8_t>(~Flags::ReceivesMIDI);
  plugin->SetInputBusCount(0);
  EXPECT_EQ(saved(), "3:1");
  plugin->SetKindFlags(static_cast<std::uint8_t>(plugin->GetKindFlags() | YAudioPluginCore::Child));
  EXPECT_EQ(saved(), "(absent)");
}

}  // namespace
