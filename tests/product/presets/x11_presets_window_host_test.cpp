/*
 * Drives the colour scheme presets of a hosted editor with real pointer and key events and checks
 * the outcome in the window, in the style and in the collection file on disk. The first fixture
 * opens the editor, then the style's settings panel, then the presets window; later helpers reach
 * the manager and the window through that panel, so they need this order. One pump runs the
 * plugin's loop, and each action is followed by pumping until its effect shows. The second fixture
 * adds a queue of answers for modal windows, filled before the click that opens the first of them,
 * and records what those windows said.
 */
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../adapter/HostedProductEditor.h"
#include "NextPresetName.h"
#include "files/selector/FileSelectionBody.h"
#include "files/selector/YFileList.h"
#include "files/selector/YFileSelector.h"
#include "gui/controls/dialogs/YFileSelectionWindow.h"
#include "gui/controls/dialogs/YMessageBox.h"
#include "gui/windows/YTimer.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/standard/YButton.h"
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
#include "presets/window/PresetTransfer.h"
#include "presets/window/YPresetsWindow.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"
#include "support/X11EditorHostTest.h"
#include "tests/gui/styles/StyleTestSupport.h"
#include "tests/presets/ExchangeAnswers.h"
#include "../XTestAnswers.h"

// The presets window as a user meets it in a host: Kelvory's editor open through VST 3 on a real X
// server, its style settings window beside it with the colour schemes' presets bar. XTest clicks
// open the window from the bar, typed text filters the list, a dragged preset lands in a folder
// of the file, a double click recalls a scheme, and the editor closes with the window open.
namespace {

constexpr YPoint kSettingsAt{20, 20};
constexpr YPoint kWindowAt{640, 460};

// Helpers that use ASSERT macros return only from themselves on failure, so a test has to check
// HasFatalFailure() after calling them before it goes on.
class X11PresetsWindowHost : public X11EditorHostTest {
 protected:
  // TearDown runs even when this returns early; it then resets pointers that are still null, which
  // does nothing.
  void SetUp() override {
    X11EditorHostTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The collection files lie in this folder, see CollectionPath().
    folder.MakeFolder("Tessvane");
    // The editors' module starts the built-in style, as in a host.
    builtIn = std::make_unique<BuiltInStyleInUse>(KELVORY_BUILT_IN_STYLE);
    YStandardControlLooks::InstallIfNone();
  }
  // Takes things down in the reverse order of their making: the settings panel was created by the
  // editor's style with the editor as its argument, so it goes before the instance, and the
  // built-in style goes last.
  void TearDown() override {
    SetPresetNameAsker(nullptr);
    configuration.reset();
    instance.reset();
    builtIn.reset();
    X11EditorHostTest::TearDown();
  }
  // The editor in the host's window and its style settings window, shown at kSettingsAt.
  void OpenEditor() {
    // The instance is made once and kept, so a test that calls this again after Close() reopens an
    // editor on the same plugin.
    if (instance == nullptr) instance = std::make_unique<HostedVST3Editor>();
    ASSERT_TRUE(instance->Open(ParentHandle()));
    // The style is dereferenced right below to create the panel, so the wait covers both the
    // editor and its desktop's default style.
    ASSERT_TRUE(PumpUntil(pump, [&] {
      return Editor() != nullptr && YDesktop::Of(Editor()->GetModule())->GetDefaultStyle() != nullptr;
    })) << "the editor and its style";
    // Only the inner cast is checked at run time. A null from it stays null through the
    // static_cast and is caught by the assertion below, while a panel of another class would not
    // be noticed. The fixture owns the panel from here on.
    configuration.reset(static_cast<YTexturedStyleConfiguration*>(
        dynamic_cast<YControl*>(YDesktop::Of(Editor()->GetModule())->GetDefaultStyle()->CreateSettingsPanel(Editor()))));
    ASSERT_NE(configuration, nullptr);
    configuration->LayoutWindow();
    configuration->ShowWindow();
    configuration->MoveWindowOnScreen(kSettingsAt);
    ASSERT_TRUE(PumpUntil(pump, [&] { return configuration->IsWindowShown(); }));
    // A condition that never holds makes PumpUntil use up its whole limit, here 10, which serves
    // as a plain wait after the move.
    PumpUntil(pump, [] { return false; }, 10);
  }
  // Asked anew on each call instead of being kept, because closing and reopening replaces the
  // editor. A missing root and a root of another class both give null; instance itself must exist.
  YProductGUIEditor* Editor() {
    return dynamic_cast<YProductGUIEditor*>(plugin_calls::GetEditorRoot(instance->Plugin()));
  }
  YControl& Colors() { return *configuration->GetColorsPanel(); }
  YPresetManager& Manager() { return YControlPresets::Of(Colors())->GetManager(); }
  // Null while no presets window is open, which is what the waits for opening rely on.
  YPresetsWindow* Window() { return dynamic_cast<YPresetsWindow*>(Manager().GetPresetsWindow()); }
  // Only the first colour tells one scheme from another; the other four are fixed fillers, so
  // FirstColor() is enough to recognise a scheme.
  void SetColors(std::uint32_t first) {
    const std::array<std::uint32_t, style::kMainColorCount> colors{first, 0xFF202020, 0xFF303030, 0xFF404040,
                                                                    0xFF505050};
    configuration->GetConfiguredStyle()->SetColorSettings(colors, false, true);
  }
  std::uint32_t FirstColor() { return configuration->GetConfiguredStyle()->GetSettingsColor(0); }

