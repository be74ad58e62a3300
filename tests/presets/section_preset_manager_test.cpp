/*
 * Saves a section switch into an XML tree and loads that tree into a second switch, to check that
 * the current preset survives the round trip. Each switch owns its manager, and the test reads it
 * through a plain reference.
 */
#include <gtest/gtest.h>

#include <memory>

#include "plugin/parameters/YSectionSwitchParameter.h"
#include "presets/manager/YSectionPresetManager.h"
#include "support/StoredAttributes.h"

namespace section_preset_manager_test {

// The section's current preset travels in the switch's sub-item; none leaves no sub-item.
TEST(SectionPresetManager, TheSwitchKeepsTheSectionsCurrentPreset) {
  YSectionSwitchParameter section;
  section.SetupBoolParameter(nullptr, YString("Filter"), YString("flt"), YString(), false, 0, true);
  auto presets = std::make_unique<YSectionPresetManager>();
  // Taken before the move below, which leaves presets null; the manager itself stays at the same
  // address.
  YSectionPresetManager& manager = *presets;
  section.Presets = std::move(presets);

  YXMLItem empty;
  section.Store(Saving(empty), false);
  EXPECT_EQ(empty.GetSubItemCount(), 0);

  manager.Manager.GetCurrentPreset().presetID = YString("Pads~Warm");
  YXMLItem tree;
  section.Store(Saving(tree), false);
  YXMLItem* child = tree.FindSubItem(YString("#fltPresetManager"));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(StoredAttributes(*child), std::vector<std::string>{"CurrentPresetID=6:Pads~Warm"});

  YSectionSwitchParameter loaded;
  loaded.SetupBoolParameter(nullptr, YString("Filter"), YString("flt"), YString(), false, 0, true);
  auto loadedPresets = std::make_unique<YSectionPresetManager>();
  YSectionPresetManager& loadedManager = *loadedPresets;
  loaded.Presets = std::move(loadedPresets);
  loaded.Store(Loading(tree), false);
  // The tree holds only the identifier, so the name comes from its part after the tilde:
  // "Pads~Warm" gives "Warm".
  EXPECT_EQ(Printable(loadedManager.Manager.GetCurrentPreset().name), "Warm");
  // An unbound manager draws nothing.
  loaded.Randomize();
  EXPECT_EQ(Printable(loadedManager.Manager.GetCurrentPreset().name), "Warm");
}

}  // namespace section_preset_manager_test
