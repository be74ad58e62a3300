/*
 * Makes the product through CreatePluginInstance and checks its starting state, the separation of
 * two instances, the counts of a nested instance and what happens when construction throws.
 * Message boxes go through one replaceable presenter: RecordingPresenter puts in a function that
 * appends to the list in Shown and restores the former one when it goes out of scope. A test that
 * reads Shown therefore has to create the recorder before the plug-in.
 */
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/system/MessageBox.h"
#include "foundation/system/YException.h"
#include "product/CreatePluginInstance.h"
#include "product/CustomPlugin.h"
#include "product/ProductDefinition.h"
#include "support/StringPrinting.h"

namespace custom_plugin_test {

namespace {

// One list serves all recorders. The presenter function captures nothing and reaches the texts
// through this call.
std::vector<YString>& Shown() {
  static std::vector<YString> texts;
  return texts;
}

// Records the message boxes while it lives.
class RecordingPresenter {
 public:
  RecordingPresenter() {
    // Emptying the list here lets each recorder count from zero, which the loop over bad
    // definitions relies on when it expects exactly one box per pass.
    Shown().clear();
    previous = SetMessageBoxPresenter([](const YString& text) { Shown().push_back(text); });
  }
  ~RecordingPresenter() { SetMessageBoxPresenter(previous); }

