#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../XTestAnswers.h"
#include "HostedProductEditor.h"
#include "HostedToneLevels.h"
#include "files/selector/FileSelectionBody.h"
#include "files/selector/YFileList.h"
#include "files/selector/YFileSelector.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/dialogs/YFileSelectionWindow.h"
#include "gui/controls/looks/YStandardControlLooks.h"
#include "gui/controls/menus/YMenuItem.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/plugin/WindowScreenShots.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/editors/plugin/controls/YImageSliderControl.h"
#include "gui/editors/plugin/controls/YImageValueControl.h"
#include "gui/windows/YWindowSystem.h"
#include "plugin/base/PluginBaseCalls.h"
#include "storage/files/YFile.h"
#include "support/StringPrinting.h"
#include "support/X11EditorHostTest.h"
#include "tests/gui/styles/StyleTestSupport.h"

// The product's file windows as a user meets them in a host, through both adapters on a real X
// server, every step an XTest click or key: the main menu's "Save screenshot" writes the PNG the
// user named, and Ctrl-click on the copy button saves the settings to a file that Alt-click loads
// back, the host told every value the load changed.
namespace {

// A point of the editor's background that no control covers, in its pixels at 100%.
constexpr YPoint kBackground{6, 508};

class X11FileWindowsHost : public X11EditorHostTest {
 protected:
  // Every folder the product may write to lies in the test's own.
  X11FileWindowsHost()
      : home("HOME", folder.Native()), configHome("XDG_CONFIG_HOME", folder.Native("config")),
        cacheHome("XDG_CACHE_HOME", folder.Native("cache")), stateHome("XDG_STATE_HOME", folder.Native("state")),
        documentsDir("XDG_DOCUMENTS_DIR", folder.Native("documents")), dataDirs("XDG_DATA_DIRS", folder.Native("none")) {
    YFile::ForgetSystemPaths();
  }
  void SetUp() override {
    X11EditorHostTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    folder.MakeFolder("out");
    builtIn = std::make_unique<BuiltInStyleInUse>(KELVORY_BUILT_IN_STYLE);
    YStandardControlLooks::InstallIfNone();
  }
  void TearDown() override {
    hosted.reset();
    builtIn.reset();
    X11EditorHostTest::TearDown();
  }

