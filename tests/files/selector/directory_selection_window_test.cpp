/*
 * Drives a modal folder-choosing window over folders on disk and checks which root and folder it
 * reports and which it stores for next time. Make builds the window, shows it and lays it out; a
 * case then selects a folder, ends the modal run and reads the state file back through Saved.
 * Windows made one after another in a case use the same state file, so a later one starts from
 * what the earlier one stored.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "files/selector/YDirectorySelectionWindow.h"
#include "files/selector/YDirectoryTree.h"
#include "gui/controls/standard/YPanel.h"
#include "storage/files/YFileStream.h"
#include "storage/tree/YXMLItem.h"
#include "tests/files/selector/SelectorFixtures.h"

namespace directory_selection_window_test {

using selector_test::SelectorTest;

struct DirectorySelectionWindowTest : SelectorTest {
  void SetUp() override {
    SelectorTest::SetUp();
    Folders({"fs/Presets/Old", "fs/Kits"});
  }
  // An empty root is passed on as an empty YString, because Path("") would name the test folder
  // itself. Make("") therefore gives the top level.
  std::unique_ptr<YDirectorySelectionWindow> Make(const std::string& root = "fs", bool buttons = true) {
    auto made = std::make_unique<YDirectorySelectionWindow>(window, YString("ImportAllFiles"),
                                                            YString("Import all files from a directory"),
                                                            root.empty() ? YString() : Path(root), buttons);
    // Shown, as the modal run shows it: the first layout restores and hiding saves.
    made->Show();
    made->LayoutWindow();
    DrainGuiQueue();
    return made;
  }
  // The saved file's attributes, "Root=... Path=..." with the test folder as "~", and whether the
  // tree's own item is in it.
  std::string Saved(YDirectorySelectionWindow& w) const {
    YXMLItem tree;
    {
      YFileStream stream(w.GetWindowStateFileName(), YFileStream::kRead);
      tree.LoadFromStreamChecked(stream);
    }
    const std::string base = Printable(Path(""));
    // A missing attribute comes out as "?", which keeps it apart from a stored empty path. A path
    // under the test folder loses that prefix, so its fs/Kits reads "~/fs/Kits"; a path elsewhere
    // stays whole.
    auto shown = [&](const char* key) {
      std::string text = Printable(tree.GetAttributeString(YHashedName(YString::FromLatin1(key)), YString("?")));
      if (text.rfind(base, 0) == 0) text = "~" + text.substr(base.size());
      return text;
    };
    return "Root=" + shown("Root") + " Path=" + shown("Path") + (tree.FindSubItem(YString("tree")) ? " tree" : "");
  }
};

TEST_F(DirectorySelectionWindowTest, TheTreeWithItsCommandsThePanelAndTheButtons) {
  auto w = Make();
  EXPECT_EQ(Printable(w->GetName()), "Directory_ImportAllFiles");
  EXPECT_EQ(Printable(w->GetTree().GetName()), "tree");
  EXPECT_TRUE(w->GetTree().GetRootItem()->IsDecorated());
  EXPECT_EQ(w->GetTree().GetMinimalClientSize().width, 300);
  EXPECT_EQ(w->GetTree().GetMinimalClientSize().height, 300);
  EXPECT_NE(dialog_test::FindNamed(&w->GetTree(), "create"), nullptr);
  EXPECT_EQ(Printable(w->GetCustomPanel().GetName()), "custom");
  EXPECT_EQ(Printable(w->GetChosenPath()), Printable(Path("fs"))) << "nothing selected: the root";
  auto top = Make("");
  EXPECT_EQ(Printable(top->GetChosenPath()), "") << "the top level";
  EXPECT_NE(dialog_test::FindNamed(&top->GetTree(), "Home"), nullptr) << "quick paths without a fixed root";
}

TEST_F(DirectorySelectionWindowTest, CancelStillSavesTheRootAndTheFolder) {
  {
    auto w = Make();
    w->GetTree().SelectPath(YString("Presets/Old"), false);
    w->EndModal(2);
    EXPECT_EQ(Saved(*w), "Root=~/fs Path=~/fs/Presets/Old tree");
  }
  {
    // The window is given fs/Kits, but the file written by the block above names fs, and the
    // stored root wins. With the save flag of the tree off, the next file holds the two attributes
    // and no tree item.
    auto w = Make("fs/Kits");
    EXPECT_EQ(Printable(w->GetTree().GetNodePath(nullptr)), Printable(Path("fs"))) << "the saved root";
    EXPECT_EQ(Printable(w->GetChosenPath()), Printable(Path("fs/Presets/Old")));
    EXPECT_FALSE(w->GetTree().HasFlag(flags::kEnableSaveState));
    w->GetTree().SelectPath(YString("Kits"), false);
    w->EndModal(1);
    EXPECT_EQ(Saved(*w), "Root=~/fs Path=~/fs/Kits") << "the tree's own item is left out";
  }
}

TEST_F(DirectorySelectionWindowTest, SavedFoldersThatAreGoneOrLeadOutAreLeftOut) {
  for (const char* root : {"../../x", "relative", "/nonexistent/folder"}) {
    auto w = Make("fs/Kits");
    YXMLItem state;
    YVariant value;
    // Root and Path get the same bad value, so neither can stand in for the other and the window
    // has to fall back on the fs/Kits it was made with.
    value.SetString(YString::FromLatin1(root));
    state.SetAttribute(YHashedName(YString("Root")), value);
    state.SetAttribute(YHashedName(YString("Path")), value);
    w->LoadState(state);
    EXPECT_EQ(Printable(w->GetTree().GetNodePath(nullptr)), Printable(Path("fs/Kits"))) << root;
    EXPECT_EQ(Printable(w->GetChosenPath()), Printable(Path("fs/Kits"))) << root;
  }
}

}  // namespace directory_selection_window_test