 private:
  YMessageBoxPresenter previous;
};

const YPluginCreationInfo kInfo{nullptr, YString("Kelvory"), YString("Kelvory")};

// Ownership moves only after the cast has succeeded. On a wrong type the first pointer still owns
// the instance and deletes it, the failure is recorded and the caller gets null, so callers assert
// on the result. EXPECT_NE is used because the ASSERT macros need a function that returns void.
std::unique_ptr<CustomPlugin> MakeProduct() {
  std::unique_ptr<YAudioPlugin> plugin(CreatePluginInstance(kInfo));
  auto* product = dynamic_cast<CustomPlugin*>(plugin.get());
  EXPECT_NE(product, nullptr);
  if (product == nullptr) return nullptr;
  plugin.release();
  return std::unique_ptr<CustomPlugin>(product);
}

TEST(CustomPlugin, AFreshInstanceIsKelvoryWithTheConstructionCountsAndItsStateBlock) {
  const RecordingPresenter presenter;
  const auto plugin = MakeProduct();
  ASSERT_NE(plugin, nullptr);
  for (const auto text : {YAudioPlugin::Display, YAudioPlugin::Folder, YAudioPlugin::Family,
                          YAudioPlugin::SpareCopy, YAudioPlugin::ProductDisplay}) {
    EXPECT_EQ(Printable(plugin->GetNameTexts()[text]), "Kelvory") << text;
  }
  EXPECT_TRUE(plugin->GetNameTexts()[YAudioPlugin::Identifier].IsEmpty());
  // Until the parameter list is built the framework's counts stand.
  EXPECT_EQ(plugin->GetFeatures().multiParameterCount, 100);
  EXPECT_EQ(plugin->GetFeatures().lfoCount, 16);
  EXPECT_EQ(plugin->GetFeatures().controllerCount, 128);
  EXPECT_EQ(plugin->GetInputBusCount(), 2);
  EXPECT_EQ(Printable(plugin->sideChainInputName), "Sidechain");
  EXPECT_NE(plugin->processorFlags & YAudioPluginWithFX::ShowsMeters, 0);
  EXPECT_EQ(plugin->ceilingParameter, nullptr);

  ASSERT_NE(plugin->state, nullptr);
  const YPluginState& state = *plugin->state;
  EXPECT_EQ(state.currentSlot, YPluginState::SlotA);
  EXPECT_TRUE(state.slotASwitch.Get());
  EXPECT_FALSE(state.slotBSwitch.Get());
  for (std::int32_t slot = YPluginState::SlotA; slot <= YPluginState::SlotB; ++slot) {
    ASSERT_EQ(state.presetNames[slot].GetCount(), 1);
    EXPECT_EQ(Printable(state.presetNames[slot][0]), "INIT");
  }
  EXPECT_EQ(Printable(state.definition.GetName()), "plugin");
  EXPECT_EQ(state.definition.GetSubItemCount(), 84);
  // These are the same values ReadAutomationTargets gives for a definition that has neither key.
  EXPECT_EQ(plugin->automationTargets.modularExMods, 1);
  EXPECT_EQ(plugin->automationTargets.modularExMPs, 0);
  EXPECT_TRUE(Shown().empty());
}

TEST(CustomPlugin, TwoInstancesOwnSeparateDefinitionTrees) {
  const auto first = MakeProduct();
  const auto second = MakeProduct();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->state->definition.SetName(YString("changed"));
  EXPECT_EQ(Printable(second->state->definition.GetName()), "plugin");
  // Differing first nodes show that the controls are separate objects too, not just the root whose
  // name was changed.
  EXPECT_NE(first->state->definition.GetFirstSubItem(), second->state->definition.GetFirstSubItem());
}

struct NestedCountsCase {
  bool nested;
  std::int32_t modulators;
  std::int32_t multiParameters;
  std::int32_t wantModulators;
  std::int32_t wantMultiParameters;
};

// Without the nested flag the targets are ignored and 16 and 100 stand. With it each count is held
// between 0 and kLargestNestedCount: 3 and 5 pass unchanged, -1 becomes 0, and largest + 1 becomes
// largest. The smallest integer is written as -2147483647 - 1 because 2147483648 does not fit the
// type before the sign is applied.
TEST(CustomPlugin, ANestedInstanceTakesItsCountsFromTheAutomationTargetsBounded) {
  const std::int32_t largest = YAudioPluginModularEffect::kLargestNestedCount;
  const NestedCountsCase cases[] = {
      {false, 3, 5, 16, 100},
      {true, 1, 0, 1, 0},
      {true, 3, 5, 3, 5},
      {true, -1, -2147483647 - 1, 0, 0},
      {true, 2147483647, largest + 1, largest, largest},
  };
  for (const NestedCountsCase& c : cases) {
    const auto plugin = MakeProduct();
    ASSERT_NE(plugin, nullptr);
    // This role flag is what makes the instance count as nested. It has to be set before
    // ParameterListChanged runs, since the counts are taken there.
    if (c.nested) plugin->GetFeatures().roleFlags |= YAudioPlugin::FeatureSettings::NoOversamplingGroups;
    plugin->automationTargets.modularExMods = c.modulators;
    plugin->automationTargets.modularExMPs = c.multiParameters;
    // The effect's own step; the product's replaces the counts from its definition afterwards.
    plugin->YAudioPluginModularEffect::ParameterListChanged();
    EXPECT_EQ(plugin->GetFeatures().lfoCount, c.wantModulators) << c.nested << " " << c.modulators;
    EXPECT_EQ(plugin->GetFeatures().multiParameterCount, c.wantMultiParameters) << c.nested << " " << c.multiParameters;
  }
}

// The creation function receives only the creation info, so the bytes reach it through this
// variable, which has to be set before each call.
YDefinitionBytes badDefinition;

YAudioPlugin* MakeFromBadDefinition(const YPluginCreationInfo& info) { return new CustomPlugin(info, badDefinition); }

TEST(CustomPlugin, ADefinitionTheLoaderRefusesIsShownAndReachesTheCaller) {
  // The garbage begins with the same two bytes as the real definition, so a check of the header
  // alone would not refuse it. The second input is the first half of the real bytes and the third
  // has none at all.
  const std::vector<std::uint8_t> garbage = {0x78, 0xDA, 0x01, 0x02, 0x03, 0x04, 0x05};
  const std::vector<std::uint8_t> cutOff(kProductDefinition, kProductDefinition + kProductDefinitionSize / 2);
  const std::vector<std::uint8_t> empty;
  for (const auto* bytes : {&garbage, &cutOff, &empty}) {
    const RecordingPresenter presenter;
    badDefinition = YDefinitionBytes{bytes->data(), bytes->size()};
    YString message;
    try {
      // Should the creation succeed against expectation, the instance is deleted before the
      // failure is recorded, so nothing leaks.
      delete CreatePluginInstance(kInfo, MakeFromBadDefinition);
      ADD_FAILURE() << "the plug-in was made from " << bytes->size() << " bad bytes";
    } catch (const YException& error) {
      message = error.GetMessage();
    }
    EXPECT_FALSE(message.IsEmpty());
    ASSERT_EQ(Shown().size(), 1u);
    // The expected text is built from the caught exception's own message, which ties the box and
    // the exception to the same error without fixing its wording.
    YString expected("Could not create plugin Kelvory.\n\nError: ");
    expected.Append(message);
    EXPECT_EQ(Shown()[0], expected);
  }
}

// Throws a type other than YException, so it takes the path on which no box is shown.
YAudioPlugin* MakeNothing(const YPluginCreationInfo&) { throw std::runtime_error("no memory"); }

TEST(CustomPlugin, AnotherExceptionPassesUnchangedAndShowsNothing) {
  const RecordingPresenter presenter;
  EXPECT_THROW(CreatePluginInstance(kInfo, MakeNothing), std::runtime_error);
  EXPECT_TRUE(Shown().empty());
}

}  // namespace

}  // namespace custom_plugin_test
