/*
 * Runs the create, rename and delete commands on folders and files on disk and checks the dialogs
 * shown, the disk and the resulting selection. A command opens its dialogs inside the call, so a
 * case first queues the answers with dialogs.Then, in the order the dialogs will come. Afterwards
 * Seen returns them as one text joined by " | " and empties the record for the next command. Much
 * of the checking is about what must stay as it was: existing targets, the folders that links
 * point to, and the user's own folders.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/selector/FileCommands.h"
#include "files/selector/YDirectoryTree.h"
#include "files/selector/YFileList.h"
#include "foundation/system/YFileFilter.h"
#include "gui/controls/standard/YButton.h"
#include "storage/files/YFile.h"
#include "tests/files/selector/SelectorFixtures.h"

namespace file_commands_test {

using selector_test::Dialogs;
using selector_test::SelectorTest;

struct FileCommandsTest : SelectorTest {
  void SetUp() override {
    SelectorTest::SetUp();
    Folders({"fs/Music/Kits", "fs/Video"});
  }
  YDirectoryTree* MakeTree(const std::string& root = "fs") {
    auto* tree = new YDirectoryTree(window, YString("DirectoryTree"), root.empty() ? YString() : Path(root), false);
    tree->Place({10, 10}, {300, 260});
    window->LayoutWindow();
    return tree;
  }
  YFileList* MakeList(const YFileFilterList* filters) {
    auto* list = new YFileList(window, YString("FileList"), true);
    list->Place({10, 10}, {300, 260});
    window->LayoutWindow();
    // The filter decides which files are listed and also how they are named: with one extension
    // the rows leave it out ("Bright"), with several they show the full name ("notes.txt").
    list->Fill(Path("fs"), filters);
    return list;
  }
  static std::string Selected(const YDirectoryTree& tree) {
    return tree.GetSelectedNode() != nullptr ? Printable(tree.GetSelectedNode()->GetRelativePath()) : "-";
  }
  static std::string Rows(const YFileList& list) {
    std::string text;
    for (std::int32_t i = 0; i < list.GetItemCount(); ++i) {
      text += (i == 0 ? "" : " ") + Printable(list.GetRow(i)->displayName);
      // The selected row is marked behind its name, so "Dark< Other" means that the first of two
      // rows is selected.
      if (i == list.GetSelectedRow()) text += "<";
    }
    return text;
  }
  std::string Native(const std::string& name) const { return disk.Native(name); }
};

TEST_F(FileCommandsTest, CreateMakesTheTrimmedFolderOrChainAndSelectsIt) {
  YDirectoryTree* tree = MakeTree();
  Dialogs dialogs;
  tree->SelectPath(YString("Music"), false);
  // The blanks around the name are cut off, so the folder becomes Loops below the selected Music.
  dialogs.Then(Dialogs::Type("  Loops  "));
  CreateDirectoryCommand(*tree);
  EXPECT_EQ(dialogs.Seen(), "Enter new directory name: []");
  EXPECT_TRUE(disk.Has("fs/Music/Loops"));
  EXPECT_EQ(Selected(*tree), "Music/Loops");

  // With no node selected the new folders go below the root of the tree.
  tree->SetCurrentItem(nullptr);
  dialogs.Then(Dialogs::Type("a/b\\c"));
  CreateDirectoryCommand(*tree);
  EXPECT_TRUE(disk.Has("fs/a/b/c")) << "a chain below the root; a typed backslash separates";
  EXPECT_EQ(Selected(*tree), "a/b/c");

  tree->SelectPath(YString("Video"), false);
  // An empty name is accepted when creating, unlike when renaming: no folder is made and the
  // selection stays on the parent.
  dialogs.Then(Dialogs::Type(""));
  CreateDirectoryCommand(*tree);
  EXPECT_EQ(Selected(*tree), "Video") << "the parent itself";
  EXPECT_EQ(dialogs.Seen(), "Enter new directory name: [] | Enter new directory name: []");

  // A path that starts with a slash or has a "." or ".." step is refused as a whole, even
  // "a/../x", which would end inside the parent. The error is a second dialog and so needs an
  // answer of its own.
  for (const char* typed : {"../x", "/x", "a/../x", "./x", ".."}) {
    dialogs.Then(Dialogs::Type(typed)).Then(Dialogs::Press(1));
    CreateDirectoryCommand(*tree);
    EXPECT_EQ(dialogs.Seen(), std::string("Enter new directory name: [] | Error: Invalid name \"") + typed + "\".");
  }
  // Video is selected, so "../x" would have made fs/x.
  EXPECT_FALSE(disk.Has("x"));
  EXPECT_FALSE(disk.Has("fs/x"));
  // Button 2 cancels the input, so neither an error nor a second dialog follows.
  dialogs.Then(Dialogs::Press(2));
  CreateDirectoryCommand(*tree);
  EXPECT_EQ(dialogs.Seen(), "Enter new directory name: []");
  DrainGuiQueue();
}

TEST_F(FileCommandsTest, RenameTakesOneNameAndNeverReplaces) {
  YDirectoryTree* tree = MakeTree();
  Dialogs dialogs;
  dialogs.Then(Dialogs::Press(1));
  RenameDirectoryCommand(*tree);
  EXPECT_EQ(dialogs.Seen(), "Error: This directory cannot be renamed.") << "the root: nothing asked";
  tree->SelectPath(YString("Music"), false);
  // Renaming takes a single name, so both kinds of slash are refused here although creating
  // accepts them, and so is an empty name.
  for (const char* typed : {"a/b", "..", ".", "../x", "x\\y", ""}) {
    dialogs.Then(Dialogs::Type(typed)).Then(Dialogs::Press(1));
    RenameDirectoryCommand(*tree);
    EXPECT_EQ(dialogs.Seen(),
              std::string("Rename directory \"Music\" to: [Music] | Error: Invalid name \"") + typed + "\".");
  }
  EXPECT_TRUE(disk.Has("fs/Music/Kits"));
  EXPECT_FALSE(disk.Has("x"));
  dialogs.Then(Dialogs::Type("Video")).Then(Dialogs::Press(1));
  RenameDirectoryCommand(*tree);
  // Compared from the start of the message only; find returning 0 leaves open what text follows
  // the two paths.
  EXPECT_EQ(dialogs.Seen().find("Rename directory \"Music\" to: [Music] | Error: Could not rename file \"" +
                                Native("fs/Music") + "\" to \"" + Native("fs/Video") + "\"."),
            0u);
  EXPECT_TRUE(disk.Has("fs/Music/Kits"));
  EXPECT_TRUE(disk.Has("fs/Video"));
  dialogs.Then(Dialogs::Type(" Tunes "));
  RenameDirectoryCommand(*tree);
  EXPECT_TRUE(disk.Has("fs/Tunes/Kits"));
  EXPECT_FALSE(disk.Has("fs/Music"));
  EXPECT_EQ(Selected(*tree), "Tunes");
  // The node's caption has to change together with its path, or the tree would go on showing
  // Music.
  EXPECT_EQ(Printable(tree->GetSelectedNode()->GetCaption().GetText()), "Tunes");
  // The dialog offers the current name, and confirming it unchanged must not end in an error about
  // an existing folder.
  dialogs.Then(Dialogs::Press(1));
  RenameDirectoryCommand(*tree);
  EXPECT_TRUE(disk.Has("fs/Tunes/Kits")) << "its own name: nothing happens";
  DrainGuiQueue();
}

TEST_F(FileCommandsTest, ABackslashInAListedNameIsPartOfTheName) {
  // Both a folder a and a folder whose whole name is a, backslash, b are needed. If the backslash
  // were read as a separator, the rename would end up inside a, which the check below rules out.
  Folders({"fs/a", "fs/a\\b"});
  disk.Write("fs/x\\y.settings", "kept");
  YDirectoryTree* tree = MakeTree();
  Dialogs dialogs;
  tree->SelectPath(YString("a\\b"), false);
  ASSERT_EQ(Selected(*tree), "a\\b");
  dialogs.Then(Dialogs::Type("c"));
  RenameDirectoryCommand(*tree);
  EXPECT_TRUE(disk.Has("fs/c")) << "renamed beside itself";
  EXPECT_FALSE(disk.Has("fs/a/c")) << "not moved into the folder before the backslash";
  YFileFilterList settings;
  settings.Add(YString("Settings"), YString("settings"));
  YFileList* list = MakeList(&settings);
  ASSERT_EQ(Rows(*list), "x\\y");
  list->SetSelectedRow(0, false);
  dialogs.Then(Dialogs::Type("z"));
  RenameSelectedFile(*list);
  // The content shows that the file itself was renamed, and the extension hidden in the list is
  // back on the new name.
  EXPECT_EQ(disk.Read("fs/z.settings"), "kept");
  DrainGuiQueue();
}

TEST_F(FileCommandsTest, DeleteAsksWithNoAsTheDefaultAndNeverFollowsALink) {
  // The name with an angle bracket and an ampersand is there for the question text, which is
  // markup: both characters have to appear escaped, or the name would be read as part of a tag.
  Folders({"fs/Holder", "fs/Sibling", "fs/a<b&c"});
  disk.Write("fs/Sibling/sentinel", "kept");
  // Holder contains a link to its neighbour Sibling. Deleting Holder has to remove the link itself
  // and leave the sentinel file behind it alone.
  Link("fs/Sibling", "fs/Holder/link");
  YDirectoryTree* tree = MakeTree();
  Dialogs dialogs;
  tree->SelectPath(YString("Holder"), false);
  dialogs.Then(Dialogs::Enter());
  DeleteDirectoryCommand(*tree);
  EXPECT_EQ(dialogs.Seen(), "Question: Are you sure you want to delete directory<p><p singleline=1><cred>Holder</cred>"
                            "<p><p>and all subdirectories?");
  EXPECT_TRUE(disk.Has("fs/Holder/link")) << "Enter pressed No";

  dialogs.Then(Dialogs::Press(3));
  DeleteDirectoryCommand(*tree);
  // Read just to empty the record, so that the next comparison sees its own question alone.
  dialogs.Seen();
  EXPECT_FALSE(disk.Has("fs/Holder"));
  EXPECT_EQ(disk.Read("fs/Sibling/sentinel"), "kept") << "the link went, not what it points to";
  // The children are sorted without regard to case, so the name starting with a small a comes
  // right before Holder and takes over the selection.
  EXPECT_EQ(Selected(*tree), "a<b&c") << "the previous sibling";

  dialogs.Then(Dialogs::Press(4));
  DeleteDirectoryCommand(*tree);
  EXPECT_EQ(dialogs.Seen(), "Question: Are you sure you want to delete directory<p><p singleline=1><cred>a&lt;b&amp;c"
                            "</cred><p><p>and all subdirectories?");
  EXPECT_TRUE(disk.Has("fs/a<b&c"));

  // The empty path selects the root of the tree, which is refused with an error and no question
  // first.
  tree->SelectPath(YString(), false);
  dialogs.Then(Dialogs::Press(1));
  DeleteDirectoryCommand(*tree);
  EXPECT_EQ(dialogs.Seen(), "Error: This directory cannot be deleted.") << "the tree's root";
  EXPECT_TRUE(disk.Has("fs/Video"));
  DrainGuiQueue();
}

TEST_F(FileCommandsTest, TheUsersFoldersAndTheDrivesAreNeverDeleted) {
  disk.Write("home/Documents/letter.txt", "kept");
  Dialogs dialogs;
  // Every folder of the top level, and the home folder below a root that holds it.
  YDirectoryTree* top = MakeTree("");
  YDirectoryTree* above = MakeTree("");
  // This tree starts at the test folder, so the home folder is an ordinary child of its root and
  // is reached without the top level's list of places.
  above->SetRootPath(Path(), false, false);
  for (YDirectoryTree* tree : {top, above}) {
    YDirectoryNode* root = tree->GetRootItem();
    // Children are loaded on demand, so this has to come before they are counted.
    root->EnsureLoaded();
    for (std::int32_t i = 0; i < root->GetChildCount(); ++i) {
      YDirectoryNode* node = root->GetChildNode(i);
      if (tree == above && Printable(node->GetName()) != "home") continue;
      tree->SetCurrentItem(node);
      // Button 3 is Yes in the delete question. The expected text then shows that the refusal came
      // instead and no question was asked.
      dialogs.Then(Dialogs::Press(3));
      DeleteDirectoryCommand(*tree);
      EXPECT_EQ(dialogs.Seen(), "Error: This directory cannot be deleted.") << Printable(node->GetFullPath());
    }
  }
  // Every special folder of the home folder; an ordinary one is asked about.
  Folders({"home/Music", "home/Videos", "home/Pictures", "home/Projects"});
  YDirectoryTree* home = MakeTree("home");
  YDirectoryNode* homeRoot = home->GetRootItem();
  homeRoot->EnsureLoaded();
  // Pins down what the loop goes through: six special folders and Projects, the one ordinary
  // folder that gets a question.
  ASSERT_EQ(selector_test::ChildNames(*homeRoot), "Desktop Documents Downloads Music Pictures Projects Videos");
  for (std::int32_t i = 0; i < homeRoot->GetChildCount(); ++i) {
    YDirectoryNode* node = homeRoot->GetChildNode(i);
    const bool ordinary = Printable(node->GetName()) == "Projects";
    home->SetCurrentItem(node);
    // Button 4 is No, so Projects stays as well; button 1 closes the error shown for the others.
    dialogs.Then(Dialogs::Press(ordinary ? 4 : 1));
    DeleteDirectoryCommand(*home);
    // Searching backwards from position 0 can match at the very start only, so this tests how the
    // text begins.
    EXPECT_EQ(dialogs.Seen().rfind(ordinary ? "Question: " : "Error: This directory cannot be deleted.", 0), 0u)
        << Printable(node->GetName());
  }
  // The temporary folder, below a root that holds it.
  YDirectoryTree* topLevel = MakeTree("");
  topLevel->SelectFullPath(YFile::GetSystemPath(kSystemPathTemporary), false);
  // Selecting a path settles for the deepest folder found. Without this check the refusal could be
  // about some folder above the temporary one.
  ASSERT_EQ(Printable(topLevel->GetSelectedNode()->GetFullPath()), Printable(YFile::GetSystemPath(kSystemPathTemporary)));
  dialogs.Then(Dialogs::Press(1));
  DeleteDirectoryCommand(*topLevel);
  EXPECT_EQ(dialogs.Seen(), "Error: This directory cannot be deleted.");
  // The home folder's parent, which holds it: refused too.
  YDirectoryTree* outer = MakeTree("");
  outer->SetRootPath(ExtractFilePath(Path()), false, false);
  outer->SelectFullPath(Path(), false);
  ASSERT_EQ(Printable(outer->GetSelectedNode()->GetFullPath()), Printable(Path()));
  dialogs.Then(Dialogs::Press(3));
  DeleteDirectoryCommand(*outer);
  EXPECT_EQ(dialogs.Seen(), "Error: This directory cannot be deleted.");
  EXPECT_EQ(disk.Read("home/Documents/letter.txt"), "kept");
  EXPECT_TRUE(DirectoryExists(YString("/")));
  DrainGuiQueue();
}

TEST_F(FileCommandsTest, AWayThroughALinkLeadsToTheSameProtectedFolders) {
  disk.Write("home/Documents/letter.txt", "kept");
  Folders({"fs/Other"});
  Link("home", "fs/homelink");
  // An empty target is the test folder itself, so toplink/home is the home folder reached another
  // way.
  Link("", "fs/toplink");
  Link("fs/Other", "fs/otherlink");
  YDirectoryTree* tree = MakeTree();
  Dialogs dialogs;
  // The user's documents and a folder holding the home folder, each reached through a link.
  for (const char* path : {"homelink/Documents", "toplink/home"}) {
    tree->SelectPath(YString::FromLatin1(path), false);
    // The selection keeps the path through the link and is not turned into the real one. The
    // commands therefore have to find out for themselves where it leads before they refuse.
    ASSERT_EQ(Selected(*tree), path);
    dialogs.Then(Dialogs::Press(1));
    DeleteDirectoryCommand(*tree);
    EXPECT_EQ(dialogs.Seen(), "Error: This directory cannot be deleted.") << path;
    dialogs.Then(Dialogs::Press(1));
    RenameDirectoryCommand(*tree);
    EXPECT_EQ(dialogs.Seen(), "Error: This directory cannot be renamed.") << path;
  }
  EXPECT_EQ(disk.Read("home/Documents/letter.txt"), "kept");
  // A link itself goes as itself, even one to the home folder; so does a link elsewhere.
  for (const char* path : {"homelink", "otherlink"}) {
    // Here the link is the last step of the path. What counts is the link and not its target, so
    // homelink may go although it points to the home folder.
    tree->SelectPath(YString::FromLatin1(path), false);
    ASSERT_EQ(Selected(*tree), path);
    dialogs.Then(Dialogs::Press(3));
    DeleteDirectoryCommand(*tree);
    EXPECT_EQ(dialogs.Seen().rfind("Question: ", 0), 0u) << path;
    EXPECT_FALSE(disk.Has(std::string("fs/") + path)) << path;
  }
  EXPECT_EQ(disk.Read("home/Documents/letter.txt"), "kept");
  EXPECT_TRUE(disk.Has("fs/Other"));
  DrainGuiQueue();
}

TEST_F(FileCommandsTest, ARenamedFileOfTheOneKindGetsItsExtensionBack) {
  // Each file contains its own original name, so reading it later shows which file ended up where.
  for (const char* file : {"Bright.settings", "Other.settings", "notes.txt", "points.csv"}) disk.Write(std::string("fs/") + file, file);
  YFileFilterList settings, tables;
  settings.Add(YString("Settings files"), YString("settings"));
  tables.Add(YString("CSV files"), YString("csv;txt"));
  YFileList* list = MakeList(&settings);
  Dialogs dialogs;
  // The steps run on the same list, each from what the last one left. "Dark" becomes Dark.settings
  // on disk and is listed as "Dark". Typing "Dark.settings" gets the extension a second time, so
  // the disk has Dark.settings.settings and the list shows "Dark.settings".
  const struct {
    std::int32_t row;
    const char* typed;
    bool refused;
    const char* seen;
    const char* rows;
  } steps[] = {
      {0, "Dark", false, "Rename file \"Bright\" to: [Bright]", "Dark< Other"},
      {0, "Dark.settings", false, "Rename file \"Dark\" to: [Dark]", "Dark.settings< Other"},
      {1, " ../x ", true, "Rename file \"Other\" to: [Other] | Error: Invalid name \"../x\".", "Dark.settings Other<"},
  };
  for (const auto& step : steps) {
    list->SetSelectedRow(step.row, false);
    dialogs.Then(Dialogs::Type(step.typed));
    if (step.refused) dialogs.Then(Dialogs::Press(1));
    RenameSelectedFile(*list);
    EXPECT_EQ(dialogs.Seen(), step.seen) << step.typed;
    EXPECT_EQ(Rows(*list), step.rows) << step.typed;
  }
  EXPECT_EQ(disk.Read("fs/Dark.settings.settings"), "Bright.settings");
  // Onto an existing file: refused, nothing replaced.
  list->SetSelectedRow(1, false);
  // With the extension added this aims at Dark.settings.settings, the file left by the second
  // step, so the rename meets an existing name.
  dialogs.Then(Dialogs::Type("Dark.settings")).Then(Dialogs::Press(1));
  RenameSelectedFile(*list);
  EXPECT_EQ(dialogs.Seen().find("Rename file \"Other\" to: [Other] | Error: Could not rename file \"" +
                                Native("fs/Other.settings") + "\" to \"" + Native("fs/Dark.settings.settings") + "\"."),
            0u);
  EXPECT_EQ(disk.Read("fs/Dark.settings.settings"), "Bright.settings");
  EXPECT_EQ(disk.Read("fs/Other.settings"), "Other.settings");
  // Nothing selected: an empty name is offered, and the rename fails.
  list->SetSelectedRow(-1, false);
  // The typed name still gets its extension, which is why the message speaks of "New.settings",
  // while the source is empty.
  dialogs.Then(Dialogs::Type("New")).Then(Dialogs::Press(1));
  RenameSelectedFile(*list);
  EXPECT_EQ(dialogs.Seen(), "Rename file \"\" to: [] | Error: Could not rename file \"\" to \"New.settings\".");

  // The second list takes two extensions, so there is no single one to add and the user types it
  // as part of the name.
  YFileList* mixed = MakeList(&tables);
  mixed->SetSelectedRow(0, false);
  dialogs.Then(Dialogs::Type("memo.txt"));
  RenameSelectedFile(*mixed);
  EXPECT_EQ(Rows(*mixed), "memo.txt< points.csv") << "several kinds: the name as typed";
  EXPECT_EQ(disk.Read("fs/memo.txt"), "notes.txt");
  DrainGuiQueue();
}

TEST_F(FileCommandsTest, DeletingAFileRemovesOnlyItsRow) {
  for (const char* file : {"a.txt", "b.txt", "c.txt"}) disk.Write(std::string("fs/") + file, file);
  YFileFilterList text;
  text.Add(YString("Text"), YString("txt;csv"));
  YFileList* list = MakeList(&text);
  Dialogs dialogs;
  list->SetSelectedRow(1, false);
  dialogs.Then(Dialogs::Enter());
  // The key counts as handled even when the user then answers No.
  EXPECT_TRUE(list->OnDeleteKey()) << "the Delete key is taken";
  EXPECT_EQ(dialogs.Seen(), "Question: Are you sure you want to delete the file?<p><p singleline=1><cred>b.txt</cred>");
  EXPECT_TRUE(disk.Has("fs/b.txt")) << "Enter pressed No";
  dialogs.Then(Dialogs::Press(3));
  DeleteSelectedFile(*list);
  dialogs.Seen();
  EXPECT_FALSE(disk.Has("fs/b.txt"));
  // Row 1 was b.txt. Once it is gone c.txt moves up into row 1 and is the selected one.
  EXPECT_EQ(Rows(*list), "a.txt c.txt<");
  list->SetSelectedRow(-1, false);
  // With no row selected the question still comes, with an empty name; a Yes then leads to a
  // second dialog, the error, and the rows stay as they were.
  dialogs.Then(Dialogs::Press(3)).Then(Dialogs::Press(1));
  DeleteSelectedFile(*list);
  EXPECT_EQ(dialogs.Seen(), "Question: Are you sure you want to delete the file?<p><p singleline=1><cred></cred> | "
                            "Error: Could not delete file \"\".");
  EXPECT_EQ(Rows(*list), "a.txt c.txt");
}

TEST_F(FileCommandsTest, QuickPathsOnlyUnderATreeWithoutAFixedRoot) {
  YDirectoryTree* fixed = MakeTree();
  // The last argument adds the quick paths with their buttons; with false the tree still gets its
  // commands, such as "create".
  AddDirectoryCommands(*fixed, nullptr, false);
  EXPECT_NE(dialog_test::FindNamed(fixed, "create"), nullptr);
  EXPECT_EQ(dialog_test::FindNamed(fixed, "Home"), nullptr);

  YDirectoryTree* tree = MakeTree("");
  AddDirectoryCommands(*tree, nullptr, true);
  const YStringList& paths = tree->GetQuickPaths();
  ASSERT_EQ(paths.GetCount(), 5);
  const char* expected[] = {"", "home", "home/Desktop", "home/Documents", "home/Downloads"};
  // The first quick path is the empty top level. It is compared as an empty text, since Native
  // would turn it into a path on the test disk.
  for (std::int32_t i = 0; i < 5; ++i)
    EXPECT_EQ(Printable(paths[i]), *expected[i] == 0 ? "" : Native(expected[i])) << i;
  // The cast gives null both for a missing control and for one that is not a button, so the check
  // below covers either case.
  auto* drives = dynamic_cast<YButton*>(dialog_test::FindNamed(tree, "Drives"));
  ASSERT_NE(drives, nullptr);
  EXPECT_EQ(drives->GetColorize(), 0xFF007F1Bu);
  EXPECT_EQ(drives->GetCaptionRef()->Get().IconId, 44u) << "drive";
  EXPECT_EQ(drives->GetCaptionRef()->Get().IconPlacement, YCaption::kIconAbove);
  auto* favourites = dynamic_cast<YButton*>(dialog_test::FindNamed(tree, "Favourites"));
  ASSERT_NE(favourites, nullptr);
  EXPECT_EQ(favourites->GetColorize(), 0xFF7F0000u);
  EXPECT_EQ(favourites->GetCaptionRef()->Get().IconId, 109u) << "heartfull";
  // Calls the handler directly with the named control as the sender, without going through the
  // mouse. A failed ASSERT_NE returns from the lambda alone, and the case goes on after it.
  const auto press = [&](const char* name) {
    YControlEventArgs args;
    args.control = dialog_test::FindNamed(tree, name);
    ASSERT_NE(args.control, nullptr) << name;
    tree->OnCommandButton(args);
  };
  press("Home");
  EXPECT_EQ(Printable(tree->GetNodePath(nullptr)), Native("home"));
  EXPECT_EQ(Printable(tree->GetRootCaption().GetText()), Native("home"));
  // Going back to the top level has to replace the path that Home put in the caption, or the tree
  // would still claim to show the home folder.
  press("Root");
  EXPECT_EQ(Printable(tree->GetNodePath(nullptr)), "");
  EXPECT_EQ(Printable(tree->GetRootCaption().GetText()), "Root");
  DrainGuiQueue();
}

}  // namespace file_commands_test
