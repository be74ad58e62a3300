// The file selector in a real X11 window of the Xvfb stage: what the server shows equals the
// software drawer's golden, and XTest input opens a folder, chooses a file with a double click,
// asks on the Delete key with "No" focused, and a file list dropped from another client shows its
// first file.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "files/selector/FileSelectionBody.h"
#include "files/selector/YDirectorySelectionWindow.h"
#include "files/selector/YDirectoryTree.h"
#include "files/selector/YFileList.h"
#include "files/selector/YFileSelector.h"
#include "foundation/system/YFileFilter.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"
#include "tests/files/selector/SelectorFixtures.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/controls/looks/StyleConfigurationPictures.h"

namespace x11_file_selector_test {

using selector_test::ChosenLog;
using selector_test::Dialogs;

class X11FileSelector : public X11StyledTest<StubStyle> {
 protected:
  static constexpr YPoint kAt{60, 60};
  X11FileSelector()
      : dataHome("XDG_DATA_HOME", disk.Native("data")),
        home("HOME", disk.Native("home")),
        user("USER", "kelvory-test-user-without-drives") {
    disk.MakeFolder("home");
    YFile::ForgetSystemPaths();
  }
  ~X11FileSelector() override { YFile::ForgetSystemPaths(); }
  void SetUp() override {
    X11StyledTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    StartStyleFonts(fontFolder);
    const std::string library = ReadStyleFile(KELVORY_BUILT_IN_STYLE);
    ASSERT_FALSE(library.empty());
    pictures = std::make_unique<StyleConfigurationPictures>(library);
    desktop->SetDefaultStyle(pictures->style.get());
    for (const char* name : {"fs/Drums/Kicks", "fs/Drums/Snares", "fs/Loops", "fs/Vocals/.hidden"}) disk.MakeFolder(name);
    for (const char* file : {"Kick 1.wav", "Kick 2.wav", "Kick 10.flac", "notes.txt", "cover.png", "setup.exe"})
      disk.Write(std::string("fs/Drums/") + file, "x");
    filters.Add(YString("Samples"), YString("wav;flac;txt;png"));
  }
  // The selector's window, drawn as "GPU.xml" says: 0 software, 1 OpenGL.
  void Open(std::int32_t drawing) {
    GetGPUSettings().enable = drawing;
    window = std::make_unique<YControl>(desktop, YString("FileSelector"));
    KeepHandPlaced(window.get());
    window->SetSize({480, 300});
    ASSERT_TRUE(window->CreateNativeWindow({kAt.x, kAt.y, kAt.x + 479, kAt.y + 299}, false));
    selector = new YFileSelector(window.get(), YString("Selector"), disk.Path("fs"), &filters,
                                 YFileSelector::kStandardFlags | YFileSelector::ShowCaptions |
                                     YFileSelector::NavigationButtons);
    window->SetClientControl(selector);
    window->LayoutWindow();
    window->ShowWindow();
    ASSERT_TRUE(ShowsUp(*window));
  }
  // The golden's content: Drums selected, its third file too.
  void ShowDrums() {
    selector->GetTree().SelectPath(YString("Drums"), false);
    selector->Refresh(YString("Kick 2.wav"));
    window->UpdateWindowNow();
    Settle(100);
  }
  void TearDown() override {
    window.reset();
    if (pictures != nullptr) desktop->SetDefaultStyle(&style);
    pictures.reset();
    X11StyledTest::TearDown();
    StopStyleFonts();
    GetResourceStore().Clear();
  }
  // A point of a control on the screen.
  YPoint OnScreen(const YControl& control, YPoint at) const {
    return {kAt.x + control.GetWindowPosition().x + at.x, kAt.y + control.GetWindowPosition().y + at.y};
  }
  void ClickAt(YPoint point, int clicks = 1) {
    input.MovePointer(point.x, point.y);
    input.Sync();
    Settle(50);
    input.Click(1, clicks);
    input.Sync();
    Settle(150);
  }

