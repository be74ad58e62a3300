#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ManagerFixture.h"
#include "foundation/system/YException.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/colors/YColorEditor.h"
#include "gui/windows/YInputEvent.h"
#include "gui/windows/YWindows.h"
#include "presets/manager/DesignerSwitch.h"
#include "presets/manager/PresetCollection.h"
#include "presets/manager/YPresetManagerServices.h"
#include "presets/manager/YPresetsButtonInfo.h"
#include "presets/manager/YPresetsWindowLink.h"
#include "presets/window/YPresetsWindow.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/WindowTeardownProbe.h"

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
  EXPECT_EQ(manager.GetBarButtons().size(), 7u) << "the bar's six, then the random-settings button";
  // Without randomizer presets the button changes nothing.
  Paint(first, 0xFF123456);
  EXPECT_FALSE(manager.RunRandomizer());
  EXPECT_EQ(first->GetColor(), 0xFF123456u);

  // The Presets button shows the current preset's name, else the title, beside its icon, and
  // answers while the manager is bound.
  YButtonInfo* presetsButton = manager.GetPresetsButton();
  ASSERT_NE(presetsButton, nullptr);
  presetsButton->stateFlags = std::uint8_t(presetsButton->stateFlags & ~YButtonInfo::kEnabled);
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
  Paint(first, 0xFF000000);
  backend->SetModifiers(YInputEvent::kControl);
  EXPECT_TRUE(manager.OnPresetsClicked(first));
  backend->SetModifiers(0);
  EXPECT_EQ(first->GetColor(), 0xFF123456u);
  EXPECT_FALSE(manager.OnPresetsClicked(first)) << "no presets window to open yet";
}

// "id:order" of every caption-row description on the control, in order; "|" before one that
// stands apart from the buttons before it.
std::string BarOf(const YControl& control) {
  std::string text;
  for (const auto& object : control.GetAttachedObjects()) {
    const auto* info = dynamic_cast<const YButtonInfo*>(object.get());
    if (info == nullptr) continue;
    text += (text.empty() ? "" : ",") + std::string((info->styleFlags & YButtonInfo::kSpacerBefore) != 0 ? "|" : "") +
            Printable(info->name) + ":" + std::to_string(info->order);
  }
  return text;
}

void Press(YButtonInfo& button, YControl* control) {
  YControlEventArgs args;
  args.control = control;
  button.Used.ExecuteImmediately(args);
}

// A Random press over presets that cannot be unpacked, or over a collection too deep to walk, tells
// the user why, as other failed loads do, and leaves the settings as they were.
TEST_F(ControlPresets, TheRandomButtonTellsWhyItLoadedNothing) {
  struct Row {
    const char* what;
    // Fills the Randomizer folder after the collection was saved.
    std::function<void(YXMLItem& folder)> fill;
    std::string message;
  };
  const char bytes[] = "this is neither deflate nor a tree";
  const auto unpackable = [&bytes](YXMLItem& folder) {
    for (const char* name : {"a", "b"}) {
      YXMLItem* preset = AddPreset(folder, name, nullptr);
      preset->SetAttribute(YHashedName("compressed"), Int32Value(1));
      preset->SetValueBuffer(bytes, sizeof bytes, false);
    }
  };
  const auto deep = [](YXMLItem& folder) {
    YXMLItem* at = &folder;
    for (std::int32_t i = 0; i < 300; ++i) at = AddFolder(*at, "d");
    AddPreset(*at, "bottom", "FF00FF00");
    AddPreset(*at, "other", "FF0000FF");
  };
  const Row rows[] = {
      {"presets that are no tree", unpackable, "Invalid file contents. The data is in no known tree form."},
      {"folders nested past the limit", deep, "Invalid file contents. Presets are nested more than 256 levels deep."},
  };
  YPresetManager& manager = ManagerOf(first);
  YButtonInfo* random = manager.AddRandomButton(*window);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    YXMLItem& collection = manager.GetCollection();
    collection.RemoveSubItems();
    AddFolder(collection, "Randomizer");
    ASSERT_TRUE(manager.SavePresets());
    // The saved file is what the manager holds: the press walks the tree in memory.
    row.fill(*collection.FindSubItem(YString("Directory")));
    Paint(first, 0xFF123456);
    RecordedBoxes boxes;
    Press(*random, first);
    EXPECT_EQ(boxes.errors, std::vector<std::string>{row.message});
    EXPECT_EQ(first->GetColor(), 0xFF123456u);
  }
}

