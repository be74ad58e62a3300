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
  plugin->features.permissionFlags &= static_cast<std::uint8_t>(~Flags::StoresParallelization);
  EXPECT_EQ(Saved(*plugin), (std::vector<std::string>{"MaxLFOBlockSize=1:32"}));
  plugin->contextRecord.maxLFOBlockSize = 256;
  EXPECT_TRUE(Saved(*plugin).empty());

  plugin->features.permissionFlags |= Flags::StoresParallelization;
  plugin->features.featureSetFlags |= Flags::StoresSinc | Flags::StoresPhaseSynchronization;
  plugin->features.lineageFlags &= static_cast<std::uint8_t>(~Flags::NoPhaseSynchronization);
  plugin->contextRecord.maxLFOBlockSize = 64;
  plugin->sampleAccurateEvents = 0;
  plugin->midiThru = 1;
  plugin->contextRecord.sincInterpolation = 1;
  const std::vector<std::string> saved = Saved(*plugin);
  EXPECT_EQ(saved, (std::vector<std::string>{"MaxLFOBlockSize=1:64", "Parallelization=3:1", "SampleAccurateEvents=3:0",
                                             "MIDIThru=3:1", "Sinc=3:1", "SynchronizePhase=3:0"}));
  YXMLItem item("Settings");
  plugin->StoreProcessingOptions(Saving(item));
  auto loaded = MakePlugin();
  loaded->features.permissionFlags = plugin->features.permissionFlags;
  loaded->features.featureSetFlags = plugin->features.featureSetFlags;
  loaded->features.lineageFlags = plugin->features.lineageFlags;
  loaded->contextRecord.synchronizePhase = 1;
  loaded->StoreProcessingOptions(Loading(item));
  EXPECT_EQ(Saved(*loaded), saved);
}

TEST_F(ProcessingOptionsStore, AbsentKeysLoadTheirStoreDefaults) {
  auto plugin = MakePlugin();
  plugin->features.permissionFlags |= Flags::StoresParallelization;
  plugin->features.featureSetFlags |= Flags::StoresPhaseSynchronization;
  plugin->features.lineageFlags &= static_cast<std::uint8_t>(~Flags::NoPhaseSynchronization);
  plugin->contextRecord.synchronizePhase = 1;
  plugin->sampleAccurateEvents = 0;
  YXMLItem empty("Settings");
  plugin->StoreProcessingOptions(Loading(empty));
  EXPECT_EQ(plugin->contextRecord.maxLFOBlockSize, 256);
  EXPECT_EQ(plugin->parallelization, 0);
  EXPECT_EQ(plugin->sampleAccurateEvents, 1);
  EXPECT_EQ(plugin->contextRecord.synchronizePhase, 1);  // kept without the key
  YXMLItem zero("Settings");
  zero.SetAttribute(YString("MaxLFOBlockSize"), Int32Value(0));
  zero.SetAttribute(YString("SynchronizePhase"), Int32Value(0));
  plugin->StoreProcessingOptions(Loading(zero));
  EXPECT_EQ(plugin->contextRecord.maxLFOBlockSize, 1);
  EXPECT_EQ(plugin->contextRecord.synchronizePhase, 0);
}

TEST_F(ProcessingOptionsStore, APresetLeavesTheBlockSizeAndParallelization) {
  auto plugin = MakePlugin();
  plugin->features.permissionFlags |= Flags::StoresParallelization;
  YXMLItem preset("Preset");
  preset.SetFlags(kPresetTreeMark);
  preset.SetAttribute(YString("MaxLFOBlockSize"), Int32Value(8));
  preset.SetAttribute(YString("Parallelization"), Int32Value(0));
  plugin->StoreProcessingOptions(Loading(preset));
  EXPECT_EQ(plugin->contextRecord.maxLFOBlockSize, 32);
  EXPECT_EQ(plugin->parallelization, 1);
  YXMLItem saved("Preset");
  saved.SetFlags(kPresetTreeMark);
  plugin->StoreProcessingOptions(Saving(saved));
  EXPECT_EQ(StoredAttribute(saved, YString("MaxLFOBlockSize")), "1:32");
}

TEST_F(ProcessingOptionsStore, MIDIThruNeedsMIDIOrNoInputAndNoContainer) {
  auto plugin = MakePlugin();
  plugin->midiThru = 1;
  plugin->features.roleFlags &= static_cast<std::uint8_t>(~Flags::ReceivesMIDI);
  plugin->inputBusCount = 1;
  auto saved = [&] {
    YXMLItem item("Settings");
    plugin->StoreProcessingOptions(Saving(item));
    return StoredAttribute(item, YString("MIDIThru"));
  };
  EXPECT_EQ(saved(), "(absent)");
  plugin->features.roleFlags |= Flags::ReceivesMIDI;
  EXPECT_EQ(saved(), "3:1");
  plugin->features.roleFlags &= static_cast<std::uint8_t>(~Flags::ReceivesMIDI);
  plugin->inputBusCount = 0;
  EXPECT_EQ(saved(), "3:1");
  plugin->kindFlags |= YAudioPluginCore::Child;
  EXPECT_EQ(saved(), "(absent)");
}

}  // namespace
