/*
 * Checks what an AAX host is told about a product, and how an instance of it is then created. The
 * description tests install a plug-in factory, run GetEffectDescriptions against a
 * RecordingCollection and compare the recorded strings and properties with expected lists. The
 * factory, the module registry and the counts in CountingModuleFactory outlive a single test, so
 * the fixture resets the counts on entry, and on exit drops the factory and expects an empty
 * registry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AAXTestHost.h"
#include "host/aax/YAAXDispatch.h"
#include "host/module/CountingModuleFactory.h"
#include "host/module/YModule.h"
#include "host/module/YModuleRegistry.h"

namespace {

// Takes and sends MIDI as told, whatever its features would make of it.
class DescribedPlugin final : public VSTTestPlugin {
 public:
  // In midiIn(midiIn) the outer name is the member and the inner one the parameter, so both flags
  // are stored before InitializePlugin needs them.
  DescribedPlugin(const YPluginCreationInfo& info, bool midiIn, bool midiOut)
      : VSTTestPlugin(info), midiIn(midiIn), midiOut(midiOut) {}
  void InitializePlugin() override {
    VSTTestPlugin::InitializePlugin();
    // Follows the base's initialization, so that these flags are set last.
    SetMIDI(midiIn, midiOut);
  }

 private:
  bool midiIn;
  bool midiOut;
};

class AAXDescription : public ::testing::Test {
 protected:
  AAXDescription() { CountingModuleFactory::Reset(); }
  // The body runs before the members are destroyed, so the registry is counted while the
  // collection still exists. Clearing the factory keeps this test's lambda from serving a later
  // test.
  ~AAXDescription() override {
    makeTestPlugin = nullptr;
    EXPECT_EQ(YModuleRegistry::GetCount(), 0) << "describing leaves no module behind";
  }

  // The product as the next temporary plug-in shows it.
  void Product(std::int32_t minimum, std::int32_t maximum, std::int32_t inputBuses = 1, std::int32_t outputBuses = 1,
               bool midiIn = false, bool midiOut = false) {
    // Captures by value, because the lambda runs during a later Describe, when the arguments of
    // Product are gone. A second call of Product replaces the first factory.
    makeTestPlugin = [=](const YPluginCreationInfo& info) -> YAudioPlugin* {
      auto* plugin = new DescribedPlugin(info, midiIn, midiOut);
      plugin->GetFeatures().minimumChannelCount = minimum;
      plugin->GetFeatures().maximumChannelCount = maximum;
      plugin->SetInputBusCount(inputBuses);
      plugin->SetOutputBusCount(outputBuses);
      return plugin;
    };
  }
  RecordingCollection::Effect& Describe() {
    EXPECT_EQ(GetEffectDescriptions(&collection), AAX_SUCCESS);
    return *collection.effect;
  }
  // The output stem format of each described component.
  static std::vector<std::int32_t> Outputs(const RecordingCollection::Effect& effect) {
    // The formats keep the order of the components, so a comparison with this list checks the
    // order as well as the choice.
    std::vector<std::int32_t> formats;
    for (const auto* component : effect.components) {
      for (const auto& [property, value] : component->properties->values) {
        if (property == AAX_eProperty_OutputStemFormat) formats.push_back(value);
      }
    }
    return formats;
  }

  ManualTimers timers;
  DialogSink dialogs;
  RecordingCollection collection;
};

TEST_F(AAXDescription, TheChannelRangeChoosesTheComponents) {
  struct Row {
    std::int32_t minimum;
    std::int32_t maximum;
    std::vector<std::int32_t> outputs;
  };
  // The low half of each format is its channel count: 0x00060006 has 6 channels, 0x00130010 has
  // 16.
  const std::int32_t mono = 0x00000001, stereo = 0x00010002, lcr = 0x00020003, quad = 0x00040004, c50 = 0x00050005,
                     c51 = 0x00060006, c70 = 0x000B0007, c71 = 0x000C0008, foa = 0x000E0004, soa = 0x00120009,
                     toa = 0x00130010;
  // The range 1 to 2 gives mono to mono, mono to stereo and stereo to stereo, hence stereo twice.
  // A minimum of 2 still keeps both stereo outputs. The format foa has four channels, yet it is
  // absent from 3 to 4 and present in 9 to 16, so its own channel count does not decide whether it
  // appears.
  const Row rows[] = {
      {1, 2, {mono, stereo, stereo}},
      {2, 8, {stereo, stereo, lcr, quad, c50, c51, c70, c71}},
      {1, 16, {mono, stereo, stereo, lcr, quad, c50, c51, c70, c71, foa, soa, toa}},
      {9, 16, {foa, soa, toa}},
      {1, 1, {mono}},
      {3, 4, {lcr, quad}},
  };
  for (const Row& row : rows) {
    Product(row.minimum, row.maximum);
    EXPECT_EQ(Outputs(Describe()), row.outputs) << row.minimum << "-" << row.maximum;
  }
}

TEST_F(AAXDescription, TheEffectAndItsFirstComponent) {
  Product(1, 2);
  RecordingCollection::Effect& effect = Describe();
  EXPECT_EQ(collection.log, (std::vector<std::string>{"effect Kelvory", "manufacturer Tessvane", "package Kelvory",
                                                      "version 65536"}));
  EXPECT_EQ(effect.log, (std::vector<std::string>{"name Kelvory"}));
  EXPECT_EQ(effect.procedures[0], reinterpret_cast<void*>(&YAAXCreateEffectParameters));
  EXPECT_EQ(effect.procedures[1], reinterpret_cast<void*>(&YAAXCreateEffectGUI));
  ASSERT_EQ(effect.components.size(), 3u);
  const std::int32_t tsvn = static_cast<std::int32_t>(AAXFourCharacters('T', 's', 'v', 'n'));
  const std::int32_t kvly = static_cast<std::int32_t>(AAXFourCharacters('K', 'v', 'L', 'y'));
  // Spells a property as the recording does, so p(60, 1) gives "property 60 1".
  const auto p = [](std::int32_t property, std::int32_t value) {
    return "property " + std::to_string(property) + " " + std::to_string(value);
  };
  // Component 1 takes mono (property 51) and gives stereo (property 52). The number after "audio
  // in", "audio out" and "length", and the first after "port" and "private", is the field's slot
  // in the context handed to the process callback. Properties 13 and 14 each have the type index,
  // here 1, added to their base value.
  EXPECT_EQ(effect.components[1]->log,
            (std::vector<std::string>{"audio in 0", "audio out 2", "length 3", "port 4 4 1", "private 7 8 0",
                                      p(11, tsvn), p(12, kvly), p(60, 1), p(51, 0x00000001), p(52, 0x00010002),
                                      p(13, tsvn + 1), p(14, 1041312535 + 1), p(304, 1), p(308, 1), "process"}));
  EXPECT_EQ(effect.components[1]->process, &YAudioPluginAAXAdapter::YAAXProcessCallback);
}

TEST_F(AAXDescription, SideChainStemsAndMIDIFollowThePlugin) {
  // Of two input and three output buses, the second input becomes the side chain and the outputs
  // after the first become stems.
  Product(1, 4, 2, 3, true, true);
  RecordingCollection::Effect& effect = Describe();
  ASSERT_EQ(effect.components.size(), 5u);
  const std::vector<std::string>& log = effect.components[3]->log;
  const std::vector<std::string> fields(log.begin(), log.begin() + 10);
  // 65538 is 0x00010002, so the extra stems are stereo although the component's main format has
  // three channels. 65535 is 0xFFFF, a mask with all sixteen channel bits set.
  EXPECT_EQ(fields, (std::vector<std::string>{"audio in 0", "side chain 1", "audio out 2", "stem 0 65538 Output 2",
                                              "stem 0 65538 Output 3", "length 3", "port 4 4 1", "private 7 8 0",
                                              "midi 5 0 Kelvory 65535", "midi 6 1 Kelvory Out 65535"}));
  // Row 4 (three channels) carries the type index 5.
  const auto& properties = effect.components[3]->properties->values;
  const auto native = std::find_if(properties.begin(), properties.end(), [](const auto& v) { return v.first == 13; });
  ASSERT_NE(native, properties.end());
  EXPECT_EQ(native->second, static_cast<std::int32_t>(AAXFourCharacters('T', 's', 'v', 'n')) + 5);

  Product(1, 2);
  for (const auto* component : Describe().components) {
    for (const std::string& line : component->log) {
      // A search by rfind from position 0 can match only at the start, so npos means that the line
      // does not begin with this word.
      EXPECT_EQ(line.rfind("side chain", 0), std::string::npos);
      EXPECT_EQ(line.rfind("midi", 0), std::string::npos);
      EXPECT_EQ(line.rfind("stem", 0), std::string::npos);
    }
  }
}

TEST_F(AAXDescription, ANullCollectionOrDescriptorIsRefused) {
  EXPECT_EQ(GetEffectDescriptions(nullptr), AAX_ERROR_NULL_OBJECT);
  collection.refuse = true;
  EXPECT_EQ(GetEffectDescriptions(&collection), AAX_ERROR_NULL_OBJECT);
  // A plug-in that cannot be made is no description either.
  collection.refuse = false;
  // The exception has to be turned into a result inside GetEffectDescriptions. With refuse off
  // again, the plug-in is the one cause left for the error.
  makeTestPlugin = [](const YPluginCreationInfo&) -> YAudioPlugin* { throw YException(YString("No plug-in today.")); };
  EXPECT_EQ(GetEffectDescriptions(&collection), AAX_ERROR_NULL_OBJECT);
}

TEST_F(AAXDescription, CreatingAnInstanceBindsItsPluginOrAnswersNull) {
  YAudioPluginAAXAdapter* adapter = YAAXCreateInstance("Kelvory", "");
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(YModuleRegistry::FindModule(YString("Kelvory"))->GetReferenceCount(), 1);
  YAAXPluginInformation information;
  YAAXGetPluginInformation("Kelvory", "", &information);
  EXPECT_EQ(information.outputBuses, 1);
  // Asking for information needs the module too, but the count is back at 1 afterwards, so just
  // the adapter's reference remains.
  EXPECT_EQ(YModuleRegistry::FindModule(YString("Kelvory"))->GetReferenceCount(), 1);
  delete adapter;
  EXPECT_EQ(CountingModuleFactory::destructions.load(), 1);
  makeTestPlugin = [](const YPluginCreationInfo&) -> YAudioPlugin* { throw YException(YString("No plug-in today.")); };
  EXPECT_EQ(YAAXCreateInstance("Kelvory", ""), nullptr);
  CountingModuleFactory::failing = true;
  // Uses a name that has no module yet, so the failing factory is really asked for one.
  EXPECT_EQ(YAAXCreateInstance("Other", ""), nullptr);
  CountingModuleFactory::failing = false;
  // The module made for the refused plug-in stays registered without a reference until one
  // reference and its release remove it.
  if (YModule* left = YModuleRegistry::FindModule(YString("Kelvory"))) {
    // A count of zero alone does not remove the module; releasing a reference does. Without this
    // pair the fixture's destructor would find one module left.
    left->AddRef();
    YModuleDecRef(left);
  }
}

}  // namespace
