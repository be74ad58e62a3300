/*
 * Checks how a plug-in makes, stores and glides its multiparameters. MakePlugin sets the count to
 * 30 before InitializePlugin, and since no host interface is bound, each test shuts its plug-ins
 * down itself. The storage test carries state from one plug-in to another through an XML tree; the
 * glide test advances the blocks by hand.
 */
#include <gtest/gtest.h>

#include "storage/tree/YXMLItem.h"
#include "support/PluginFixtures.h"
#include "support/StringPrinting.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"

namespace {

class PluginMultiParameters : public ::testing::Test {
 protected:
  std::unique_ptr<RecordingPlugin> MakePlugin() {
    auto plugin = std::make_unique<RecordingPlugin>(CreationInfoFor(module));
    plugin->GetFeatures().multiParameterCount = 30;
    plugin->InitializePlugin();
    return plugin;
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
};

TEST_F(PluginMultiParameters, ThePluginOwnsItsMultiParametersByIndex) {
  auto plugin = MakePlugin();
  ASSERT_EQ(plugin->GetMultiParameterCount(), 30);
  // The flags mark size steps that were reached: 30 is past 16 but short of 32.
  EXPECT_NE(plugin->GetFeatures().compositionFlags & YAudioPlugin::FeatureSettings::SixteenMultiParameters, 0);
  EXPECT_EQ(plugin->GetFeatures().compositionFlags & YAudioPlugin::FeatureSettings::ThirtyTwoMultiParameters, 0);
  YMultiParameter* m = plugin->GetMultiParameter(29);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Index, 29);
  EXPECT_EQ(m->Owner, plugin.get());
  // Default names count from one, so index 29 reads "Param 30".
  EXPECT_EQ(Printable(m->Value.GetName(false)), "Param 30");
  EXPECT_EQ(plugin->GetMultiParameter(30), nullptr);
  EXPECT_EQ(plugin->GetMultiParameterDependants(-1), nullptr);
  m->SetValue(0.75);
  EXPECT_EQ(plugin->GetMultiParameterValue(29), 0.75);
  EXPECT_EQ(plugin->GetProcessingLock(), plugin->GetProcessingLock());
  plugin->ShutdownPlugin();
}

TEST_F(PluginMultiParameters, OnlyThoseInUseTravelInTheSettingsAndTheOthersReset) {
  auto plugin = MakePlugin();
  plugin->GetMultiParameter(3)->Name = "Drive";
  // Number 12 gets nothing but a mode, and that alone is enough for it to be stored.
  plugin->GetMultiParameter(12)->Mode = YMultiParameter::Meter;
  plugin->GetMultiParameter(3)->SetValue(0.25);
  YXMLItem settings("Settings");
  plugin->StoreMultiParameters(Saving(settings));
  YXMLItem* list = settings.FindSubItem(YString("MultiParameters"));
  ASSERT_NE(list, nullptr);
  std::vector<std::string> names;
  for (YXMLItem* child = list->GetFirstSubItem(); child != nullptr; child = child->GetNext())
    names.push_back(Printable(child->GetName()));
  // Names in the tree carry the zero-based index, unlike the default display names.
  EXPECT_EQ(names, (std::vector<std::string>{"MultiParameter3", "MultiParameter12"}));

  auto other = MakePlugin();
  // Named before loading, so that the reset of an entry absent from the tree can be seen.
  other->GetMultiParameter(5)->Name = "Kept";
  other->StoreMultiParameters(Loading(settings));
  EXPECT_EQ(Printable(other->GetMultiParameter(3)->Name), "Drive");
  EXPECT_EQ(other->GetMultiParameter(3)->GetBoundValue(), 0.25);
  EXPECT_EQ(other->GetMultiParameter(12)->Mode, YMultiParameter::Meter);
  // A multiparameter the tree does not hold goes back to its defaults.
  EXPECT_TRUE(other->GetMultiParameter(5)->Name.IsEmpty());
  plugin->ShutdownPlugin();
  other->ShutdownPlugin();
}

TEST_F(PluginMultiParameters, TheBlockStepGlidesAndTheSetUpResetsIt) {
  auto plugin = MakePlugin();
  plugin->SetHostSampleRate(48000.0);
  YMultiParameter& m = *plugin->GetMultiParameter(0);
  m.AppendLink(std::make_unique<YMultiParameterTarget>(plugin.get()));
  // The first row is a setting whose change sets the plug-in up again, resetting the glide: drive nothing.
  m.Links[0]->ParameterEnabled = false;
  *m.Speed.Value.Target = 0.5;
  EXPECT_FALSE(plugin->GetMultiParametersNeedBlocks());
  // The need for block steps is worked out in the set-up: the link and speed given above do not
  // show until it has run.
  plugin->Setup();
  EXPECT_TRUE(plugin->GetMultiParametersNeedBlocks());
  m.SetValue(1.0);
  plugin->ProcessMultiParameters(240);
  // 240 samples at 48000 Hz last 5 ms, in which the position moves by 0.01 from 0.5 towards the
  // new value 1.0.
  EXPECT_NEAR(m.Position, 0.5 + 0.01, 1e-12);
  // Another set-up ends the glide at once: the position jumps from 0.51 to 1.0.
  plugin->Setup();
  EXPECT_EQ(m.Position, 1.0);
  plugin->ShutdownPlugin();
}

}  // namespace
