/*
 * Draws the file selector and two popup menus of its directory tree in the built-in style and
 * compares the pixels with stored pictures. Both tests take the same path: they read the style
 * file, build the object that owns the style, make that style the desktop's default, and then
 * create the controls and take a screenshot. The style must be in place before the controls are
 * made and laid out. The fixture owns it through a member, so it lives on after the test body, and
 * TearDown takes it away from the desktop before destroying it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "files/selector/YDirectoryTree.h"
#include "files/selector/YFileList.h"
#include "files/selector/YFileSelector.h"
#include "foundation/system/YFileFilter.h"
#include "support/GoldenImages.h"
#include "tests/files/selector/SelectorFixtures.h"
#include "tests/gui/controls/looks/StyleConfigurationPictures.h"
#include "gui/controls/base/ModalRunner.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/controls/richtext/YRichTextCaptionPainter.h"

// The file selector in the built-in style, as every window makes it (both command bars, a
// decorated tree, icons) with captions and the navigation buttons, on a fixture tree: the Drums
// folder open and selected, its second file selected.
namespace file_selector_golden_test {

class FileSelectorGolden : public selector_test::SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    StartStyleFonts(fontFolder);
  }
  void TearDown() override {
    // The desktop was given a pointer to the style inside pictures, so the fixture's own style
    // goes back first. With the two steps swapped the desktop would point at a destroyed style.
    desktop->SetDefaultStyle(&treeStyle);
    pictures.reset();
    SelectorTest::TearDown();
    StopStyleFonts();
    GetResourceStore().Clear();
  }

  TemporaryFolder fontFolder;
  std::unique_ptr<StyleConfigurationPictures> pictures;
};

TEST_F(FileSelectorGolden, TheTreeBesideTheFilesOfTheSelectedFolder) {
  const std::string library = ReadStyleFile(KELVORY_BUILT_IN_STYLE);
  ASSERT_FALSE(library.empty());
  pictures = std::make_unique<StyleConfigurationPictures>(library);
  desktop->SetDefaultStyle(pictures->style.get());
  Folders({"fs/Drums/Kicks", "fs/Drums/Snares", "fs/Loops", "fs/Vocals/.hidden"});
  for (const char* file : {"Kick 1.wav", "Kick 2.wav", "Kick 10.flac", "notes.txt", "cover.png", "setup.exe"})
    disk.Write(std::string("fs/Drums/") + file, "x");
  // Declared before the window, so it is destroyed after the selector that was given its address.
  YFileFilterList filters;
  filters.Add(YString("Samples"), YString("wav;flac;txt;png"));
  std::unique_ptr<YControl> shown = MakeGoldenWindow("FileSelector", {480, 300});
  ASSERT_NE(shown, nullptr);
  auto* selector = new YFileSelector(shown.get(), YString("Selector"), Path("fs"), &filters,
                                     YFileSelector::kStandardFlags | YFileSelector::ShowCaptions |
                                         YFileSelector::NavigationButtons);
  // Selects the folder without notification; the Refresh that follows lists it and selects the
  // named file. setup.exe matches none of the four patterns, so five of the six files remain.
  selector->GetTree().SelectPath(YString("Drums"), false);
  selector->Refresh(YString("Kick 2.wav"));
  ASSERT_EQ(selector->GetFileList().GetSelectedRow(), 2) << "after cover.png and Kick 1.wav";
  shown->SetClientControl(selector);
  shown->LayoutWindow();
  shown->ShowWindow();
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*shown, shot));
  GoldenImages::ExpectMatchesGolden(shot, "file_selector_drums");
  DrainGuiQueue();
}

// The drives menu (the one root "/") and the favourites menu over two stored favourites, as the
// rich text draws their rows.
TEST_F(FileSelectorGolden, TheDrivesAndFavouritesMenus) {
  const std::string library = ReadStyleFile(KELVORY_BUILT_IN_STYLE);
  ASSERT_FALSE(library.empty());
  pictures = std::make_unique<StyleConfigurationPictures>(library);
  desktop->SetDefaultStyle(pictures->style.get());
  YRichTextCaptionMaker::Install();
  dataFolder.MakeFolder("Tessvane");
  dataFolder.Write("Tessvane/FavouritePaths.xml",
                   "<FavouritePaths><Path>/Samples/Keys</Path><Path>/Samples/Drums</Path></FavouritePaths>");
  auto* tree = new YDirectoryTree(window, YString("DirectoryTree"), Path("fs"), true);
  tree->Place({10, 10}, {200, 200});
  window->LayoutWindow();
  // The runner below captures this pointer by reference, so changing it between the two calls lets
  // one runner check both menus.
  const char* golden = "file_selector_drives_menu";
  const ModalRunner previous = SetModalRunner([&](YControl& modal) {
    // A cast to a reference throws if the modal control is not a popup menu, which fails the test.
    auto& menu = dynamic_cast<YPopupMenu&>(modal);
    menu.Show();
    YBitmap shot;
    EXPECT_TRUE(system->TakeScreenshot(menu, shot));
    GoldenImages::ExpectMatchesGolden(shot, golden);
    menu.HideWindow();
    return -1;
  });
  tree->ShowDrivesMenu();
  golden = "file_selector_favourites_menu";
  tree->ShowFavouritesMenu();
  // The runner refers to locals of this test, so it must not stay installed after they are gone.
  SetModalRunner(previous);
  YRichTextCaptionMaker::Remove();
  DrainGuiQueue();
}

}  // namespace file_selector_golden_test
