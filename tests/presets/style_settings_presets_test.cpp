/*
 * Stores a colour scheme from the style configuration, steps back to it, then steps on to a scheme
 * that a second manager has written to the same file. The colours of the configured style show
 * which scheme was applied. The fixture sets up the manager services before a test opens the
 * configuration and releases them after it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ManagerFixture.h"
#include "presets/manager/YPresetManagerServices.h"
#include "tests/gui/controls/looks/StyleConfigurationFixture.h"

namespace {

// The style configuration's colour schemes through the preset manager: kind "StyleSettings_"
// and the style's name, in the test's user data folder.
class StyleSettingsPresets : public StyleConfigurationTest {
 protected:
  void SetUp() override {
    StyleConfigurationTest::SetUp();
    dataFolder.MakeFolder("Tessvane");
    services = std::make_unique<YPresetManagerServices>();
  }
  // The asker goes first, so that no later test gets its canned name. The configuration is
  // released while the services its presets use still exist.
  void TearDown() override {
    SetPresetNameAsker(nullptr);
    configuration.reset();
    services.reset();
    StyleConfigurationTest::TearDown();
  }
  YPresetManager& Manager() {
    YControlPresets* presets = YControlPresets::Of(*configuration->GetColorsPanel());
    EXPECT_NE(presets, nullptr);
    return presets->GetManager();
  }
  void SetColors(std::uint32_t first) {
    std::array<std::uint32_t, style::kMainColorCount> colors{first, 0xFF202020, 0xFF303030, 0xFF404040, 0xFF505050};
    configuration->GetConfiguredStyle()->SetColorSettings(colors, false, true);
  }
  std::unique_ptr<YPresetManagerServices> services;
};

TEST_F(StyleSettingsPresets, StoredSchemesAreRecalledAndSeenByOtherManagers) {
  Open();
  YPresetManager& manager = Manager();
  EXPECT_EQ(Printable(manager.GetKind()), "StyleSettings_Alpha");
  // Answers for the user: it fills in the name and returns true, so that storing goes ahead
  // without a dialog.
  SetPresetNameAsker([](YControl*, YString& name, YString&) {
    name = YString("Deep red");
    return true;
  });
  SetColors(0xFFAA0000);
  ASSERT_TRUE(manager.StoreNewPreset(configuration.get()));
  EXPECT_TRUE(dataFolder.Has("Tessvane/StyleSettings_Alpha.presets"));
  // Moves the style away from the stored red. Otherwise the check after the step would pass even
  // if nothing was recalled.
  SetColors(0xFF00AA00);
  ASSERT_TRUE(manager.StepPreset(configuration.get(), 1));
  EXPECT_EQ(configuration->GetConfiguredStyle()->GetSettingsColor(0), 0xFFAA0000u);

  // Another manager of the kind adds a scheme; the window's next step finds it in the file.
  {
    ValueOwner other;
    YPresetManager writer;
    writer.SetKind(&other, YString("StyleSettings_Alpha"), nullptr, YString());
    // Loading first brings "Deep red" into this collection, so that saving keeps it at position 0
    // and adds "Green" at 1.
    writer.LoadPresets();
    YXMLItem* added = writer.GetCollection().AddSubItem(YString("preset"));
    added->SetAttribute(YHashedName("name"), TextValue(YString("Green")));
    added->SetAttribute(YHashedName("MainColor0"), TextValue(YString("00CC00FF")));
    ASSERT_TRUE(writer.SavePresets());
  }
  ASSERT_TRUE(manager.StepPreset(configuration.get(), 1));
  EXPECT_EQ(Printable(manager.GetCurrentPreset().name), "Green");
  // The file's text is RRGGBBAA and the colour in memory is AARRGGBB, so "00CC00FF" becomes
  // 0xFF00CC00.
  EXPECT_EQ(configuration->GetConfiguredStyle()->GetSettingsColor(0), 0xFF00CC00u);

  // The schemes read by position, as the style settings read them.
  YXMLItem settings;
  configuration->GetPresets().GetPresetSettings(1, settings);
  EXPECT_EQ(Printable(settings.GetAttributeString(YHashedName("name"), YString())), "Green");
}

}  // namespace