  // A point of a control on the screen; every window here is a top-level one that knows its place.
  static YPoint OnScreen(YControl& control, YPoint offset) {
    // Adds window position, place within the window and offset: a control at {10, 30} in a window
    // at {640, 460} with offset {12, 8} gives {662, 498}.
    const YPoint at = control.GetWindow()->GetScreenPosition();
    const YPoint inside = control.GetWindowPosition();
    return {at.x + inside.x + offset.x, at.y + inside.y + offset.y};
  }
  // Pumps after the motion, so that the plugin has a chance to handle the pointer's new place
  // before a button event follows.
  void MoveTo(YPoint point) {
    input.MovePointer(point.x, point.y);
    input.Sync();
    pump();
  }
  // Does not pump after the click; the caller pumps until it sees the effect it expects.
  void ClickAt(YPoint point, bool twice = false) {
    MoveTo(point);
    input.Click(1, twice ? 2 : 1);
    input.Sync();
  }
  void ClickCentre(YControl& control) { ClickAt(OnScreen(control, {control.GetSize().width / 2, control.GetSize().height / 2})); }
  // The Presets button of the bar, as the style made it on the caption row.
  YControl& PresetsButton() {
    if (YButtonInfo* info = FindButtonInfo(Colors(), YString("Presets")); info != nullptr && info->button != nullptr)
      return *info->button;
    // The failure is recorded but a reference has to be returned, so the colours panel stands in.
    // The click then lands there and the caller's wait for the window fails as well.
    ADD_FAILURE() << "no Presets button on the caption row";
    return Colors();
  }
  void OpenPresetsWindow() {
    ClickCentre(PresetsButton());
    ASSERT_TRUE(PumpUntil(pump, [&] { return Window() != nullptr && Window()->IsWindowShown(); }))
        << "the click opens the window";
    // Screen points are worked out from the window's current position, so the move and the wait
    // after it come before any click inside the window.
    Window()->MoveWindowOnScreen(kWindowAt);
    PumpUntil(pump, [] { return false; }, 10);
  }
  // The texts of the list's items in order, joined by commas, such as "Deep red,Light"; an empty
  // list gives an empty string.
  std::string Listed() {
    std::string text;
    const YListBox& list = Window()->GetList();
    for (std::int32_t i = 0; i < list.GetItemCount(); ++i) text += (i == 0 ? "" : ",") + Printable(list.GetItem(i)->GetText());
    return text;
  }
  // A point at half the row's height, 12 pixels in from its left edge. The row must exist, and the
  // point holds only as long as the list keeps its contents and place.
  YPoint RowPoint(std::int32_t row) {
    YListBox& list = Window()->GetList();
    const YRect rect = list.GetItemRect(row);
    return OnScreen(list, {rect.left + 12, (rect.top + rect.bottom) / 2});
  }
  // Row 0 is the root, so the first folder below it is row 1.
  YPoint FolderPoint(std::int32_t row) {
    YPresetFolderTree& tree = Window()->GetTree();
    const YRect rect = tree.GetRowRect(row);
    return OnScreen(tree, {rect.left + 40, (rect.top + rect.bottom) / 2});
  }

