#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "../adapter/HostedProductEditor.h"
#include "NextPresetName.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/base/YControlDrag.h"
#include "gui/controls/base/YDesktop.h"
#include "gui/controls/lists/YListBox.h"
#include "gui/controls/looks/YStandardControlLooks.h"
#include "gui/controls/looks/YTexturedStyleConfiguration.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/styles/YStyle.h"
#include "plugin/base/PluginBaseCalls.h"
#include "presets/manager/PresetHeader.h"
#include "presets/manager/YPresetManagerServices.h"
#include "presets/window/YPresetsWindow.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"
#include "support/X11EditorHostTest.h"
#include "tests/gui/styles/StyleTestSupport.h"

// The presets window as a user meets it in a host: Kelvory's editor open through VST 3 on a real X
// server, its style settings window beside it with the colour schemes' presets bar. XTest clicks
// open the window from the bar, typed text filters the list, a dragged preset lands in a folder
// of the file, a double click recalls a scheme, and the editor closes with the window open.
namespace {

constexpr YPoint kSettingsAt{20, 20};
constexpr YPoint kWindowAt{640, 460};

class X11PresetsWindowHost : public X11EditorHostTest {
 protected:
  void SetUp() override {
    X11EditorHostTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    folder.MakeFolder("Tessvane");
    // The editors' module starts the built-in style, as in a host.
    builtIn = std::make_unique<BuiltInStyleInUse>(KELVORY_BUILT_IN_STYLE);
    YStandardControlLooks::InstallIfNone();
  }
  void TearDown() override {
    SetPresetNameAsker(nullptr);
    configuration.reset();
    instance.reset();
    builtIn.reset();
    X11EditorHostTest::TearDown();
  }
  // The editor in the host's window and its style settings window, shown at kSettingsAt.
  void OpenEditor() {
    if (instance == nullptr) instance = std::make_unique<HostedVST3Editor>();
    ASSERT_TRUE(instance->Open(ParentHandle()));
    ASSERT_TRUE(PumpUntil(pump, [&] {
      return Editor() != nullptr && YDesktop::Of(Editor()->GetModule())->GetDefaultStyle() != nullptr;
    })) << "the editor and its style";
    configuration.reset(static_cast<YTexturedStyleConfiguration*>(
        dynamic_cast<YControl*>(YDesktop::Of(Editor()->GetModule())->GetDefaultStyle()->CreateSettingsPanel(Editor()))));
    ASSERT_NE(configuration, nullptr);
    configuration->LayoutWindow();
    configuration->ShowWindow();
    configuration->MoveWindowOnScreen(kSettingsAt);
    ASSERT_TRUE(PumpUntil(pump, [&] { return configuration->IsWindowShown(); }));
    PumpUntil(pump, [] { return false; }, 10);
  }
  YProductGUIEditor* Editor() {
    return dynamic_cast<YProductGUIEditor*>(plugin_calls::GetEditorRoot(instance->Plugin()));
  }
  YControl& Colors() { return *configuration->GetColorsPanel(); }
  YPresetManager& Manager() { return YControlPresets::Of(Colors())->GetManager(); }
  YPresetsWindow* Window() { return dynamic_cast<YPresetsWindow*>(Manager().GetPresetsWindow()); }
  void SetColors(std::uint32_t first) {
    const std::array<std::uint32_t, style::kMainColorCount> colors{first, 0xFF202020, 0xFF303030, 0xFF404040,
                                                                    0xFF505050};
    configuration->GetConfiguredStyle()->SetColorSettings(colors, false, true);
  }
  std::uint32_t FirstColor() { return configuration->GetConfiguredStyle()->GetSettingsColor(0); }

  // A point of a control on the screen; every window here is a top-level one that knows its place.
  static YPoint OnScreen(YControl& control, YPoint offset) {
    const YPoint at = control.GetWindow()->GetScreenPosition();
    const YPoint inside = control.GetWindowPosition();
    return {at.x + inside.x + offset.x, at.y + inside.y + offset.y};
  }
  void MoveTo(YPoint point) {
    input.MovePointer(point.x, point.y);
    input.Sync();
    pump();
  }
  void ClickAt(YPoint point, bool twice = false) {
    MoveTo(point);
    input.Click(1);
    if (twice) input.Click(1);
    input.Sync();
  }
  void ClickCentre(YControl& control) { ClickAt(OnScreen(control, {control.GetSize().width / 2, control.GetSize().height / 2})); }
  // The Presets button of the bar, as the style made it on the caption row.
  YControl& PresetsButton() {
    if (YButtonInfo* info = FindButtonInfo(Colors(), YString("Presets")); info != nullptr && info->button != nullptr)
      return *info->button;
    ADD_FAILURE() << "no Presets button on the caption row";
    return Colors();
  }
  void OpenPresetsWindow() {
    ClickCentre(PresetsButton());
    ASSERT_TRUE(PumpUntil(pump, [&] { return Window() != nullptr && Window()->IsWindowShown(); }))
        << "the click opens the window";
    Window()->MoveWindowOnScreen(kWindowAt);
    PumpUntil(pump, [] { return false; }, 10);
  }
  std::string Listed() {
    std::string text;
    const YListBox& list = Window()->GetList();
    for (std::int32_t i = 0; i < list.GetItemCount(); ++i) text += (i == 0 ? "" : ",") + Printable(list.GetItem(i)->GetText());
    return text;
  }
  YPoint RowPoint(std::int32_t row) {
    YListBox& list = Window()->GetList();
    const YRect rect = list.GetItemRect(row);
    return OnScreen(list, {rect.left + 12, (rect.top + rect.bottom) / 2});
  }
  YPoint FolderPoint(std::int32_t row) {
    YPresetFolderTree& tree = Window()->GetTree();
    const YRect rect = tree.GetRowRect(row);
    return OnScreen(tree, {rect.left + 40, (rect.top + rect.bottom) / 2});
  }