  // The editor through the adapter, embedded in the test's window.
  void Open(bool vst3) {
    hosted = MakeHostedEditor(vst3);
    hosted->Start(512);
    ASSERT_TRUE(hosted->Open(ParentHandle()));
    std::uint32_t version = 0, flags = 0;
    ASSERT_TRUE(PumpUntil(pump, [&] { return input.FindEmbeddedChild(parent, version, flags) != 0; }));
    editor = dynamic_cast<YProductGUIEditor*>(plugin_calls::GetEditorRoot(hosted->Plugin()));
    ASSERT_NE(editor, nullptr);
    // Long enough for the first paint to reach the server.
    PumpUntil(pump, [] { return false; }, 20);
  }
  // A point of the editor on the screen: it lies at the top left of the host's window.
  static YPoint OnEditor(YControl& control, YPoint offset) {
    const YPoint inside = control.GetWindowPosition();
    return {kParentX + inside.x + offset.x, kParentY + inside.y + offset.y};
  }
  void Settle() {
    input.Sync();
    for (int round = 0; round < 4; ++round) pump();
  }
  // A window that hides swallows the clicks of the next 100 ms: each answer waits for the end.
  bool InputHeld() { return editor->GetWindowSystem()->IsInputHeld(); }
  // A new window may take the address of one before: the answered ones are marked.
  static bool Handled(YControl& window) { return window.GetHelpText() == YString("answered"); }
  static void MarkHandled(YControl& window) { window.SetHelpText(YString("answered")); }
  static YFileSelectionWindow* NewFileWindow() {
    auto* files = dynamic_cast<YFileSelectionWindow*>(dialog_test::NewestWindow());
    return files != nullptr && !Handled(*files) && files->IsWindowShown() ? files : nullptr;
  }
  static YFileSelectionForm& Form(YControl* window) {
    return *GetFileSelectionForm(*static_cast<YFileSelectionWindow*>(window));
  }
  // The main menu's row of that label clicked once the menu shows.
  void AnswerMenu(const std::string& label) {
    answers.steps.push_back({[this] {
                               auto* menu = dynamic_cast<YPopupMenu*>(dialog_test::NewestWindow());
                               return !InputHeld() && menu != nullptr && menu->IsWindowShown();
                             },
                             [this, label] {
                               auto& menu = *static_cast<YPopupMenu*>(dialog_test::NewestWindow());
                               for (std::int32_t row = 0; row < menu.GetItemCount(); ++row) {
                                 const std::string caption = Printable(menu.GetMenuItem(row)->GetCaption(0).GetText());
                                 if (caption.find("<b>" + label + "</b>") == std::string::npos) continue;
                                 const YRect item = menu.GetItemRect(row);
                                 PressOn(input, menu, {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
                                 return;
                               }
                               ADD_FAILURE() << "no row " << label;
                               menu.EndModal(2);
                             }});
  }
  // A save window: the out folder typed into the path field and entered, the name typed and Ok
  // clicked.
  void AnswerSave(const std::string& name) {
    auto window = std::make_shared<YControl*>(nullptr);
    const std::string out = folder.Native("out");
    answers.steps.push_back({[this] { return !InputHeld() && NewFileWindow() != nullptr; }, [this, window, out] {
                               *window = NewFileWindow();
                               MarkHandled(**window);
                               seen.push_back(Printable((*window)->GetName()) + " " + Printable((*window)->GetCaptionText()));
                               TypeIntoField(input, *Form(*window).GetPathEdit(), out);
                               StrokeKey(input, "Return");
                               input.Sync();
                             }});
    answers.steps.push_back({[window, out] { return Printable(Form(*window).ChosenFolder()) == out; },
                             [this, window, name] {
                               YFileSelectionForm& form = Form(*window);
                               EXPECT_TRUE(form.IsSaveMode());
                               TypeIntoField(input, *form.GetFileNameEdit(), name);
                               PressCentreOf(input, form.GetOkButton());
                             }});
  }
  // A load window: where it opens, the selected file's name kept; Ok clicked.
  void AnswerLoad() {
    answers.steps.push_back({[this] { return !InputHeld() && NewFileWindow() != nullptr; }, [this] {
                               YControl* window = NewFileWindow();
                               MarkHandled(*window);
                               seen.push_back(Printable(window->GetName()) + " " + Printable(window->GetCaptionText()));
                               YFileSelectionForm& form = Form(window);
                               const YFileList& list = form.GetSelector().GetFileList();
                               const YFileListRow* row = list.GetRow(list.GetSelectedRow());
                               seen.push_back(Printable(form.ChosenFolder()) + "/" +
                                              (row != nullptr ? Printable(row->GetText()) : std::string("(none)")));
                               PressCentreOf(input, form.GetOkButton());
                             }});
  }
  // Pumps until every answer is given, the modal loops are left and clicks are taken again.
  void FinishAnswers() {
    EXPECT_TRUE(PumpUntil(pump, [&] {
      return answers.steps.empty() && dynamic_cast<YFileSelectionWindow*>(dialog_test::NewestWindow()) == nullptr &&
             !InputHeld();
    }, 1500)) << answers.steps.size() << " answers left";
    Settle();
  }
  // The copy button clicked with that key held, as a user holds it until the window shows, or
  // lets it go at once, before the click is handled.
  void ClickCopyButtonWith(const char* key, bool letGoAtOnce) {
    YControl* copy = dialog_test::FindNamed(editor, "copyab");
    ASSERT_NE(copy, nullptr);
    const YPoint at = OnEditor(*copy, {copy->GetSize().width / 2, copy->GetSize().height / 2});
    input.MovePointer(at.x, at.y);
    Settle();
    input.Key(key, true);
    input.Click(1);
    if (letGoAtOnce) input.Key(key, false);
    input.Sync();
    if (letGoAtOnce) return;
    answers.steps.push_front({[this] { return NewFileWindow() != nullptr; }, [this, key] {
                                input.Key(key, false);
                                input.Sync();
                              }});
  }
  template <class Control>
  Control* Placed(const char* name) {
    for (const YControlPlacement& placed : editor->GetPlacements()) {
      auto* control = dynamic_cast<Control*>(placed.control);
      if (control != nullptr && Printable(control->GetName()) == name) return control;
    }
    return nullptr;
  }

  // The host's own copy of every row: read whole, then each value the plug-in tells it, and read
  // whole again where it is asked to.
  void ReadAllRows() {
    for (std::int32_t row = 0; row < hosted->Plugin().GetRowCount(); ++row) hostCopy[row] = hosted->HostValue(row);
  }
  void FollowHost() {
    for (const auto& [row, value] : hosted->TakeTold()) {
      if (row < 0) {
        ReadAllRows();
      } else {
        hostCopy[row] = value;
      }
    }
  }

  // The tones' levels through the editor's instance. Rows the sound moves (the meters, what the
  // auto-EQ adapts) are marked as readings: they follow the sound, not the settings.
  std::vector<double> ListenMarkingReadings() {
    std::vector<double> before;
    for (std::int32_t row = 0; row < hosted->Plugin().GetRowCount(); ++row) before.push_back(hosted->HostValue(row));
    const std::vector<double> levels = HostedToneLevels(*hosted);
    Settle();
    for (std::int32_t row = 0; row < hosted->Plugin().GetRowCount(); ++row)
      if (hosted->HostValue(row) != before[static_cast<std::size_t>(row)]) reading[static_cast<std::size_t>(row)] = true;
    return levels;
  }
  // A right click on the background: the main menu opens there.
  void RightClickBackground() {
    input.MovePointer(kParentX + kBackground.x, kParentY + kBackground.y);
    Settle();
    input.Click(3);
    input.Sync();
  }
  void SaveScreenshot(bool vst3);
  void CloseScreenshotWindowRounds(bool vst3);
  void SaveAndLoadSettings(bool vst3);

  ScopedEnvironment home, configHome, cacheHome, stateHome, documentsDir, dataDirs;
  std::unique_ptr<BuiltInStyleInUse> builtIn;
  std::unique_ptr<HostedProductEditor> hosted;
  YProductGUIEditor* editor = nullptr;
  std::function<void()> pump = [this] {
    if (hosted != nullptr) hosted->Pump();
  };
  XTestAnswers answers;
  std::vector<std::string> seen;
  std::map<std::int32_t, double> hostCopy;
  std::vector<bool> reading;
};

// A right click on the background opens the main menu; "Save screenshot", the name "shot" typed
// and Ok write shot.png, a picture of the editor at its size.
void X11FileWindowsHost::SaveScreenshot(bool vst3) {
  ASSERT_NO_FATAL_FAILURE(Open(vst3));
  AnswerMenu("Save screenshot");
  AnswerSave("shot");
  RightClickBackground();
  FinishAnswers();
  EXPECT_EQ(seen, std::vector<std::string>{"File_SystemDialog Save screenshot"});
  ASSERT_TRUE(folder.Has("out/shot.png")) << "written with the extension added";
  YBitmap written;
  written.LoadPNGFile(folder.Path("out/shot.png"));
  EXPECT_EQ(written.GetWidth(), editor->GetSize().width);
  EXPECT_EQ(written.GetHeight(), editor->GetSize().height);
  YBitmap now;
  GetWindowScreenShot(*editor, now);
  ASSERT_EQ(now.GetWidth(), written.GetWidth());
  ASSERT_EQ(now.GetHeight(), written.GetHeight());
  const std::int32_t count = now.GetWidth() * now.GetHeight();
  EXPECT_TRUE(std::equal(now.GetPixels(), now.GetPixels() + count, written.GetPixels())) << "the editor's pixels";
  hosted->Close();
}

// The ways a user leaves a file window without choosing: its Cancel button, the Escape key, and
// the close a window manager asks for.
enum class Leave { kCancel, kEscape, kClose };

// "Save screenshot" opened and left twenty times in one editor, each way in turn: nothing is
// written, the server holds no more windows than before the first round, and the editor still
// opens its menu on a click.
void X11FileWindowsHost::CloseScreenshotWindowRounds(bool vst3) {
  ASSERT_NO_FATAL_FAILURE(Open(vst3));
  const int windowsBefore = input.CountWindows();
  ASSERT_GT(windowsBefore, 0);
  constexpr Leave kWays[] = {Leave::kCancel, Leave::kEscape, Leave::kClose};
  for (int round = 0; round < 20; ++round) {
    const Leave way = kWays[round % 3];
    AnswerMenu("Save screenshot");
    answers.steps.push_back({[this] { return !InputHeld() && NewFileWindow() != nullptr; }, [this, way, windowsBefore] {
                               YControl* window = NewFileWindow();
                               MarkHandled(*window);
                               seen.push_back(Printable(window->GetCaptionText()));
                               EXPECT_GT(input.CountWindows(), windowsBefore) << "the count sees the window";
                               switch (way) {
                                 case Leave::kCancel: PressCentreOf(input, Form(window).GetCancelButton()); break;
                                 case Leave::kEscape: StrokeKey(input, "Escape"); break;
                                 case Leave::kClose:
                                   EXPECT_TRUE(input.RequestClose(YWindowSystem::GetNativeHandle(*window)));
                                   break;
                               }
                               input.Sync();
                             }});
    RightClickBackground();
    FinishAnswers();
    ASSERT_EQ(seen.size(), std::size_t(round + 1)) << "round " << round;
  }
  EXPECT_EQ(seen, std::vector<std::string>(20, "Save screenshot"));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Native()))
    EXPECT_NE(entry.path().extension(), ".png") << entry.path();
  int windowsAfter = -1;
  EXPECT_TRUE(PumpUntil(pump, [&] { return (windowsAfter = input.CountWindows()) <= windowsBefore; }))
      << windowsAfter - windowsBefore << " windows left";