  std::unique_ptr<BuiltInStyleInUse> builtIn;
  std::unique_ptr<HostedVST3Editor> instance;
  std::unique_ptr<YTexturedStyleConfiguration> configuration;
  // Does nothing without an instance and goes on working after the editor has closed, which the
  // closing test uses.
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
  // The preset takes its name from NameNextPreset() and its colours from the style as it stands,
  // so both are set before each store.
  ASSERT_TRUE(Manager().StoreNewPreset(configuration.get()));
  NameNextPreset("Light");
  SetColors(0xFFEEEEEE);
  ASSERT_TRUE(Manager().StoreNewPreset(configuration.get()));
  YXMLItem* bass = Manager().GetCollection().AddSubItem(YString("Directory"));
  // Folders carry their name in "Name" and presets in "name"; the checks on the stored file read
  // them with the same spelling.
  bass->SetAttribute(YHashedName("Name"), TextValue(YString("Bass")));
  ASSERT_TRUE(Manager().SavePresets());

  OpenPresetsWindow();
  ASSERT_FALSE(HasFatalFailure());
  // The list shows the presets of the selected folder, here the root, so Bass does not appear in
  // it.
  ASSERT_TRUE(PumpUntil(pump, [&] { return Listed() == "Deep red,Light"; })) << Listed();

  // Typed into the search field: the list follows each key.
  ClickCentre(*Window()->GetSearch());
  // Lower-case "deep" has to find "Deep red", so this also covers a filter that ignores case.
  for (const char* key : {"d", "e", "e", "p"}) {
    input.Key(key, true);
    input.Key(key, false);
  }
  input.Sync();
  ASSERT_TRUE(PumpUntil(pump, [&] { return Listed() == "Deep red"; })) << Listed();
  // The clear button is looked up by name among the search field's siblings. If there were none,
  // nothing would be clicked and the wait below would fail.
  for (YControl* sibling : Window()->GetSearch()->GetParent()->GetChildren())
    if (sibling->GetName() == YString("Clear")) ClickCentre(*sibling);
  ASSERT_TRUE(PumpUntil(pump, [&] { return Listed() == "Deep red,Light"; })) << Listed();