TEST_F(ControlPresets, TheBarsButtonsKeepTheirOrderKeysAndSeparators) {
  EXPECT_EQ(BarOf(*first), "Random:0,RandomizeWithAlpha:0,|Presets:156,Previous:157,Next:158,Random:159,|Copy:165,Paste:165")
      << "the editor's own buttons first";
  const YButtonInfo* presets = FindButtonInfo(*first, YString("Presets"));
  EXPECT_EQ(Printable(presets->GetCaption().GetText()), "Presets") << "the title while no preset is current";
  EXPECT_EQ(presets->GetCaption().Get().IconId, 111u);
  EXPECT_EQ(presets->layoutRatio, 100);
  EXPECT_EQ(presets->maximalWidth, 320);
  EXPECT_EQ(Printable(presets->helpText),
            "<name><img icon=presets /> Presets</name> button displays a window where you can load and manage "
            "available presets. Hold <control>Ctrl</control> when clicking to load a random preset instead.");
  EXPECT_EQ(FindButtonInfo(*first, YString("Next"))->GetCaption().Get().IconId, 8u);
  EXPECT_EQ(FindButtonInfo(*first, YString("Paste"))->GetCaption().Get().IconId, 64u);

  // The designer's Save and Create come only with the name shown.
  SetDesignerModeForTests(true);
  struct Row {
    bool showName;
    const char* bar;
  };
  for (const Row row : {Row{true, "|Presets:156,Previous:157,Next:158,Random:159,Save:160,Create:161"},
                        Row{false, "|Presets:156,Previous:157,Next:158,Random:159"}}) {
    LogControl* other = Add(window, "other", {0, 0}, {300, 20});
    YPresetManager manager;
    manager.SetKind(nullptr, YString("ycolor"), nullptr, YString());
    manager.AddPresetsBar(*other, row.showName);
    EXPECT_EQ(BarOf(*other), row.bar);
    EXPECT_EQ(manager.GetBarButtons().size(), row.showName ? 6u : 4u);
    delete other;
    EXPECT_EQ(manager.GetPresetsButton(), nullptr) << "the window took its buttons";
    EXPECT_TRUE(manager.GetBarButtons().empty());
    manager.UpdatePresetsBar();
  }
  SetDesignerModeForTests(false);
}

TEST_F(ControlPresets, ThePresetsButtonTogglesTheWindowAndCtrlDrawsAPreset) {
  const YPresetsWindowService windows;
  YPresetManager& manager = ManagerOf(first);
  SetPresetNameAsker([](YControl*, YString& name, YString&) {
    name = YString("Deep");
    return true;
  });
  Paint(first, 0xFF203040);
  ASSERT_TRUE(manager.StoreNewPreset(first));
  YButtonInfo& presets = *FindButtonInfo(*first, YString("Presets"));
  EXPECT_EQ(Printable(presets.GetCaption().GetText()), "Deep");

  Press(presets, first);
  ASSERT_NE(manager.GetPresetsWindow(), nullptr);
  EXPECT_TRUE(manager.GetPresetsWindow()->IsOpenOnScreen());
  Press(presets, first);
  EXPECT_EQ(manager.GetPresetsWindow(), nullptr) << "a second press closes it";
  Press(presets, first);
  ASSERT_NE(manager.GetPresetsWindow(), nullptr);
  // A hidden window gives way to a new one.
  YPresetsWindowLink* hidden = manager.GetPresetsWindow();
  hidden->Retire();
  Press(presets, first);
  ASSERT_NE(manager.GetPresetsWindow(), nullptr);
  EXPECT_NE(manager.GetPresetsWindow(), hidden);
  EXPECT_TRUE(manager.GetPresetsWindow()->IsOpenOnScreen());
  // Next recalls and closes the window.
  Paint(first, 0xFF000000);
  Press(*FindButtonInfo(*first, YString("Next")), first);
  EXPECT_EQ(manager.GetPresetsWindow(), nullptr);
  EXPECT_EQ(first->GetColor(), 0xFF203040u);

  // With Ctrl the press draws a preset and opens nothing.
  Paint(first, 0xFF000000);
  backend->SetModifiers(YInputEvent::kControl);
  Press(presets, first);
  backend->SetModifiers(0);
  EXPECT_EQ(manager.GetPresetsWindow(), nullptr);
  EXPECT_EQ(first->GetColor(), 0xFF203040u);
  DrainGuiQueue();
}

