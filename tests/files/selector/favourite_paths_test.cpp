/*
 * Checks the favourites and drives menus of a folder tree, from the chosen entry through the
 * message boxes to the XML file in the user's data folder. MenuAnswers supplies the choice and
 * records the entries shown, and Dialogs supplies the button or key for each message. Both have to
 * be set up before the menu call, which runs through to its end inside the test. Afterwards a case
 * compares the file, the tree and the posted events.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/selector/YDirectoryTree.h"
#include "storage/files/YDataPaths.h"
#include "storage/files/YFile.h"
#include "storage/tree/YXMLItem.h"
#include "tests/files/selector/SelectorFixtures.h"

namespace favourite_paths_test {

using selector_test::Dialogs;
using selector_test::MenuAnswers;
using selector_test::PostedEvents;
using selector_test::SelectorTest;

struct FavouritePathsTest : SelectorTest {
  void SetUp() override {
    SelectorTest::SetUp();
    Folders({"fs/A", "fs/b/inner", "fs/c"});
    tree = new YDirectoryTree(window, YString("DirectoryTree"), Path("fs"), true);
    tree->Place({10, 10}, {300, 260});
    window->LayoutWindow();
    tree->SelectionEvent.AddHandler(&events, &PostedEvents::Selected);
    tree->Events().Changed.AddHandler(&events, &PostedEvents::Changed);
  }
  // Relative to the data folder of the test. GetDataPath_File_User has to lead to this same file,
  // since Stored and the tree read what is written here.
  static constexpr const char* kFile = "Tessvane/FavouritePaths.xml";
  std::string File() const { return dataFolder.Read(kFile); }
  // The paths go in without XML escaping, so a name with an ampersand or an angle bracket would
  // break the file. The extra Other element stands for foreign content that has to survive a
  // change of the favourites.
  void WriteFavourites(std::initializer_list<std::string> paths) const {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FavouritePaths>";
    for (const std::string& path : paths) xml += "<Path>" + path + "</Path>";
    dataFolder.MakeFolder("Tessvane");
    dataFolder.Write(kFile, xml + "<Other keep=\"1\"/></FavouritePaths>");
  }
  std::string Native(const std::string& name) const { return disk.Native(name); }
  // The stored favourites as the tree reads them, "fs/b fs/A", and "+" when other children stay.
  std::string Stored() const {
    YXMLItem* stored = YXMLItem::AllocateXMLItem();
    stored->LoadFromFile(YDataPaths::GetDataPath_File_User(YString("FavouritePaths.xml")));
    std::string text;
    for (YXMLItem* child = stored->GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
      if (child->GetName() != YString("Path")) {
        text += " +";
        continue;
      }
      const std::string path = Printable(child->GetValue().AsString());
      // The extra 1 drops the separator after the test folder, so a path ending in /fs/b comes out
      // as "fs/b".
      text += " " + (path.rfind(disk.Native(), 0) == 0 ? path.substr(disk.Native().size() + 1) : path);
    }
    YXMLItem::FreeXMLItem(stored);
    // Each entry was added with a space in front, which is cut off here. An empty text is returned
    // as it is, because substr(1) would throw on it.
    return text.empty() ? text : text.substr(1);
  }
  std::string MenuPaths() const {
    std::string text;
    // Lists the paths behind the menu in menu order, by last name only, so a position in this text
    // is the number to answer with.
    for (std::int32_t i = 0; i < tree->GetMenuPaths().GetCount(); ++i)
      text += (i == 0 ? "" : " ") + Printable(YFile::GetFileName(tree->GetMenuPaths()[i]));
    return text;
  }
  std::string Selected() const { return Printable(tree->GetNodePath(tree->GetSelectedNode())); }

  YDirectoryTree* tree = nullptr;
  PostedEvents events;
};

TEST_F(FavouritePathsTest, AddingTwiceSaysSoAndLeavesTheFileAsItWas) {
  MenuAnswers menus;
  Dialogs dialogs;
  tree->SelectPath(YString("b"), false);
  menus.answers = {YDirectoryTree::kAddFavourite};
  tree->ShowFavouritesMenu();
  EXPECT_EQ(menus.shown.back(), "10000 10001") << "no favourites yet: the two fixed entries";
  EXPECT_EQ(Stored(), "fs/b");
  EXPECT_EQ(dialogs.Seen(), "");

  // Stored spelled in capitals: the same folder, compared without case.
  std::string upper = Native("fs/B");
  WriteFavourites({upper});
  const std::string before = File();
  menus.answers = {YDirectoryTree::kAddFavourite};
  dialogs.Then(Dialogs::Press(1));
  tree->ShowFavouritesMenu();
  // A favourite is numbered by its place in the list, here 0; a separator and the two fixed
  // entries follow.
  EXPECT_EQ(menus.shown.back(), "0 - 10000 10001");
  EXPECT_EQ(dialogs.Seen(), "Information: Directory '" + Native("fs/b") + "' already is in the Favourites.");
  EXPECT_EQ(File(), before) << "nothing written";

  // Removing compares accents only: the capitals are another favourite.
  menus.answers = {YDirectoryTree::kRemoveFavourite};
  dialogs.Then(Dialogs::Press(1));
  tree->ShowFavouritesMenu();
  EXPECT_EQ(dialogs.Seen(), "Information: Directory '" + Native("fs/b") + "' is not present in the Favourites.");
  EXPECT_EQ(File(), before);
}

TEST_F(FavouritePathsTest, FavouritesShowSortedChooseRemoveAndAskAboutMissingFolders) {
  MenuAnswers menus;
  Dialogs dialogs;
  // Written out of order on purpose: answer 1 is b only in the sorted list, while in file order it
  // would be A.
  WriteFavourites({Native("fs/b"), Native("fs/A"), Native("fs/c"), Native("fs/gone")});
  // The second entry of the sorted menu is b: the tree goes to the top level and opens the way.
  menus.answers = {1};
  tree->ShowFavouritesMenu();
  EXPECT_EQ(menus.shown.back(), "0 1 2 3 - 10000 10001");
  EXPECT_EQ(MenuPaths(), "A b c gone");
  EXPECT_EQ(Printable(tree->GetRootItem()->GetFullPath()), "");
  EXPECT_EQ(Printable(tree->GetRootCaption().GetText()), "Root");
  EXPECT_EQ(Selected(), Native("fs/b"));
  // The move to the top level posts a change and a select, and going on to fs/b posts the second
  // select.
  EXPECT_EQ(events.Text(), "change, select, select");

  // Removed while it is selected; other children of the file stay.
  menus.answers = {YDirectoryTree::kRemoveFavourite};
  tree->ShowFavouritesMenu();
  EXPECT_EQ(Stored(), "fs/A fs/c fs/gone +");

  // A favourite whose folder is gone: asked, "Yes" is the default, and "No" keeps it.
  const std::string before = File();
  // With b removed the list is A, c, gone, so 2 now picks the missing folder. Button 4 answers No.
  menus.answers = {2};
  dialogs.Then(Dialogs::Press(4));
  tree->ShowFavouritesMenu();
  ASSERT_EQ(MenuPaths(), "A c gone");
  EXPECT_EQ(dialogs.Seen(), "Question: Directory '" + Native("fs/gone") +
                                "' doesn't exist. Do you want to remove it from the favourites?");
  EXPECT_EQ(File(), before);
  // The same choice again, because No left the entry in place. This time Enter takes the default
  // button and the entry goes.
  menus.answers = {2};
  dialogs.Then(Dialogs::Enter());
  tree->ShowFavouritesMenu();
  EXPECT_EQ(Stored(), "fs/A fs/c +") << "Enter answered Yes";
  EXPECT_EQ(dialogs.Seen(), "Question: Directory '" + Native("fs/gone") +
                                "' doesn't exist. Do you want to remove it from the favourites?");
  // Nothing chosen, or a value past the list: nothing happens.
  menus.answers = {-1};
  tree->ShowFavouritesMenu();
  menus.answers = {7};
  tree->ShowFavouritesMenu();
  EXPECT_EQ(dialogs.Seen(), "");
  DrainGuiQueue();
}

TEST_F(FavouritePathsTest, ADamagedFileIsKeptBesideTheNewOne) {
  MenuAnswers menus;
  Dialogs dialogs;
  dataFolder.MakeFolder("Tessvane");
  dataFolder.Write(kFile, "\x01\x02 not a tree");
  menus.answers = {YDirectoryTree::kAddFavourite};
  dialogs.Then(Dialogs::Press(1));
  tree->ShowFavouritesMenu();
  EXPECT_EQ(menus.shown.back(), "10000 10001");
  EXPECT_EQ(dialogs.Seen().rfind("Error: ", 0), 0u);
  // Adding keeps the unreadable bytes under a second name before it starts a new file, so nothing
  // the user had is lost. The new file then holds just the added folder.
  EXPECT_EQ(dataFolder.Read(std::string(kFile) + ".damaged"), "\x01\x02 not a tree");
  EXPECT_EQ(Stored(), "fs") << "nothing selected: the root";
  // Removing reads the file first and shows why it cannot.
  dataFolder.Write(kFile, "\x01\x02 not a tree");
  menus.answers = {YDirectoryTree::kRemoveFavourite};
  dialogs.Then(Dialogs::Press(1));
  tree->ShowFavouritesMenu();
  EXPECT_EQ(dialogs.Seen().rfind("Error: ", 0), 0u);
  // Removing has nothing to write when the file cannot be read, so the bytes stay where they are,
  // unlike after adding.
  EXPECT_EQ(File(), "\x01\x02 not a tree");
}

TEST_F(FavouritePathsTest, AChosenDriveBecomesTheRoot) {
  MenuAnswers menus;
  menus.answers = {0};
  tree->ShowDrivesMenu();
  EXPECT_EQ(menus.shown.back(), "0") << "one drive, one entry";
  // The drive is the folder "/", which is not the same as the empty top level: it has a path, and
  // its caption shows that path instead of "Root".
  EXPECT_EQ(Printable(tree->GetRootItem()->GetFullPath()), "/");
  EXPECT_EQ(Printable(tree->GetRootCaption().GetText()), "/");
  EXPECT_EQ(events.Text(), "change, select");
}

}  // namespace favourite_paths_test
