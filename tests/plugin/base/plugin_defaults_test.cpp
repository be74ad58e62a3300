/*
 * Pins down the state of a plug-in at two stages: straight after construction, and after
 * initialization. A plug-in made on the stack has only run its constructor, while handing one to
 * an adapter with SetPlugin also initializes it, which adds the parameter lock and the feature
 * flags. The remaining tests cover the texts a plug-in gives out: parameter names and values, its
 * own name slots, and bus names that depend on the bus counts.
 */
#include <gtest/gtest.h>

#include "foundation/system/YGlobalOptions.h"
#include "support/PluginFixtures.h"

namespace {

class PluginDefaults : public ::testing::Test {
 protected:
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
};

TEST_F(PluginDefaults, AFreshPluginHasItsDocumentedState) {
  // No adapter is involved, so these are the constructor's values alone; the sample rate, for one,
  // is still 0.
  RecordingPlugin plugin(CreationInfoFor(module));
  EXPECT_EQ(plugin.GetInputBusCount(), 1);
  EXPECT_EQ(plugin.GetOutputBusCount(), 1);
  EXPECT_EQ(plugin.GetChannelStride(), 2);
  EXPECT_EQ(plugin.GetProcessChannelCount(), 1);
  EXPECT_EQ(plugin.GetBusChannelCount(), 2);
  EXPECT_EQ(plugin.GetProcessedChannelCount(), 2);
  EXPECT_EQ(plugin.sampleRate, 0.0);
  EXPECT_EQ(plugin.IsAsleep(), 1);
  EXPECT_EQ(plugin.GetFeatures().oversamplingFactor, 1);
  EXPECT_EQ(plugin.GetProcessingUnit(), 1024);
  EXPECT_EQ(plugin.GetSubBlockMaximum(), 1024);
  EXPECT_EQ(plugin.GetRampLimit(), 256);
  EXPECT_EQ(plugin.GetRecheckCountdown(), -1);
  EXPECT_EQ(plugin.GetOutputClipLevel(), -1.0);
  EXPECT_EQ(plugin.GetMidiQueue().GetCapacity(), 16);
  EXPECT_EQ(plugin.GetRowCount(), 0);
  EXPECT_EQ(plugin.GetUndoSuppression(), 1);
  EXPECT_EQ(plugin.GetHostSendDepth(), 0);
  EXPECT_EQ(plugin.GetKindFlags(), 16);
  // Only the low three bits are compared, so the other set-up flags may change without breaking
  // this test.
  EXPECT_EQ(plugin.GetSetupFlags() & 7, 2);
  EXPECT_EQ(plugin.GetContextRecord().maxLFOBlockSize, 32);
  EXPECT_EQ(plugin.GetContextRecord().maxLFOBlockSizeOffline, 2048);
  // Addresses are compared here, not contents: the context has to point into this very plug-in,
  // and the first shared context has to be the plug-in's own record.
  EXPECT_EQ(plugin.GetContextRecord().transport, &plugin.transportRecord);
  EXPECT_EQ(plugin.GetSharedContexts()[0], &plugin.GetContextRecord());
  EXPECT_EQ(plugin.GetModulationDefaults(), &sharedModulationDefaults);
  EXPECT_TRUE(plugin.GetInputBusName(0) == YString("In"));
  EXPECT_TRUE(plugin.GetOutputBusName(0) == YString("Out"));
  // Slot 4 stays empty and slot 6 takes the plug-in name, while the other five take the module
  // name.
  for (int text : {0, 1, 2, 3, 5}) EXPECT_TRUE(plugin.GetNameTexts()[text] == YString("Kelvory")) << text;
  EXPECT_TRUE(plugin.GetNameTexts()[4].IsEmpty());
  EXPECT_TRUE(plugin.GetNameTexts()[6] == YString("KelvoryVST3"));
  EXPECT_EQ(plugin.GetSmartBypass(), 1);
  EXPECT_EQ(plugin.GetEnableLatencyReporting(), 1);
  EXPECT_EQ(plugin.GetSleepOnSilence(), 1);
  EXPECT_EQ(plugin.GetAgc(), 0);
}

TEST_F(PluginDefaults, TheBuiltInParametersAreNamedAndHiddenFromHosts) {
  RecordingPlugin plugin(CreationInfoFor(module));
  EXPECT_TRUE(plugin.GetOversamplingNormal().Name == YString("Oversampling (normal)"));
  EXPECT_TRUE(plugin.GetOversamplingOffline().Name == YString("Oversampling (offline)"));
  EXPECT_TRUE(plugin.GetHqOversampling().Name == YString("HQ oversampling"));
  EXPECT_TRUE(plugin.GetBypass().Name == YString("Bypass"));
  EXPECT_TRUE(plugin.GetHqOversampling().Get());
  EXPECT_FALSE(plugin.GetBypass().Get());
  EXPECT_FALSE(plugin.GetOversamplingNormal().HasFlags(YParameterBase::Counted));
  EXPECT_FALSE(plugin.GetHqOversampling().HasFlags(YParameterBase::Counted));
  // Indices 0 to 7 count up by one, from 1x to 8x; from index 8 on the factor doubles, so index 8
  // is 16x and index 14 is 1024x.
  const char* texts[] = {"1x", "2x", "3x", "4x", "5x", "6x", "7x", "8x", "16x", "32x", "64x", "128x", "256x", "512x", "1024x"};
  for (std::int32_t i = 0; i < 15; ++i) {
    plugin.SetOversamplingNormalValue(i);
    EXPECT_EQ(Printable(plugin.GetOversamplingNormal().GetText()), texts[i]) << i;
    // Fifteen choices span fourteen intervals, so index i parses to i / 14: "16x" at index 8 gives
    // 8 / 14, about 0.571. The step count below is the number of choices, 15, not of intervals.
    EXPECT_NEAR(plugin.GetOversamplingNormal().ParseNormalized(YString::FromLatin1(texts[i])), i / 14.0, 1e-12) << i;
  }
  EXPECT_EQ(plugin.GetOversamplingNormal().GetStepCount(), 15);
}

TEST_F(PluginDefaults, InitializingMakesTheParameterLockAndNoArpeggiator) {
  MockInterface adapter;
  auto* plugin = new RecordingPlugin(CreationInfoFor(module));
  // This call runs the initialization. The test hands the plug-in over here and does not delete it
  // itself.
  adapter.SetPlugin(plugin, YString("VST3"));
  EXPECT_NE(plugin->GetParameterLock(), nullptr);
  EXPECT_EQ(plugin->GetArpeggiator(), nullptr);
  // The flags are tested bit by bit, since other bits of the same fields may be set as well.
  EXPECT_NE(plugin->GetFeatures().roleFlags & YAudioPlugin::FeatureSettings::ReceivesMIDI, 0);
  EXPECT_NE(plugin->GetFeatures().lifecycleFlags & YAudioPlugin::FeatureSettings::Initialized, 0);
  EXPECT_NE(plugin->GetFeatures().multiParameterFeatureFlags & YAudioPlugin::FeatureSettings::HasMultiParameters, 0);
  EXPECT_EQ(plugin->GetLfosEnabled(), 1);
  EXPECT_FALSE(plugin->GetBypass().HasFlags(YParameterBase::Counted));
  EXPECT_EQ(plugin->GetSurroundSettings().channelEnabled.GetCount(), plugin->GetFeatures().maximumChannelCount);
  EXPECT_TRUE(module.currentPluginName == YString("Kelvory"));
}

TEST_F(PluginDefaults, AModuleMakesNoFeatures) {
  RecordingPlugin plugin(CreationInfoFor(module));
  // The flag has to be set before InitializePlugin, which decides by it. The copy taken next
  // includes the flag, so equality afterwards means that initializing added no further role, such
  // as receiving MIDI.
  plugin.GetFeatures().roleFlags |= YAudioPlugin::FeatureSettings::IsModule;
  const std::uint8_t roleFlags = plugin.GetFeatures().roleFlags;
  plugin.InitializePlugin();
  EXPECT_EQ(plugin.GetParameterLock(), nullptr);
  EXPECT_EQ(plugin.GetLfosEnabled(), 0);
  EXPECT_EQ(plugin.GetFeatures().roleFlags, roleFlags);
  // Without an adapter the test pairs the direct InitializePlugin call with the shutdown itself.
  plugin.ShutdownPlugin();
}

TEST_F(PluginDefaults, SetPluginNameLeavesTextFiveAndTakesTheIdentifier) {
  RecordingPlugin plugin(CreationInfoFor(module));
  // Index 4 is the fifth text counted from one. It gets a value of its own so that an overwrite
  // would show.
  plugin.GetNameTexts()[4] = YString("five");
  // The empty second argument lands in slot 6, which held the identifier from the creation info
  // until now.
  plugin.SetPluginName(YString("Pellary"), YString());
  for (int text : {0, 1, 2, 3, 5}) EXPECT_TRUE(plugin.GetNameTexts()[text] == YString("Pellary")) << text;
  EXPECT_TRUE(plugin.GetNameTexts()[4] == YString("five"));
  EXPECT_TRUE(plugin.GetNameTexts()[6].IsEmpty());
  EXPECT_TRUE(plugin.GetName() == YString("Pellary"));
}

TEST_F(PluginDefaults, BusNames) {
  struct Row {
    std::int32_t inputs, outputs, bus;
    const char* input;
    const char* output;
  };
  // A single bus has no number. Two inputs are "In" and "Sidechain", and inputs are numbered from
  // three on, while outputs are numbered from two on. Numbers are the index plus one, so bus 2 of
  // three is "In 3". A count of zero differs by side: the input reads "In 1", the output plain
  // "Out".
  const Row rows[] = {{1, 1, 0, "In", "Out"}, {2, 2, 1, "Sidechain", "Out 2"}, {2, 2, 0, "In", "Out 1"},
                      {3, 0, 2, "In 3", "Out"}, {0, 3, 0, "In 1", "Out 1"}};
  RecordingPlugin plugin(CreationInfoFor(module));
  for (const Row& row : rows) {
    plugin.SetInputBusCount(row.inputs);
    plugin.SetOutputBusCount(row.outputs);
    EXPECT_EQ(Printable(plugin.GetInputBusName(row.bus)), row.input) << row.inputs << " " << row.bus;
    EXPECT_EQ(Printable(plugin.GetOutputBusName(row.bus)), row.output) << row.outputs << " " << row.bus;
  }
}

}  // namespace