  TemporaryFolder disk;
  TemporaryFolder fontFolder;
  ScopedEnvironment dataHome, home, user;
  std::unique_ptr<StyleConfigurationPictures> pictures;
  YFileFilterList filters;
  std::unique_ptr<YControl> window;
  YFileSelector* selector = nullptr;
};

TEST_F(X11FileSelector, TheWindowShowsTheGolden) {
  Open(0);
  ShowDrums();
  YBitmap screen(window->GetSize());
  ASSERT_TRUE(
      backend->ReadWindowPixels(system->GetWindowRecord(*window)->window.id, YBitmapWriter(screen).Pixels(), 480, 300));
  ExpectScreenMatchesGolden(screen, "file_selector_drums");
}

TEST_F(X11FileSelector, TheOpenGLDrawerShowsTheGoldenWithinOneStep) {
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's driver loses a few blocks of its own when the display connection closes.
  __lsan::ScopedDisabler mesaLosesBlocksOnClose;
#endif
  Open(1);
  if (system->GetWindowRecord(*window)->openGL == nullptr) GTEST_SKIP() << "no OpenGL on this display";
  ShowDrums();
  // The back bitmap goes through a texture: one step of rounding per channel at most.
  YBitmap screen;
  ASSERT_TRUE(system->TakeScreenshot(*window, screen));
  ExpectScreenMatchesGolden(screen, "file_selector_drums", 1, "file_selector_drums_opengl");
}

TEST_F(X11FileSelector, OpenChooseAskAndDrop) {
  Open(0);
  ChosenLog chosen;
  selector->FileChosen.AddHandler(&chosen, &ChosenLog::Chosen);
  YDirectoryTree& tree = selector->GetTree();
  ASSERT_EQ(tree.GetRowCount(), 4) << "Root, Drums, Loops, Vocals";
  const YRect drums = tree.GetRowRect(1);
  const std::int32_t middle = (drums.top + drums.bottom) / 2;
  // The expander opens Drums; a click on its name selects it and lists its files.
  ClickAt(OnScreen(tree, {tree.GetFrameRect().left + 2 + 14 + 5, middle}));
  EXPECT_EQ(tree.GetRowCount(), 6);
  ClickAt(OnScreen(tree, {drums.left + 80, middle}));
  ASSERT_EQ(tree.GetSelectedNode(), tree.GetRowItem(1));
  YFileList& list = selector->GetFileList();
  ASSERT_EQ(list.GetItemCount(), 5);
  // A double click on a file chooses it.
  const YRect second = list.GetItemRect(1);
  ClickAt(OnScreen(list, {second.left + 40, (second.top + second.bottom) / 2}), 2);
  EXPECT_EQ(list.GetSelectedRow(), 1);
  EXPECT_EQ(chosen.Joined(), "chosen");

  // The Delete key asks with "No" focused; Enter keeps the file.
  Dialogs dialogs;
  std::string focused;
  dialogs.Then(Dialogs::NoteFocusedDefault(focused, [this](YControl&) {
    input.Key("Return", true);
    input.Key("Return", false);
    input.Sync();
  }));
  input.Key("Delete", true);
  input.Key("Delete", false);
  input.Sync();
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return !dialogs.seen.empty(); }, 5000));
  Settle(200);
  EXPECT_EQ(dialogs.Seen(), "Question: Are you sure you want to delete the file?<p><p singleline=1><cred>Kick 1.wav</cred>");
  EXPECT_EQ(focused, "No");
  EXPECT_TRUE(disk.Has("fs/Drums/Kick 1.wav"));

  // Another client drops two files: the first one's folder opens with it selected.
  disk.Write("fs/Loops/Break.wav", "x");
  const std::string uris = "file://" + disk.Native("fs/Loops/Break.wav") + "\r\nfile://" + disk.Native("fs/Drums/Kick 2.wav") + "\r\n";
  std::atomic<int> taken{-1};
  const auto target = system->GetWindowRecord(*window)->window.id;
  std::thread source([&] { taken = platform::X11TestInput().DropFiles(target, uris) ? 1 : 0; });
  PumpMessagesUntil(*system, [&] { return taken.load() >= 0; }, 5000);
  source.join();
  EXPECT_EQ(taken.load(), 1);
  ASSERT_NE(tree.GetSelectedNode(), nullptr);
  EXPECT_EQ(Printable(tree.GetSelectedNode()->GetRelativePath()), "Loops");
  EXPECT_EQ(Printable(list.GetSelectedPath()), Printable(disk.Path("fs/Loops/Break.wav")));
}