  // Deep red dragged onto Bass (the tree's second row): the file has it there.
  const YPoint from = RowPoint(0);
  const YPoint onto = FolderPoint(1);
  MoveTo(from);
  // Pressed and held rather than clicked; the release comes after the pointer has reached the
  // folder. The checks in between are EXPECTs, so a failing one cannot leave the test with the
  // button still down.
  input.Button(1, true);
  input.Sync();
  // A few pixels along the row start the drag; then the pointer crosses to the folder.
  for (int dx = 2; dx <= 6 && !YControlDrag::Get().IsRunning(); dx += 2) MoveTo({from.x + dx, from.y});
  // The loop above moves 2, 4 and at most 6 pixels and stops as soon as the drag runs, so a drag
  // that needs a longer way fails here.
  EXPECT_TRUE(YControlDrag::Get().IsRunning());
  // Multiplying before dividing keeps the steps even and makes the last one exact: over a distance
  // of 100, step 3 lies at 37 and step 8 at 100, right on the target point.
  for (int step = 1; step <= 8; ++step) MoveTo({from.x + (onto.x - from.x) * step / 8, from.y + (onto.y - from.y) * step / 8});
  EXPECT_EQ(Printable(Window()->GetTree().GetSelectedItem()->GetName()), "Bass") << "the folder under the pointer";
  input.Button(1, false);
  input.Sync();
  // "Light" alone is the root's list without the moved preset. The drag had selected Bass on its
  // way, so this also shows that the root is listed again after the drop.
  ASSERT_TRUE(PumpUntil(pump, [&] { return Listed() == "Light"; })) << Listed();
  {
    // A second manager of the same kind loads the collection from disk, so the check fails if the
    // move only happened in the first manager's memory.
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
  // Without this wait row 0 could still be Light from the root's list, and the double click would
  // recall the wrong scheme.
  ASSERT_TRUE(PumpUntil(pump, [&] { return Listed() == "Deep red"; })) << Listed();
  // Black is the first colour of neither scheme, so 0xFFAA0000 can only come back through the
  // recall.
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
    // Both the presets window and the settings panel are still there when the editor closes.
    // Nothing is asserted about them; a round fails when something crashes or the next opening
    // does not work.
    instance->Close();
    PumpUntil(pump, [] { return false; }, 5);
    // The panel belongs to the editor just closed, so it is dropped before the next round creates
    // one for the new editor.
    configuration.reset();
  }
}

// The exchange buttons as a user works them, every window answered by XTest: the file windows by
// the typed folder and name (or a double click on the file), the questions by a click on the
// button.
class X11PresetExchangeHost : public X11PresetsWindowHost {
 protected:
  void Press(YControl& control, YPoint offset, int clicks = 1) { PressOn(input, control, offset, clicks); }
  void PressCentre(YControl& control) { PressCentreOf(input, control); }
  void Stroke(const char* key) { StrokeKey(input, key); }
  void TypeInto(YEdit& field, const std::string& text) { TypeIntoField(input, field, text); }
  // A window that hides swallows the clicks of the next 100 ms: each answer waits for the end.
  bool InputHeld() { return Window()->GetWindowSystem()->IsInputHeld(); }
  // A new window may take the address of one before: the answered ones are marked.
  static bool Handled(YControl& window) { return window.GetHelpText() == YString("answered"); }
  // The mark is kept in the help text, which Run() prints for the newest window when answers are
  // left over, so a stuck window shows whether it had been answered.
  static void MarkHandled(YControl& window) { window.SetHelpText(YString("answered")); }
  // Null unless the newest window is a file window that is shown and not yet answered. The two
  // import windows of the long test are thus told apart even if they share an address.
  static YFileSelectionWindow* NewFileWindow() {
    auto* files = dynamic_cast<YFileSelectionWindow*>(dialog_test::NewestWindow());
    return files != nullptr && !Handled(*files) && files->IsWindowShown() ? files : nullptr;
  }
  // A file window: the folder typed into the path field and entered; in a save window the name
  // typed and Ok clicked, in an open one the file double-clicked; the information text typed first.
  void AnswerFiles(const std::string& name, const std::string& information = "") {
    // The two steps run long after this function has returned, so they share the window through a
    // heap cell: the first step fills it and the second reads it.
    auto window = std::make_shared<YControl*>(nullptr);
    const std::string out = folder.Native("out");
    // A step is a condition and the action to take once it holds. Steps are queued before the
    // button is clicked, because the click leads into modal loops.
    answers.steps.push_back({[this] { return !InputHeld() && NewFileWindow() != nullptr; }, [this, window, out] {
                               *window = NewFileWindow();
                               MarkHandled(**window);
                               seen.push_back(Printable((*window)->GetCaptionText()));
                               YFileSelectionForm& form = Form(*window);
                               TypeInto(*form.GetPathEdit(), out);
                               Stroke("Return");
                               input.Sync();
                             }});
    // Entering the folder takes effect only when the form has handled the keys, so the second step
    // waits for the folder and, in an open window, for the file to be listed. Acting sooner could
    // find no row to double-click.
    answers.steps.push_back({[window, out, name] {
                               return Printable(Form(*window).ChosenFolder()) == out && Listing(*window, name);
                             },
                             [this, window, name, information] {
                               YFileSelectionForm& form = Form(*window);
                               // Only some file windows have this field; the others skip it.
                               if (auto* info = dynamic_cast<YEdit*>(dialog_test::FindNamed(&form.GetCustomPanel(), "Info")))
                                 TypeInto(*info, information);
                               if (form.IsSaveMode()) {
                                 // The name is typed without an extension, and the window supplies
                                 // it: "drums" ends up as drums.ypresets and "all" as
                                 // all.presetbackup.
                                 TypeInto(*form.GetFileNameEdit(), name);
                                 PressCentre(form.GetOkButton());
                                 return;
                               }
                               YFileList& list = form.GetSelector().GetFileList();
                               for (std::int32_t row = 0; row < list.GetItemCount(); ++row) {
                                 if (Printable(list.GetItem(row)->GetText()) != name) continue;
                                 const YRect rect = list.GetItemRect(row);
                                 Press(list, {rect.left + 30, (rect.top + rect.bottom) / 2}, 2);
                               }
                             }});
  }
  // A message box: its text kept, the button of that answer clicked.
  void AnswerBox(std::int32_t answer) {
    // The button is chosen by its modal value, not by its caption. If no button has that value
    // nothing is clicked, the box stays open and Run() reports the timeout.
    answers.steps.push_back({[this] { return !InputHeld() && NewBox() != nullptr; }, [this, answer] {
                               YMessageBox* box = NewBox();
                               MarkHandled(*box);
                               seen.push_back(presets_test::Plain(box->GetInfo()->GetCaptionRef()->Get().GetText()));
                               for (std::int32_t i = 0; i < box->GetButtonCount(); ++i)
                                 if (box->GetButton(i)->GetModalValue() == answer) PressCentre(*box->GetButton(i));
                             }});
  }
  // A text dialog (the reports): its caption and text kept, Ok clicked.
  void AnswerReport() {
    // Caption and text go into one entry of seen, joined by ": ", as in "Backup: Backup has been
    // successful, ...".
    answers.steps.push_back({[this] { return !InputHeld() && NewReport() != nullptr; }, [this] {
                               YEditorDialog* dialog = NewReport();
                               MarkHandled(*dialog);
                               seen.push_back(Printable(dialog->GetCaptionText()) + ": " +
                                              presets_test::Plain(dialog->GetEditor()->GetText()));
                               PressCentre(*dialog_test::FindNamed(dialog, "Ok"));
                             }});
  }
  YEditorDialog* NewReport() {
    auto* dialog = dynamic_cast<YEditorDialog*>(dialog_test::NewestWindow());
    return dialog != nullptr && !Handled(*dialog) && dialog->IsWindowShown() ? dialog : nullptr;
  }
  YMessageBox* NewBox() {
    auto* box = dynamic_cast<YMessageBox*>(dialog_test::NewestWindow());
    return box != nullptr && !Handled(*box) && box->IsWindowShown() ? box : nullptr;
  }
  // The cast is unchecked, so the argument must be a file window, as NewFileWindow() returns it.
  static YFileSelectionForm& Form(YControl* window) {
    return *GetFileSelectionForm(*static_cast<YFileSelectionWindow*>(window));
  }
  // In a save window any folder will do; an open one must list the file.
  static bool Listing(YControl* window, const std::string& name) {
    if (Form(window).IsSaveMode()) return true;
    YFileList& list = Form(window).GetSelector().GetFileList();
    for (std::int32_t row = 0; row < list.GetItemCount(); ++row)
      if (Printable(list.GetItem(row)->GetText()) == name) return true;
    return false;
  }
  // Clicks the button and pumps until every answer is given, the modal loops are left and clicks
  // are taken again.
  void Run(YControl& button) {
    ClickCentre(button);
    // The presets window is the newest again only once the dialogs above it are gone. One call may
    // go through a whole chain, an import for example taking four steps, two for the file window
    // and one for each box, hence the larger limit.
    EXPECT_TRUE(PumpUntil(pump, [&] {
      return answers.steps.empty() && dialog_test::NewestWindow() == Window() && !InputHeld();
    }, 1500))
        << answers.steps.size() << " answers left, the newest window "
        << (dialog_test::NewestWindow() == nullptr ? "none" : Printable(dialog_test::NewestWindow()->GetName()) + " " +
                                                                  Printable(dialog_test::NewestWindow()->GetHelpText()));
    PumpUntil(pump, [] { return false; }, 5);
  }
  std::string Selected() { return Printable(Window()->GetTree().GetSelectedItem()->GetName()); }
  YControl& FolderButton(const char* name) { return *dialog_test::FindNamed(Window(), name); }
  // Header buttons are found through the button infos attached to the window, unlike the folder
  // buttons, which are found as named controls.
  YControl& HeaderButton(const char* name) {
    for (const auto& object : Window()->GetAttachedObjects())
      if (auto* info = dynamic_cast<YButtonInfo*>(object.get()); info != nullptr && info->name == YString::FromLatin1(name))
        if (info->button != nullptr) return *info->button;
    ADD_FAILURE() << "no " << name << " button";
    return *Window();
  }
  // The folder tree's rows.
  std::string Rows() {
    // The root has an empty name, so the text begins with a comma: row 0 adds nothing, row 1 adds
    // ",Bass". Folders within folders follow their parent.
    std::string rows;
    for (std::int32_t row = 0; row < Window()->GetTree().GetRowCount(); ++row)
      rows += (row == 0 ? "" : ",") + Printable(Window()->GetTree().GetRowItem(row)->GetName());
    return rows;
  }
  // Needs kind, which the test sets from the manager once the editor is open.
  std::string CollectionPath() const { return folder.Native("Tessvane/" + Printable(kind) + ".presets"); }
  // The collection file read anew.
  std::unique_ptr<YXMLItem> Stored() const {
    // The caller owns the tree, and FolderOf() returns a pointer into it. Using both in one
    // expression works because the temporary lives until the expression ends; a pointer kept
    // longer would dangle.
    auto stored = std::make_unique<YXMLItem>();
    stored->LoadFromFile(YString::FromLatin1(CollectionPath().c_str()));
    return stored;
  }
  static const YXMLItem* FolderOf(YXMLItem& collection, const char* name) {
    return collection.FindSubItemByAttribute(YString("Directory"), YHashedName("Name"), TextValue(YString::FromLatin1(name)));
  }
  // Names of the folder's items, with the information of each preset.
  static std::string Names(const YXMLItem* folder) {
    // Goes one level deep. Presets get brackets even without information and folders get none, as
    // in "kick[drum kick],snare[],Deep"; a null folder gives "missing".
    std::string text;
    if (folder == nullptr) return "missing";
    for (YXMLItem* child = folder->GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
      text += (text.empty() ? "" : ",") + Printable(child->GetAttributeString(YHashedName("name"),
                                                    child->GetAttributeString(YHashedName("Name"), YString())));
      if (child->GetName().CompareNoCase(YString("preset")) == 0)
        text += "[" + Printable(child->GetAttributeString(YHashedName("info"), YString())) + "]";
    }
    return text;
  }
  // Read in binary for an exact comparison; a file that cannot be opened gives an empty string.
  std::string Bytes(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  XTestAnswers answers;
  // Captions and texts of the answered windows in the order they appeared, compared as a whole at
  // the end of the test.
  std::vector<std::string> seen;
  YString kind;
};

TEST_F(X11PresetExchangeHost, ExportImportAddAndReplaceBackupDeleteRestore) {
  OpenEditor();
  ASSERT_FALSE(HasFatalFailure());
  folder.MakeFolder("out");
  kind = Manager().GetKind();
  // Drums with two schemes and a folder below, and Bass with one.
  YXMLItem& collection = Manager().GetCollection();
  // Empty information leaves the attribute out altogether, which Names() shows as "[]".
  const auto add = [](YXMLItem& in, const char* name, const char* info) {
    YXMLItem* preset = in.AddSubItem(YString("preset"));
    preset->SetAttribute(YHashedName("name"), TextValue(YString::FromLatin1(name)));
    if (*info != 0) preset->SetAttribute(YHashedName("info"), TextValue(YString::FromLatin1(info)));
    return preset;
  };
  const auto directory = [](YXMLItem& in, const char* name) {
    YXMLItem* made = in.AddSubItem(YString("Directory"));
    made->SetAttribute(YHashedName("Name"), TextValue(YString::FromLatin1(name)));
    return made;
  };
  YXMLItem* bass = directory(collection, "Bass");
  add(*bass, "b1", "");
  YXMLItem* drums = directory(collection, "Drums");
  add(*drums, "kick", "drum kick");
  add(*drums, "snare", "");
  add(*directory(*drums, "Deep"), "loop", "");
  ASSERT_TRUE(Manager().SavePresets());
  OpenPresetsWindow();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Rows(), ",Bass,Drums,Deep") << "the root, unnamed, and its folders";

