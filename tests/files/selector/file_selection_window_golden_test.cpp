/*
 * Renders three selection windows and compares their screenshots with stored golden pictures.
 * SetUp starts the fonts, puts the style in place and writes the files, and TearDown takes these
 * away again. In between, the test brings a window into the state wanted and hands it to Expect,
 * which sizes, lays out and shows it before the shot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "files/selector/FileSelectionBody.h"
#include "files/selector/YDirectorySelectionWindow.h"
#include "files/selector/YDirectoryTree.h"
#include "files/selector/YFileList.h"
#include "files/selector/YFileSelector.h"
#include "foundation/system/YFileFilter.h"
#include "support/GoldenImages.h"
#include "tests/files/selector/SelectorFixtures.h"
#include "tests/gui/controls/looks/StyleConfigurationPictures.h"

// The file selection windows in the built-in style on a fixture tree: loading with the Drums
// folder selected, saving with a filter button and a typed name, and the directory window.
namespace file_selection_window_golden_test {

class FileSelectionWindowGolden : public selector_test::SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    StartStyleFonts(fontFolder);
    InstallFileSelectionBody();
    const std::string library = ReadStyleFile(KELVORY_BUILT_IN_STYLE);
    // A failure here skips the test body but not TearDown, which copes with pictures still being
    // null.
    ASSERT_FALSE(library.empty());
    pictures = std::make_unique<StyleConfigurationPictures>(library);
    desktop->SetDefaultStyle(pictures->style.get());
    Folders({"fs/Drums/Kicks", "fs/Loops"});
    for (const char* file : {"Kick 1.wav", "Kick 2.wav", "Kick 10.flac", "notes.txt"})
      disk.Write(std::string("fs/Drums/") + file, "x");
  }
  void TearDown() override {
    RemoveFileSelectionBody();
    // The desktop must let go of the style before pictures, which owns it, is destroyed.
    desktop->SetDefaultStyle(&treeStyle);
    pictures.reset();
    SelectorTest::TearDown();
    StopStyleFonts();
    GetResourceStore().Clear();
  }
  void Expect(YControl& shown, const char* golden) {
    shown.GrowToMinimalSize(true);
    shown.LayoutWindow();
    shown.ShowWindow();
    // Lets posted work finish, so that the shot shows the settled window.
    DrainGuiQueue();
    YBitmap shot;
    // A fatal failure leaves just this helper; the test goes on with its next window.
    ASSERT_TRUE(system->TakeScreenshot(shown, shot));
    GoldenImages::ExpectMatchesGolden(shot, golden);
    DrainGuiQueue();
  }

  TemporaryFolder fontFolder;
  std::unique_ptr<StyleConfigurationPictures> pictures;
};

TEST_F(FileSelectionWindowGolden, LoadSaveAndDirectoryWindows) {
  YFileFilterList audio;
  audio.Add(YString("Audio files"), YString("wav;flac"));
  {
    YFileSelectionWindow load(window, YString("Golden"), false, YString("Load"), audio, Path("fs"),
                              YFileSelector::kStandardFlags);
    YFileSelectionForm& form = *GetFileSelectionForm(load);
    form.GoToPath(YString("Drums"));
    form.SetFileName(YString("Kick 2.wav"));
    Expect(load, "file_selection_window_load");
  }
  // The second type is what gives the saving window its filter button. The loading window is
  // already destroyed, so its picture keeps one type.
  audio.Add(YString("Text files"), YString("txt"));
  {
    YFileSelectionWindow save(window, YString("GoldenSave"), true, YString("Save"), audio, Path("fs"),
                              YFileSelector::kStandardFlags);
    YFileSelectionForm& form = *GetFileSelectionForm(save);
    form.GoToPath(YString("Drums"));
    form.GetFileNameEdit()->SetText(YString("Kick 3"));
    Expect(save, "file_selection_window_save");
  }
  YDirectorySelectionWindow folders(window, YString("Golden"), YString("Folder"), Path("fs"), true);
  folders.GetTree().SelectPath(YString("Drums"), false);
  Expect(folders, "directory_selection_window");
}

}  // namespace file_selection_window_golden_test