  bool menuShown = false;
  answers.steps.push_back({[this] {
                             auto* menu = dynamic_cast<YPopupMenu*>(dialog_test::NewestWindow());
                             return !InputHeld() && menu != nullptr && menu->IsWindowShown();
                           },
                           [this, &menuShown] {
                             menuShown = true;
                             StrokeKey(input, "Escape");
                             input.Sync();
                           }});
  RightClickBackground();
  EXPECT_TRUE(PumpUntil(pump, [&] {
    auto* menu = dynamic_cast<YPopupMenu*>(dialog_test::NewestWindow());
    return answers.steps.empty() && (menu == nullptr || !menu->IsWindowShown());
  }));
  EXPECT_TRUE(menuShown) << "the editor answers a click";
  hosted->Close();
}

// Ctrl-click on the copy button saves Bright.settings where the user typed; a fader and a knob
// moved, Alt-click opens the load window there with the file selected, and Ok brings back every
// value, each one the host was told, and the sound within 0.1 dB.
void X11FileWindowsHost::SaveAndLoadSettings(bool vst3) {
  ASSERT_NO_FATAL_FAILURE(Open(vst3));
  YAudioPlugin& plugin = hosted->Plugin();
  AnswerSave("Bright");
  // Ctrl let go before the click is handled: the click still holds it.
  ClickCopyButtonWith("Control_L", true);
  FinishAnswers();
  ASSERT_TRUE(folder.Has("out/Bright.settings"));
  EXPECT_EQ(folder.Read("out/Bright.settings").substr(0, 1), "$");
  std::vector<double> saved;
  for (std::int32_t row = 0; row < plugin.GetRowCount(); ++row) saved.push_back(hosted->HostValue(row));
  reading.assign(saved.size(), false);
  const std::vector<double> savedSound = ListenMarkingReadings();

  // A drag up the fader's cap and three wheel notches on the knob.
  auto* fader = Placed<YImageSliderControl>("4");
  auto* knob = Placed<YImageValueControl>("2");
  ASSERT_NE(fader, nullptr);
  ASSERT_NE(knob, nullptr);
  const YRectF cap = fader->GetHandleRect();
  const YPoint grip = OnEditor(*fader, {int((cap.left + cap.right) / 2), int((cap.top + cap.bottom) / 2)});
  input.MovePointer(grip.x, grip.y);
  Settle();
  input.Button(1, true);
  for (int dy = 4; dy <= 60; dy += 4) {
    input.MovePointer(grip.x, grip.y - dy);
    Settle();
  }
  input.Button(1, false);
  const YPoint knobAt = OnEditor(*knob, {knob->GetSize().width / 2, knob->GetSize().height / 2});
  input.MovePointer(knobAt.x, knobAt.y);
  Settle();
  for (int notch = 0; notch < 3; ++notch) input.Click(4);
  Settle();
  std::int32_t moved = 0;
  for (std::int32_t row = 0; row < plugin.GetRowCount(); ++row)
    if (!reading[static_cast<std::size_t>(row)] && std::fabs(hosted->HostValue(row) - saved[static_cast<std::size_t>(row)]) > 1e-6)
      ++moved;
  ASSERT_GE(moved, 2) << "the fader and the knob moved";
  const std::vector<double> movedSound = ListenMarkingReadings();
  double change = 0.0;
  for (std::size_t t = 0; t < savedSound.size(); ++t) change = std::max(change, std::fabs(movedSound[t] - savedSound[t]));
  EXPECT_GT(change, 0.5) << "the moves change the sound";

  hosted->TakeTold();
  ReadAllRows();
  AnswerLoad();
  ClickCopyButtonWith("Alt_L", false);
  FinishAnswers();
  FollowHost();
  EXPECT_EQ(seen, (std::vector<std::string>{"File_SaveSettings Save settings", "File_SaveSettings Load settings",
                                            folder.Native("out") + "/Bright.settings"}));
  for (std::int32_t row = 0; row < plugin.GetRowCount(); ++row) {
    if (!reading[static_cast<std::size_t>(row)]) {
      EXPECT_NEAR(hosted->HostValue(row), saved[static_cast<std::size_t>(row)], 1e-6) << "row " << row << " loaded";
    }
    EXPECT_NEAR(hostCopy[row], hosted->HostValue(row), 1e-6) << "row " << row << " as the host has it";
  }
  const std::vector<double> loadedSound = HostedToneLevels(*hosted);
  for (std::size_t t = 0; t < savedSound.size(); ++t) EXPECT_NEAR(loadedSound[t], savedSound[t], 0.1) << kToneHz[t] << " Hz";
  hosted->Close();
}

TEST_F(X11FileWindowsHost, VST3SaveScreenshotWritesThePNGTheUserNamed) { SaveScreenshot(true); }
TEST_F(X11FileWindowsHost, VST2SaveScreenshotWritesThePNGTheUserNamed) { SaveScreenshot(false); }
TEST_F(X11FileWindowsHost, VST3ScreenshotWindowLeftTwentyTimesLeavesNoWindow) { CloseScreenshotWindowRounds(true); }
TEST_F(X11FileWindowsHost, VST2ScreenshotWindowLeftTwentyTimesLeavesNoWindow) { CloseScreenshotWindowRounds(false); }
TEST_F(X11FileWindowsHost, VST3CtrlClickSavesTheSettingsAndAltClickLoadsThemBackTellingTheHost) {
  SaveAndLoadSettings(true);
}
TEST_F(X11FileWindowsHost, VST2CtrlClickSavesTheSettingsAndAltClickLoadsThemBackTellingTheHost) {
  SaveAndLoadSettings(false);
}

}  // namespace