  ClickAt(FolderPoint(2));
  ASSERT_TRUE(PumpUntil(pump, [&] { return Selected() == "Drums"; }));
  AnswerFiles("drums");
  Run(FolderButton("export"));
  {
    // The file holds the contents of Drums, not a Drums folder around them. Comparing with the
    // literal as well rules out that both sides are wrong in the same way.
    YXMLItem exported;
    ReadPresetExchangeFile(YString::FromLatin1(folder.Native("out/drums.ypresets").c_str()), exported);
    EXPECT_EQ(Names(&exported), Names(FolderOf(*Stored(), "Drums")));
    EXPECT_EQ(Names(&exported), "kick[drum kick],snare[],Deep");
  }

  ClickAt(FolderPoint(1));
  ASSERT_TRUE(PumpUntil(pump, [&] { return Selected() == "Bass"; }));
  AnswerFiles("drums.ypresets", "by me ");
  AnswerBox(1);  // Add
  AnswerBox(1);  // the count
  Run(FolderButton("import"));
  // The typed information is put before each preset's own: "by me " and "drum kick" give "by me
  // drum kick", while snare, which had none, gets "by me" without the trailing space.
  EXPECT_EQ(Names(FolderOf(*Stored(), "Bass")), "b1[],kick[by me drum kick],snare[by me],Deep");