  std::unique_ptr<BuiltInStyleInUse> builtIn;
  std::unique_ptr<HostedVST3Editor> instance;
  std::unique_ptr<YTexturedStyleConfiguration> configuration;
  std::function<void()> pump = [this] {
    if (instance != nullptr) instance->Pump();
  };
};

TEST_F(X11PresetsWindowHost, TheBarOpensTheWindowWhereTypingDraggingAndDoubleClicksWork) {
  OpenEditor();
  ASSERT_FALSE(HasFatalFailure());
  // Two schemes at the root and an empty folder.
  NameNextPreset("Deep red");
  SetColors(0xFFAA0000);
  ASSERT_TRUE(Manager().StoreNewPreset(configuration.get()));
  NameNextPreset("Light");
  SetColors(0xFFEEEEEE);
  ASSERT_TRUE(Manager().StoreNewPreset(configuration.get()));
  YXMLItem* bass = Manager().GetCollection().AddSubItem(YString("Directory"));
  bass->SetAttribute(YHashedName("Name"), TextValue(YString("Bass")));
  ASSERT_TRUE(Manager().SavePresets());

  OpenPresetsWindow();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(PumpUntil(pump, [&] { return Listed() == "Deep red,Light"; })) << Listed();

  // Typed into the search field: the list follows each key.
  ClickCentre(*Window()->GetSearch());
  for (const char* key : {"d", "e", "e", "p"}) {
    input.Key(key, true);
    input.Key(key, false);
  }
  input.Sync();
  ASSERT_TRUE(PumpUntil(pump, [&] { return Listed() == "Deep red"; })) << Listed();
  for (YControl* sibling : Window()->GetSearch()->GetParent()->GetChildren())
    if (sibling->GetName() == YString("Clear")) ClickCentre(*sibling);
  ASSERT_TRUE(PumpUntil(pump, [&] { return Listed() == "Deep red,Light"; })) << Listed();

  // Deep red dragged onto Bass (the tree's second row): the file has it there.
  const YPoint from = RowPoint(0);
  const YPoint onto = FolderPoint(1);
  MoveTo(from);
  input.Button(1, true);
  input.Sync();
  // A few pixels along the row start the drag; then the pointer crosses to the folder.
  for (int dx = 2; dx <= 6 && !YControlDrag::Get().IsRunning(); dx += 2) MoveTo({from.x + dx, from.y});
  EXPECT_TRUE(YControlDrag::Get().IsRunning());
  for (int step = 1; step <= 8; ++step) MoveTo({from.x + (onto.x - from.x) * step / 8, from.y + (onto.y - from.y) * step / 8});
  EXPECT_EQ(Printable(Window()->GetTree().GetSelectedItem()->GetName()), "Bass") << "the folder under the pointer";
  input.Button(1, false);
  input.Sync();
  ASSERT_TRUE(PumpUntil(pump, [&] { return Listed() == "Light"; })) << Listed();
  {
    YPresetManager reader;
    reader.SetKind(nullptr, Manager().GetKind(), nullptr, YString());
    reader.LoadPresets();
    const YXMLItem* stored = reader.GetCollection().FindSubItem(YString("Directory"));
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->GetFirstSubItem(), nullptr);
    EXPECT_EQ(Printable(stored->GetFirstSubItem()->GetAttributeString(YHashedName("name"), YString())), "Deep red");
  }

  // In Bass, a double click on Deep red brings its colours back.
  ClickAt(FolderPoint(1));
  ASSERT_TRUE(PumpUntil(pump, [&] { return Listed() == "Deep red"; })) << Listed();
  SetColors(0xFF000000);
  ClickAt(RowPoint(0), true);
  ASSERT_TRUE(PumpUntil(pump, [&] { return FirstColor() == 0xFFAA0000u; })) << std::hex << FirstColor();
  EXPECT_EQ(configuration->GetColorCopy(0), 0xFFAA0000u) << "the window shows what it applied";
  EXPECT_EQ(Printable(Manager().GetCurrentPreset().name), "Deep red");

  // A second click on the bar closes the window.
  ClickCentre(PresetsButton());
  ASSERT_TRUE(PumpUntil(pump, [&] { return Manager().GetPresetsWindow() == nullptr; }));
}

TEST_F(X11PresetsWindowHost, TheEditorClosesWithThePresetsWindowOpenTwentyTimes) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    OpenEditor();
    ASSERT_FALSE(HasFatalFailure());
    OpenPresetsWindow();
    ASSERT_FALSE(HasFatalFailure());
    instance->Close();
    PumpUntil(pump, [] { return false; }, 5);
    configuration.reset();
  }
}

}  // namespace
