#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../adapter/HostedProductEditor.h"
#include "NextPresetName.h"
#include "gui/controls/base/YDesktop.h"
#include "gui/controls/looks/YStandardControlLooks.h"
#include "gui/controls/looks/YTexturedStyleConfiguration.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/styles/YStyle.h"
#include "plugin/base/PluginBaseCalls.h"
#include "presets/manager/PresetHeader.h"
#include "presets/manager/YPresetManagerServices.h"
#include "support/StringPrinting.h"
#include "support/X11EditorHostTest.h"
#include "tests/gui/styles/StyleTestSupport.h"

// Two Kelvory instances of one host process, each with its editor open and its style settings
// window: colour schemes one stores reach the other through the collection file, and copied
// schemes cross the X server's CLIPBOARD selection from one to the other.
namespace {

class X11TwoInstancePresets : public X11EditorHostTest {
 protected:
  void SetUp() override {
    X11EditorHostTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    folder.MakeFolder("Tessvane");
    // The editors' module starts the built-in style, as in a host.
    StartStyleFonts(fonts);
    StoreBuiltInStyle(ReadStyleFile(KELVORY_BUILT_IN_STYLE));
    YStandardControlLooks::InstallIfNone();
    for (auto& instance : instances) {
      instance = std::make_unique<HostedVST3Editor>();
      ASSERT_TRUE(instance->Open(ParentHandle()));
    }
    ASSERT_TRUE(PumpUntil(pump, [&] { return EditorOf(0) != nullptr && EditorOf(1) != nullptr; }));
    for (std::size_t i = 0; i < 2; ++i) {
      YProductGUIEditor* editor = EditorOf(i);
      configurations[i].reset(static_cast<YTexturedStyleConfiguration*>(
          dynamic_cast<YControl*>(YDesktop::Of(editor->GetModule())->GetDefaultStyle()->CreateSettingsPanel(editor))));
      ASSERT_NE(configurations[i], nullptr);
    }
  }
  void TearDown() override {
    SetPresetNameAsker(nullptr);
    for (auto& configuration : configurations) configuration.reset();
    for (auto& instance : instances) instance.reset();
    if (storeWasEmpty) GetResourceStore().Clear();
    StopStyleFonts();
    X11EditorHostTest::TearDown();
  }
  YProductGUIEditor* EditorOf(std::size_t i) {
    return dynamic_cast<YProductGUIEditor*>(plugin_calls::GetEditorRoot(instances[i]->Plugin()));
  }
  YControl& ColorsOf(std::size_t i) { return *configurations[i]->GetColorsPanel(); }
  YPresetManager& ManagerOf(std::size_t i) {
    YControlPresets* presets = YControlPresets::Of(ColorsOf(i));
    EXPECT_NE(presets, nullptr);
    return presets->GetManager();
  }
  // The colours the style settings window of instance i applies, its first one given.
  void SetColors(std::size_t i, std::uint32_t first) {
    const std::array<std::uint32_t, style::kMainColorCount> colors{first, 0xFF202020, 0xFF303030, 0xFF404040,
                                                                    0xFF505050};
    configurations[i]->GetConfiguredStyle()->SetColorSettings(colors, false, true);
  }
  // The scheme as the collection holds it, first preset first.
  std::string StoredFirstColor(std::size_t i, std::int32_t index) {
    YXMLItem tree;
    ManagerOf(i).UnpackTopLevelPreset(index, tree);
    return Printable(tree.GetAttributeString(YHashedName("MainColor0"), YString()));
  }
  // Copies instance 0's scheme, Alt held or not.
  void Copy(bool alt) {
    if (alt) input.Key("Alt_L", true);
    input.Sync();
    const bool copied = ManagerOf(0).ClipboardCopy(&ColorsOf(0));
    if (alt) input.Key("Alt_L", false);
    input.Sync();
    ASSERT_TRUE(copied);
  }
  std::uint32_t FirstColorOf(std::size_t i) { return configurations[i]->GetConfiguredStyle()->GetSettingsColor(0); }

  TemporaryFolder fonts;
  bool storeWasEmpty = GetResourceStore().IsEmpty();
  std::array<std::unique_ptr<HostedVST3Editor>, 2> instances;
  std::array<std::unique_ptr<YTexturedStyleConfiguration>, 2> configurations;
  std::function<void()> pump = [this] {
    for (auto& instance : instances) instance->Pump();
  };
};

TEST_F(X11TwoInstancePresets, AStoredSchemeReachesTheOtherInstancesNextStep) {
  ASSERT_EQ(Printable(ManagerOf(0).GetKind()), Printable(ManagerOf(1).GetKind()));
  NameNextPreset("Deep red");
  SetColors(0, 0xFFAA0000);
  ASSERT_TRUE(ManagerOf(0).StoreNewPreset(configurations[0].get()));
  EXPECT_EQ(StoredFirstColor(0, 0), "AA0000FF");
  ASSERT_TRUE(ManagerOf(1).StepPreset(configurations[1].get(), 1));
  EXPECT_EQ(Printable(ManagerOf(1).GetCurrentPreset().name), "Deep red");

  // The second instance has the file cached; the store changes its stamp.
  NameNextPreset("Green");
  SetColors(0, 0xFF00CC00);
  ASSERT_TRUE(ManagerOf(0).StoreNewPreset(configurations[0].get()));
  ASSERT_TRUE(ManagerOf(1).StepPreset(configurations[1].get(), 1));
  EXPECT_EQ(Printable(ManagerOf(1).GetCurrentPreset().name), "Green");
  EXPECT_EQ(StoredFirstColor(1, 1), "00CC00FF");
}

// The instances of one process share their style: the second one's colours are changed after
// the copy, and the paste brings the copied ones back.
TEST_F(X11TwoInstancePresets, ClipboardCopyAndPasteCrossInstancesWithAndWithoutAlt) {
  struct Row {
    bool alt;
    std::uint32_t color;
  };
  for (const Row row : {Row{false, 0xFF3344CC}, Row{true, 0xFF11AA33}}) {
    SCOPED_TRACE(row.alt ? "Alt held" : "no key");
    SetColors(0, row.color);
    Copy(row.alt);
    SetColors(1, 0xFFFFFFFF);
    ASSERT_EQ(FirstColorOf(1), 0xFFFFFFFFu);
    ASSERT_TRUE(ManagerOf(1).ClipboardPaste(&ColorsOf(1)));
    EXPECT_EQ(FirstColorOf(1), row.color);
    EXPECT_EQ(configurations[1]->GetColorCopy(0), row.color) << "the window shows what it applied";
  }
}

TEST_F(X11TwoInstancePresets, ARecalledSchemeAppliesItsColours) {
  NameNextPreset("Deep red");
  SetColors(0, 0xFFAA0000);
  ASSERT_TRUE(ManagerOf(0).StoreNewPreset(configurations[0].get()));
  for (const std::size_t i : {std::size_t{0}, std::size_t{1}}) {
    SCOPED_TRACE(i == 0 ? "the storing instance" : "the other instance");
    SetColors(i, 0xFF000000);
    ASSERT_TRUE(ManagerOf(i).StepPreset(configurations[i].get(), 1));
    EXPECT_EQ(FirstColorOf(i), 0xFFAA0000u);
    EXPECT_EQ(configurations[i]->GetColorCopy(0), 0xFFAA0000u);
  }
}

}  // namespace
