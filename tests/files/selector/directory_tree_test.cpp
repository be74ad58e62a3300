/*
 * Checks a folder tree control against folders on disk: how it shows its root, finds and selects
 * nodes by path, moves the selection when nodes are removed or closed, and restores a saved state.
 * MakeTree places and lays out the tree before it attaches the recorder, so events.Text() reports
 * what later calls post, and reading it empties it. Selected and Rows turn the tree into relative
 * paths, which lets one string comparison cover order, openness and selection.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/selector/YDirectoryTree.h"
#include "storage/files/YFile.h"
#include "storage/tree/YXMLItem.h"
#include "tests/files/selector/SelectorFixtures.h"

namespace directory_tree_test {

using selector_test::ChildNames;
using selector_test::Name;
using selector_test::PostedEvents;
using selector_test::SelectorTest;

struct DirectoryTreeTest : SelectorTest {
  YDirectoryTree* MakeTree(const std::string& root = "fs", bool decorated = false) {
    auto* tree = new YDirectoryTree(window, YString("DirectoryTree"), root.empty() ? YString() : Path(root), decorated);
    tree->Place({10, 10}, {300, 260});
    window->LayoutWindow();
    tree->SelectionEvent.AddHandler(&events, &PostedEvents::Selected);
    tree->Events().Changed.AddHandler(&events, &PostedEvents::Changed);
    return tree;
  }
  // The selected node's path below the root, "-" for none.
  static std::string Selected(const YDirectoryTree& tree) {
    // The root's relative path is empty, so "" means that the root is selected, while "-" means
    // that nothing is.
    return tree.GetSelectedNode() != nullptr ? Printable(tree.GetSelectedNode()->GetRelativePath()) : "-";
  }
  // The rows as names below the root ("" for the root itself).
  static std::string Rows(const YDirectoryTree& tree) {
    // The first row is normally the root with its empty name, so the text starts with a space: " a
    // b" is the root followed by a and b.
    std::string text;
    for (std::size_t i = 0; i < tree.GetRows().size(); ++i)
      text += (i == 0 ? "" : " ") + Printable(static_cast<const YDirectoryNode*>(tree.GetRows()[i])->GetRelativePath());
    return text;
  }
  PostedEvents events;
};

TEST_F(DirectoryTreeTest, TheRootIsShownOpenAndCaptionedInItalic) {
  Folders({"fs/b", "fs/a/inner"});
  YDirectoryTree* tree = MakeTree();
  EXPECT_EQ(tree->GetTreeFlags(), 0x03);
  EXPECT_EQ(tree->GetItemHeight(), 0) << "undecorated: the style's row height";
  EXPECT_EQ(Rows(*tree), " a b");
  EXPECT_EQ(Printable(tree->GetRootCaption().GetText()), "Root");
  EXPECT_EQ(tree->GetRootCaption().Get().FontIndex, 2);
  EXPECT_EQ(tree->GetItemCaption(*tree->GetRootItem(), 0).Get().FontIndex, 2);
  EXPECT_EQ(Printable(tree->GetNodePath(nullptr)), Printable(Path("fs")));

  YDirectoryTree* decorated = MakeTree("fs", true);
  EXPECT_EQ(decorated->GetItemHeight(), 18);
  EXPECT_NE(decorated->GetRootItem()->GetChildNode(0)->GetIcon(), nullptr);

  // The second argument decides whether events are posted and the third whether the caption shows
  // the path. This call posts both events; the next one passes false and posts none, and its empty
  // path is captioned "Root" although the third argument is still true.
  tree->SetRootPath(Path("fs/a"), true, true);
  EXPECT_EQ(Printable(tree->GetRootCaption().GetText()), Printable(Path("fs/a")));
  EXPECT_EQ(Rows(*tree), " inner");
  EXPECT_EQ(events.Text(), "change, select");
  tree->SetRootPath(YString(), false, true);
  EXPECT_EQ(Printable(tree->GetRootCaption().GetText()), "Root") << "the top level shows no path";
  EXPECT_EQ(events.Text(), "");
  EXPECT_EQ(tree->GetRootItem()->GetChildCount(), 5) << "/ and the four places";
}

TEST_F(DirectoryTreeTest, PathsSelectTheDeepestFolderThatExists) {
  Folders({"fs/Music/Loops", "fs/Music/Kits", "fs/Other"});
  YDirectoryTree* tree = MakeTree();
  // With false the whole path must exist, compared without case. With true the search settles for
  // the deepest folder found, so "Music/Gone/x" gives Music.
  EXPECT_EQ(Name(*tree->FindNode(YString("music/loops"), false)), "Loops");
  EXPECT_EQ(tree->FindNode(YString("Music/Gone"), false), nullptr);
  EXPECT_EQ(Name(*tree->FindNode(YString("Music/Gone/x"), true)), "Music");
  EXPECT_EQ(tree->FindNode(YString(), false), tree->GetRootItem());

  tree->SelectPath(YString("Music/Missing"), true);
  EXPECT_EQ(Selected(*tree), "Music");
  EXPECT_EQ(events.Text(), "select");
  // The path ends at Music again, which is already selected, so there is nothing to announce.
  tree->SelectPath(YString("Music/Missing"), true);
  EXPECT_EQ(events.Text(), "") << "no change, no event";
  tree->SelectFullPath(Path("fs/Music/Loops"), true);
  EXPECT_EQ(Selected(*tree), "Music/Loops");
  EXPECT_EQ(Rows(*tree), " Music Music/Kits Music/Loops Other") << "the way to it opened";
  tree->SelectPath(YString(), false);
  EXPECT_EQ(Selected(*tree), "");
  EXPECT_EQ(events.Text(), "select");

  // A folder hidden under closed ones is revealed by opening them.
  tree->GetRootItem()->GetChildNode(0)->SetOpen(false);
  tree->Actualise();
  EXPECT_EQ(Rows(*tree), " Music Other");
  // Revealing opens Music, which brings back both of its children and not just the one asked for.
  tree->RevealNode(tree->FindNode(YString("Music/Kits"), false));
  EXPECT_EQ(Rows(*tree), " Music Music/Kits Music/Loops Other");
}

TEST_F(DirectoryTreeTest, RemovingANodeMovesTheSelectionUp) {
  Folders({"fs/a", "fs/b/inner", "fs/c"});
  YDirectoryTree* tree = MakeTree();
  tree->SelectPath(YString("b/inner"), false);
  // The selection sits on inner, inside the branch being removed. It has to leave with the branch,
  // and goes to a, the sibling before b, rather than to c after it.
  tree->RemoveNode(tree->FindNode(YString("b"), false), true);
  EXPECT_EQ(Selected(*tree), "a") << "the previous sibling";
  EXPECT_EQ(events.Text(), "select");
  EXPECT_EQ(Rows(*tree), " a c");
  // Here a is the first child, so the selection goes up to the root although c is still there.
  tree->RemoveNode(tree->FindNode(YString("a"), false), true);
  EXPECT_EQ(Selected(*tree), "") << "without one, the parent";
  tree->SelectPath(YString("c"), false);
  EXPECT_EQ(events.Text(), "select");
  tree->RemoveNode(tree->GetRootItem(), true);
  EXPECT_EQ(tree->GetRootItem(), nullptr);
  EXPECT_EQ(events.Text(), "select");
  tree->SelectPath(YString("c"), true);
  EXPECT_EQ(tree->FindNode(YString("c"), true), nullptr) << "no root: nothing to find";
  EXPECT_TRUE(DirectoryExists(Path("fs/b/inner"))) << "the disk is not touched";
}

TEST_F(DirectoryTreeTest, TheSavedStateFollowsWhatIsLeftOnDisk) {
  Folders({"fs/Music/Loops/Deep", "fs/Music/Kits", "fs/Video"});
  YDirectoryTree* tree = MakeTree();
  tree->SelectPath(YString("Music/Loops"), false);
  YXMLItem* saved = YXMLItem::AllocateXMLItem(YString("DirectoryTree"));
  EXPECT_TRUE(tree->SaveState(*saved));
  YXMLItem* selected = saved->FindSubItem(YString("selected"));
  ASSERT_NE(selected, nullptr);
  // The selected path is saved as a chain of sub-items, one per folder, with the name in "id":
  // Music first, Loops last. The last one is then rewritten in capitals.
  ASSERT_EQ(selected->GetFirstSubItem()->GetAttributeString(YHashedName(YString("id")), YString()), YString("Music"));
  // The saved names compare without case.
  selected->GetLastSubItem()->SetAttribute(YHashedName(YString("id")), [] {
    YVariant id;
    id.SetString(YString("LOOPS"));
    return id;
  }());

  // The steps build on each other: each removes more from disk and loads the same saved state into
  // a new tree. With Loops gone the chain ends at Music; with Music gone as well it ends at the
  // root, whose relative path is "".
  const struct {
    const char* removed;
    const char* selected;
    const char* rows;
  } steps[] = {
      {"", "Music/Loops", " Music Music/Kits Music/Loops Video"},
      {"fs/Music/Loops", "Music", " Music Music/Kits Video"},
      {"fs/Music", "", " Video"},
  };
  for (const auto& step : steps) {
    // The empty name marks the step that leaves the disk alone and must not reach Remove.
    if (*step.removed != 0) Remove(step.removed);
    YDirectoryTree* restored = MakeTree();
    restored->LoadState(*saved);
    EXPECT_EQ(Selected(*restored), step.selected) << step.removed;
    EXPECT_EQ(Rows(*restored), step.rows) << step.removed;
    EXPECT_EQ(events.Text(), "select") << step.removed;
  }
  // Items from AllocateXMLItem go back through FreeXMLItem, not through delete.
  YXMLItem::FreeXMLItem(saved);

  // Without a selection nothing is saved for it, and the restored tree selects the root.
  YDirectoryTree* fresh = MakeTree();
  fresh->SetCurrentItem(nullptr);
  YXMLItem* empty = YXMLItem::AllocateXMLItem(YString("DirectoryTree"));
  fresh->SaveState(*empty);
  EXPECT_EQ(empty->FindSubItem(YString("selected")), nullptr);
  YDirectoryTree* restored = MakeTree();
  restored->LoadState(*empty);
  EXPECT_EQ(Selected(*restored), "");
  YXMLItem::FreeXMLItem(empty);
  DrainGuiQueue();
}

TEST_F(DirectoryTreeTest, WholeBranchesOpenAndCloseAndALinkLoopEnds) {
  Folders({"fs/a/a1/a11", "fs/a/a2", "fs/b"});
  // The link leads back to fs, which holds a, which holds the link again. Opening whole branches
  // without stopping at it would go round forever.
  Link("fs", "fs/a/loop");
  YDirectoryTree* tree = MakeTree();
  tree->ExpandSubtree(nullptr, true, true);
  EXPECT_EQ(Rows(*tree), " a a/a1 a/a1/a11 a/a2 a/loop b");
  YDirectoryNode* loop = tree->FindNode(YString("a/loop"), false);
  EXPECT_FALSE(loop->IsOpen()) << "the link is shown closed";
  tree->SelectPath(YString("a/a1/a11"), false);
  // Closing works below the given node: a stays open and still lists a1, a2 and loop, while a1
  // closes and hides a11. The selection was on a11 and moves to a1, the nearest node still shown.
  tree->ExpandSubtree(tree->FindNode(YString("a"), false), false, true);
  EXPECT_EQ(Rows(*tree), " a a/a1 a/a2 a/loop b");
  EXPECT_EQ(Selected(*tree), "a/a1") << "the selection leaves the closed branch";
  EXPECT_EQ(tree->FindNode(YString("a/a1"), false)->GetLoadFlags() & YDirectoryNode::kLoaded, YDirectoryNode::kLoaded)
      << "looked up again by path";

  // Reloading picks up what changed on disk and comes back closed.
  Folders({"fs/new"});
  // The root comes back closed, so the new folder is looked for among its child nodes; the rows
  // would not show it.
  tree->ReloadNode(tree->GetRootItem());
  EXPECT_EQ(ChildNames(*tree->GetRootItem()), "a b new");
  EXPECT_FALSE(tree->GetRootItem()->IsOpen());
}

}  // namespace directory_tree_test