// The file selection windows on the server, drawn by the software drawer and by OpenGL, show the
// headless goldens: exactly, and within one step of rounding per channel.
class X11FileSelectionWindows : public X11FileSelector {
 protected:
  void SetUp() override {
    X11FileSelector::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    InstallFileSelectionBody();
    // The goldens' tree.
    std::filesystem::remove_all(disk.Native("fs"));
    for (const char* name : {"fs/Drums/Kicks", "fs/Loops"}) disk.MakeFolder(name);
    for (const char* file : {"Kick 1.wav", "Kick 2.wav", "Kick 10.flac", "notes.txt"})
      disk.Write(std::string("fs/Drums/") + file, "x");
  }
  void TearDown() override {
    RemoveFileSelectionBody();
    X11FileSelector::TearDown();
  }
  // With a focused edit, the picture is taken just after its caret blinked on, as the golden has it.
  void Expect(YControl& shown, const char* golden, std::int32_t drawing, const YEdit* focused = nullptr) {
    SCOPED_TRACE(golden);
    shown.GrowToMinimalSize(true);
    shown.LayoutWindow();
    shown.ShowWindow();
    ASSERT_TRUE(ShowsUp(shown));
    if (drawing == 1 && system->GetWindowRecord(shown)->openGL == nullptr) GTEST_SKIP() << "no OpenGL on this display";
    if (focused != nullptr) {
      ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return !focused->IsCaretShown(); }, 1000));
      ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return focused->IsCaretShown(); }, 1000));
    }
    shown.UpdateWindowNow();
    Settle(focused != nullptr ? 20 : 100);
    YBitmap screen;
    ASSERT_TRUE(system->TakeScreenshot(shown, screen));
    ExpectScreenMatchesGolden(screen, golden, drawing, std::string(golden) + (drawing == 1 ? "_opengl" : ""));
  }
  void ShowAll(std::int32_t drawing) {
    GetGPUSettings().enable = drawing;
    YControl owner(desktop, YString("Owner"));
    YFileFilterList audio;
    audio.Add(YString("Audio files"), YString("wav;flac"));
    {
      YFileSelectionWindow load(&owner, YString("Golden"), false, YString("Load"), audio, disk.Path("fs"),
                                YFileSelector::kStandardFlags);
      YFileSelectionForm& form = *GetFileSelectionForm(load);
      form.GoToPath(YString("Drums"));
      form.SetFileName(YString("Kick 2.wav"));
      ASSERT_NO_FATAL_FAILURE(Expect(load, "file_selection_window_load", drawing));
      if (IsSkipped()) return;
    }
    audio.Add(YString("Text files"), YString("txt"));
    {
      YFileSelectionWindow save(&owner, YString("GoldenSave"), true, YString("Save"), audio, disk.Path("fs"),
                                YFileSelector::kStandardFlags);
      YFileSelectionForm& form = *GetFileSelectionForm(save);
      form.GoToPath(YString("Drums"));
      form.GetFileNameEdit()->SetText(YString("Kick 3"));
      ASSERT_NO_FATAL_FAILURE(Expect(save, "file_selection_window_save", drawing, form.GetFileNameEdit()));
    }
    YDirectorySelectionWindow folders(&owner, YString("Golden"), YString("Folder"), disk.Path("fs"), true);
    folders.GetTree().SelectPath(YString("Drums"), false);
    Expect(folders, "directory_selection_window", drawing);
  }
};

TEST_F(X11FileSelectionWindows, TheSoftwareDrawerShowsTheGoldens) { ShowAll(0); }

TEST_F(X11FileSelectionWindows, TheOpenGLDrawerShowsTheGoldensWithinOneStep) {
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's driver loses a few blocks of its own when the display connection closes.
  __lsan::ScopedDisabler mesaLosesBlocksOnClose;
#endif
  ShowAll(1);
}

}  // namespace x11_file_selector_test