  ClickAt(FolderPoint(1));
  ASSERT_TRUE(PumpUntil(pump, [&] { return Selected() == "Bass"; }));
  AnswerFiles("drums.ypresets");
  AnswerBox(2);  // Replace
  AnswerBox(1);
  Run(FolderButton("import"));
  // b1 is gone and the "by me" texts with it, so the old contents were replaced and not merged.
  EXPECT_EQ(Names(FolderOf(*Stored(), "Bass")), "kick[drum kick],snare[],Deep");
  const std::string before = Bytes(CollectionPath());

  AnswerFiles("all");
  AnswerReport();
  Run(HeaderButton("Backup"));
  ASSERT_TRUE(std::filesystem::exists(folder.Native("out/all.presetbackup")));

  // With the file removed, the restore has to create it again from the backup; an untouched file
  // would pass the comparison with before without any restore.
  std::filesystem::remove(CollectionPath());
  AnswerFiles("all.presetbackup");
  AnswerBox(3);  // Yes
  AnswerReport();
  Run(HeaderButton("Restore"));
  EXPECT_EQ(Bytes(CollectionPath()), before) << "the restored collection as it was backed up";
  // Bass has its own Deep since the import, so the name now appears twice, once under each parent.
  EXPECT_EQ(Rows(), ",Bass,Deep,Drums,Deep") << "the folders read again";

  const std::string file = Printable(kind) + ".presets";
  // The order of the entries is checked along with their texts. The count of 3 covers kick, snare
  // and the loop inside Deep; the folder itself is not counted.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "Export a preset directory", "Import a preset directory",
                      "Do you want to replace the contents of the selected folder or add the imported presets next to "
                      "existing presets?",
                      "3 new presets have been added.", "Import a preset directory",
                      "Do you want to replace the contents of the selected folder or add the imported presets next to "
                      "existing presets?",
                      "The contents have been replaced with 3 new presets.",
                      "Backup presets for all Vantorel software",
                      "Backup: Backup has been successful, processed 1 preset files:\n\n" + file,
                      "Restore presets from backup for all Vantorel software",
                      "Are you sure you want to replace all preset files for every Vantorel software with the "
                      "contents of the backup?",
                      "Restore from backup: Restore has been successful, processed 1 preset files:\n\n" + file}));
}

}  // namespace
