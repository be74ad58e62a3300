#include <gtest/gtest.h>

#include "plugin/base/YGlobalOptions.h"
#include "support/PluginFixtures.h"

namespace {

class PluginDefaults : public ::testing::Test {
 protected:
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
};

TEST_F(PluginDefaults, AFreshPluginHasItsDocumentedState) {
  RecordingPlugin plugin(CreationInfoFor(module));
  EXPECT_EQ(plugin.inputBusCount, 1);
  EXPECT_EQ(plugin.outputBusCount, 1);
  EXPECT_EQ(plugin.channelStride, 2);
  EXPECT_EQ(plugin.processChannelCount, 1);
  EXPECT_EQ(plugin.busChannelCount, 2);
  EXPECT_EQ(plugin.processedChannelCount, 2);
  EXPECT_EQ(plugin.sampleRate, 0.0);
  EXPECT_EQ(plugin.asleep, 1);
  EXPECT_EQ(plugin.features.oversamplingFactor, 1);
  EXPECT_EQ(plugin.processingUnit, 1024);
  EXPECT_EQ(plugin.subBlockMaximum, 1024);
  EXPECT_EQ(plugin.rampLimit, 256);
  EXPECT_EQ(plugin.recheckCountdown, -1);
  EXPECT_EQ(plugin.GetOutputClipLevel(), -1.0);
  EXPECT_EQ(plugin.midiQueue.GetCapacity(), 16);
  EXPECT_EQ(plugin.GetRowCount(), 0);
  EXPECT_EQ(plugin.GetUndoSuppression(), 1);
  EXPECT_EQ(plugin.hostSendDepth.load(), 0);
  EXPECT_EQ(plugin.kindFlags, 16);
  EXPECT_EQ(plugin.setupFlags & 7, 2);
  EXPECT_EQ(plugin.contextRecord.maxLFOBlockSize, 32);
  EXPECT_EQ(plugin.contextRecord.maxLFOBlockSizeOffline, 2048);
  EXPECT_EQ(plugin.contextRecord.transport, &plugin.transportRecord);
  EXPECT_EQ(plugin.sharedContext[0], &plugin.contextRecord);
  EXPECT_EQ(plugin.modulationDefaults, &sharedModulationDefaults);
  EXPECT_TRUE(plugin.GetInputBusName(0) == YString("In"));
  EXPECT_TRUE(plugin.GetOutputBusName(0) == YString("Out"));
  for (int text : {0, 1, 2, 3, 5}) EXPECT_TRUE(plugin.nameTexts[text] == YString("Kelvory")) << text;
  EXPECT_TRUE(plugin.nameTexts[4].IsEmpty());
  EXPECT_TRUE(plugin.nameTexts[6] == YString("KelvoryVST3"));
  EXPECT_EQ(plugin.smartBypass, 1);
  EXPECT_EQ(plugin.enableLatencyReporting, 1);
  EXPECT_EQ(plugin.sleepOnSilence, 1);
  EXPECT_EQ(plugin.agc, 0);
}

TEST_F(PluginDefaults, TheBuiltInParametersAreNamedAndHiddenFromHosts) {
  RecordingPlugin plugin(CreationInfoFor(module));
  EXPECT_TRUE(plugin.oversamplingNormal.Name == YString("Oversampling (normal)"));
  EXPECT_TRUE(plugin.oversamplingOffline.Name == YString("Oversampling (offline)"));
  EXPECT_TRUE(plugin.hqOversampling.Name == YString("HQ oversampling"));
  EXPECT_TRUE(plugin.bypass.Name == YString("Bypass"));
  EXPECT_TRUE(plugin.hqOversampling.Get());
  EXPECT_FALSE(plugin.bypass.Get());
  EXPECT_FALSE(plugin.oversamplingNormal.HasFlags(YParameterBase::Counted));
  EXPECT_FALSE(plugin.hqOversampling.HasFlags(YParameterBase::Counted));
  const char* texts[] = {"1x", "2x", "3x", "4x", "5x", "6x", "7x", "8x", "16x", "32x", "64x", "128x", "256x", "512x", "1024x"};
  for (std::int32_t i = 0; i < 15; ++i) {
    plugin.oversamplingNormalValue = i;
    EXPECT_EQ(Printable(plugin.oversamplingNormal.GetText()), texts[i]) << i;
    EXPECT_NEAR(plugin.oversamplingNormal.ParseNormalized(YString::FromLatin1(texts[i])), i / 14.0, 1e-12) << i;
  }
  EXPECT_EQ(plugin.oversamplingNormal.GetStepCount(), 15);
}

TEST_F(PluginDefaults, InitializingMakesTheParameterLockAndNoArpeggiator) {
  MockInterface adapter;
  auto* plugin = new RecordingPlugin(CreationInfoFor(module));
  adapter.SetPlugin(plugin, YString("VST3"));
  EXPECT_NE(plugin->parameterLock, nullptr);
  EXPECT_EQ(plugin->arpeggiator, nullptr);
  EXPECT_NE(plugin->features.roleFlags & YAudioPlugin::FeatureSettings::ReceivesMIDI, 0);
  EXPECT_NE(plugin->features.lifecycleFlags & YAudioPlugin::FeatureSettings::Initialized, 0);
  EXPECT_NE(plugin->features.multiParameterFeatureFlags & YAudioPlugin::FeatureSettings::HasMultiParameters, 0);
  EXPECT_EQ(plugin->lfosEnabled, 1);
  EXPECT_FALSE(plugin->bypass.HasFlags(YParameterBase::Counted));
  EXPECT_EQ(plugin->surroundSettings.channelEnabled.GetCount(), plugin->features.maximumChannelCount);
  EXPECT_TRUE(module.currentPluginName == YString("Kelvory"));
}

TEST_F(PluginDefaults, AModuleMakesNoFeatures) {
  RecordingPlugin plugin(CreationInfoFor(module));
  plugin.features.roleFlags |= YAudioPlugin::FeatureSettings::IsModule;
  const std::uint8_t roleFlags = plugin.features.roleFlags;
  plugin.InitializePlugin();
  EXPECT_EQ(plugin.parameterLock, nullptr);
  EXPECT_EQ(plugin.lfosEnabled, 0);
  EXPECT_EQ(plugin.features.roleFlags, roleFlags);
  plugin.ShutdownPlugin();
}

TEST_F(PluginDefaults, SetPluginNameLeavesTextFiveAndTakesTheIdentifier) {
  RecordingPlugin plugin(CreationInfoFor(module));
  plugin.nameTexts[4] = YString("five");
  plugin.SetPluginName(YString("Pellary"), YString());
  for (int text : {0, 1, 2, 3, 5}) EXPECT_TRUE(plugin.nameTexts[text] == YString("Pellary")) << text;
  EXPECT_TRUE(plugin.nameTexts[4] == YString("five"));
  EXPECT_TRUE(plugin.nameTexts[6].IsEmpty());
  EXPECT_TRUE(plugin.GetName() == YString("Pellary"));
}

TEST_F(PluginDefaults, BusNames) {
  struct Row {
    std::int32_t inputs, outputs, bus;
    const char* input;
    const char* output;
  };
  const Row rows[] = {{1, 1, 0, "In", "Out"}, {2, 2, 1, "Sidechain", "Out 2"}, {2, 2, 0, "In", "Out 1"},
                      {3, 0, 2, "In 3", "Out"}, {0, 3, 0, "In 1", "Out 1"}};
  RecordingPlugin plugin(CreationInfoFor(module));
  for (const Row& row : rows) {
    plugin.inputBusCount = row.inputs;
    plugin.outputBusCount = row.outputs;
    EXPECT_EQ(Printable(plugin.GetInputBusName(row.bus)), row.input) << row.inputs << " " << row.bus;
    EXPECT_EQ(Printable(plugin.GetOutputBusName(row.bus)), row.output) << row.outputs << " " << row.bus;
  }
}

}  // namespace