// The control whose presets window is open goes: the window goes with it, its handlers both ways
// with it, nothing posted for it runs and it is no longer listed. So too for a window just closed
// whose deletion is still waiting in the queue.
TEST_F(ControlPresets, APresetsWindowGoesWithItsControlOpenOrJustClosed) {
  const YPresetsWindowService windows;
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "just closed" : "open");
    auto* owner = new YColorEditor(window, YString("Owner"));
    window->LayoutWindow();
    const std::size_t listed = YWindows::Get()->GetTopLevelWindows().size();
    YPresetManager& manager = ManagerOf(owner);
    Press(*FindButtonInfo(*owner, YString("Presets")), owner);
    auto* presets = dynamic_cast<YPresetsWindow*>(manager.GetPresetsWindow());
    ASSERT_NE(presets, nullptr);
    ASSERT_TRUE(presets->IsOpenOnScreen());
    EXPECT_EQ(YWindows::Get()->GetTopLevelWindows().size(), listed + 1);
    WindowTeardownProbe probe;
    probe.Wire(*presets);
    if (closed) manager.ClosePresetsWindow();
    delete owner;
    EXPECT_EQ(YWindows::Get()->GetTopLevelWindows().size(), listed);
    probe.ExpectNothingLeft();
  }
}

// Names for the presets a test attaches itself.
class PlainNames final : public YPresetNameSource {
 public:
  void ReadPresetName(YXMLItem&, YCaptionRef&) override {}
};

TEST_F(ControlPresets, ABarThatGoesTakesItsButtonsAlong) {
  PlainNames names;
  LogControl* other = Add(window, "other", {0, 0}, {300, 20});
  YPresetsBarRequest request;
  request.kind = YString("ycolor");
  request.copyPaste = false;
  std::unique_ptr<YPresetsBar> bar = GetPresetsBarService().Attach(*other, names, std::move(request));
  EXPECT_EQ(BarOf(*other), "|Presets:156,Previous:157,Next:158,Random:159");
  bar.reset();
  EXPECT_EQ(BarOf(*other), "");
  // Asked for, the random-settings button comes after the bar's and goes with it.
  YPresetsBarRequest random;
  random.kind = YString("ycolor");
  random.copyPaste = false;
  random.randomSettings = true;
  bar = GetPresetsBarService().Attach(*other, names, std::move(random));
  EXPECT_EQ(BarOf(*other), "|Presets:156,Previous:157,Next:158,Random:159,|Random:166");
  bar.reset();
  EXPECT_EQ(BarOf(*other), "");
  // A control that goes first takes the buttons; the bar then touches nothing of it.
  YPresetsBarRequest again;
  again.kind = YString("ycolor");
  bar = GetPresetsBarService().Attach(*other, names, std::move(again));
  delete other;
  bar.reset();
}

TEST_F(ControlPresets, TheRandomizerMixesPresetsOfItsFolder) {
  YPresetManager& manager = ManagerOf(first);
  YXMLItem* folder = AddFolder(manager.GetCollection(), "Randomizer");
  YXMLItem* preset = folder->AddSubItem(YString("preset"));
  preset->SetAttribute(YHashedName("name"), TextValue(YString("r")));
  preset->SetAttribute(YHashedName("value"), TextValue(YString("FF00FF00")));
  // A single preset is no choice: the randomizer needs two.
  YXMLItem* second = folder->AddSubItem(YString("preset"));
  second->SetAttribute(YHashedName("name"), TextValue(YString("s")));
  second->SetAttribute(YHashedName("value"), TextValue(YString("FF0000FF")));
  ASSERT_TRUE(manager.SavePresets());
  manager.GetCurrentPreset().name = YString("was current");
  Paint(first, 0xFF000000);
  EXPECT_TRUE(manager.RunRandomizer());
  EXPECT_TRUE(manager.GetCurrentPreset().name.IsEmpty());
  EXPECT_NE(first->GetColor(), 0xFF000000u);
}

}  // namespace
