#include <gtest/gtest.h>

#include <string>

#include "ManagerFixture.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/colors/YColorEditor.h"
#include "gui/windows/YInputEvent.h"
#include "presets/manager/YPresetManagerServices.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace {

// Colour editors in a headless desktop with the preset manager's services installed: their
// presets of kind "ycolor" live in the test's user data folder.
class ControlPresets : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    dataFolder.MakeFolder("Tessvane");
    services = std::make_unique<YPresetManagerServices>();
    window = MakeWindow({700, 500});
    first = new YColorEditor(window, YString("First"));
    second = new YColorEditor(window, YString("Second"));
    window->LayoutWindow();
  }
  void TearDown() override {
    SetPresetNameAsker(nullptr);
    windows.clear();
    services.reset();
    ControlTest::TearDown();
  }
  static YPresetManager& ManagerOf(YColorEditor* editor) {
    YControlPresets* presets = YControlPresets::Of(*editor);
    EXPECT_NE(presets, nullptr);
    return presets->GetManager();
  }
  static void Paint(YColorEditor* editor, std::uint32_t color) {
    editor->NotifyChange(YValueLink<std::uint32_t>(color), true, true);
  }

  std::unique_ptr<YPresetManagerServices> services;
  LogControl* window = nullptr;
  YColorEditor* first = nullptr;
  YColorEditor* second = nullptr;
};

TEST_F(ControlPresets, AStoredPresetIsSeenByAnotherManagerOfTheKind) {
  SetPresetNameAsker([](YControl*, YString& name, YString& information) {
    name = YString("Warm red");
    information = YString("for pads");
    return true;
  });
  Paint(first, 0xFFCC2211);
  ASSERT_TRUE(ManagerOf(first).StoreNewPreset(first));
  EXPECT_TRUE(dataFolder.Has("Tessvane/ycolor.presets"));
  Paint(second, 0xFF000000);
  ASSERT_TRUE(ManagerOf(second).StepPreset(second, 1));
  EXPECT_EQ(second->GetColor(), 0xFFCC2211u);
  EXPECT_EQ(Printable(ManagerOf(second).GetCurrentPreset().name), "Warm red");
}

TEST_F(ControlPresets, ClipboardCopyAndPasteBetweenEditors) {
  struct Row {
    std::uint8_t modifiers;
    bool compact;
  };
  for (const Row row : {Row{0, false}, Row{YInputEvent::kAlt, true}}) {
    SCOPED_TRACE(row.compact ? "compact" : "readable");
    Paint(first, row.compact ? 0xFF11AA33 : 0xFF3344CC);
    Paint(second, 0xFFFFFFFF);
    backend->SetModifiers(row.modifiers);
    ASSERT_TRUE(ManagerOf(first).ClipboardCopy(first));
    backend->SetModifiers(0);
    const std::string text = backend->GetClipboard().utf8.value_or("");
    if (row.compact) {
      EXPECT_EQ(text.substr(0, 1), "$");
    } else {
      EXPECT_NE(text.find("<ycolor"), std::string::npos) << text;
      EXPECT_EQ(text.find("name="), std::string::npos) << "a quiet store writes no name";
    }
    ManagerOf(second).GetCurrentPreset().name = YString("kept");
    ASSERT_TRUE(ManagerOf(second).ClipboardPaste(second));
    EXPECT_EQ(second->GetColor(), first->GetColor());
    EXPECT_EQ(Printable(ManagerOf(second).GetCurrentPreset().name), "kept");
  }
  // Text that is no settings tree pastes nothing.
  backend->GetClipboard() = {};
  backend->GetClipboard().utf8 = "no settings here";
  EXPECT_FALSE(ManagerOf(second).ClipboardPaste(second));
}

TEST_F(ControlPresets, TheRandomButtonAndThePresetsButton) {
  YPresetManager& manager = ManagerOf(first);
  YButtonInfo* random = manager.AddRandomButton(*window);
  EXPECT_EQ(Printable(random->name), "Random");
  EXPECT_EQ(Printable(random->GetCaption().GetText()), "Random");
  EXPECT_EQ(random->order, 166);
  EXPECT_EQ(Printable(random->helpText),
            "<name><img icon=randomize> Random</name> button generates random settings using the existing presets.");
  EXPECT_EQ(manager.GetBarButtons().size(), 1u);
  // Without randomizer presets the button changes nothing.
  Paint(first, 0xFF123456);
  EXPECT_FALSE(manager.RunRandomizer());
  EXPECT_EQ(first->GetColor(), 0xFF123456u);

  // The Presets button shows the current preset's name, else the title, beside its icon, and
  // answers while the manager is bound.
  std::unique_ptr<YButtonInfo> presetsButton =
      MakeButtonInfo(YString("Presets"), YCaptionRef("Presets", YCaption::kSingleLineCentred), false);
  presetsButton->stateFlags = std::uint8_t(presetsButton->stateFlags & ~YButtonInfo::kEnabled);
  manager.SetPresetsButton(presetsButton.get());
  manager.UpdatePresetsBar();
  EXPECT_EQ(Printable(presetsButton->GetCaption().GetText()), "Presets");
  EXPECT_EQ(presetsButton->GetCaption().Get().IconId, 111u);
  EXPECT_NE(presetsButton->stateFlags & YButtonInfo::kEnabled, 0);
  EXPECT_NE(random->stateFlags & YButtonInfo::kEnabled, 0);

  // Ctrl on the Presets button draws a random preset.
  SetPresetNameAsker([](YControl*, YString& name, YString&) {
    name = YString("Only");
    return true;
  });
  ASSERT_TRUE(manager.StoreNewPreset(first));
  EXPECT_EQ(Printable(presetsButton->GetCaption().GetText()), "Only");
  manager.SetPresetsButton(nullptr);
  Paint(first, 0xFF000000);
  backend->SetModifiers(YInputEvent::kControl);
  EXPECT_TRUE(manager.OnPresetsClicked(first));
  backend->SetModifiers(0);
  EXPECT_EQ(first->GetColor(), 0xFF123456u);
  EXPECT_FALSE(manager.OnPresetsClicked(first)) << "no presets window to open yet";
}

TEST_F(ControlPresets, TheRandomizerMixesPresetsOfItsFolder) {
  YPresetManager& manager = ManagerOf(first);
  YXMLItem* folder = AddFolder(manager.GetCollection(), "Randomizer");
  YXMLItem* preset = folder->AddSubItem(YString("preset"));
  preset->SetAttribute(YHashedName("name"), TextValue(YString("r")));
  preset->SetAttribute(YHashedName("value"), TextValue(YString("FF00FF00")));
  ASSERT_TRUE(manager.SavePresets());
  manager.GetCurrentPreset().name = YString("was current");
  Paint(first, 0xFF000000);
  EXPECT_TRUE(manager.RunRandomizer());
  EXPECT_TRUE(manager.GetCurrentPreset().name.IsEmpty());
  EXPECT_NE(first->GetColor(), 0xFF000000u);
}

}  // namespace
