/*
 * Checks how a preset collection becomes a tree of folder items and how presets dragged onto that
 * tree are moved. The first tests build collections in memory. The drop tests write one to disk,
 * load it through a manager and send drags to the tree; an accepted drop reaches SelectedPreset,
 * which moves its preset through the same manager. Each result is then read back from disk by a
 * second manager.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ManagerFixture.h"
#include "presets/manager/DesignerSwitch.h"
#include "presets/window/FolderTreeItems.h"
#include "presets/window/YPresetFolderTree.h"
#include "support/ExpectException.h"
#include "tests/gui/controls/EntryLog.h"
#include "tests/gui/controls/TreeFixtures.h"

namespace {

// "name{child,child}" for an item's folders, depth first.
std::string Outline(const YTreeItem& item) {
  std::string text;
  for (std::int32_t i = 0; i < item.GetChildCount(); ++i) {
    const YTreeItem& child = *item.GetFolder(i);
    text += (text.empty() ? "" : ",") + Printable(child.GetName());
    // The item passed in is not named itself, and a folder without children gets no braces.
    if (child.HasChildren()) text += "{" + Outline(child) + "}";
  }
  return text;
}

// The destructor turns the switch off whatever it was before, so a scope nested in an active one
// would end the outer one too.
struct DesignerScope {
  explicit DesignerScope(bool on) { SetDesignerModeForTests(on); }
  ~DesignerScope() { SetDesignerModeForTests(false); }
};

// beta and BETA are equal once case is folded, so they keep the order in which they were added.
// Without the switch "randomizer" is left out inside Alpha too, not just at the top.
TEST(FolderTreeItems, FoldersAreSortedFoldedAndStableAndRandomizersNeedTheDesignerSwitch) {
  YXMLItem root(YString("ytestpresets"));
  AddFolder(root, "beta");
  YXMLItem* alpha = AddFolder(root, "Alpha");
  AddFolder(*alpha, "\xE9t\xE9");
  AddFolder(*alpha, "randomizer");
  AddFolder(*alpha, "Echo");
  AddFolder(root, "gamma");
  YXMLItem* first = AddFolder(root, "BETA");
  AddFolder(*first, "first");
  AddFolder(root, "Randomizer Multi");
  AddPreset(root, "not a folder", "v");
  struct Row {
    bool designer;
    const char* outline;
  };
  for (const Row row : {Row{false, "Alpha{Echo,\xE9t\xE9},beta,BETA{first},gamma"},
                        Row{true, "Alpha{Echo,\xE9t\xE9,randomizer},beta,BETA{first},gamma,Randomizer Multi"}}) {
    SCOPED_TRACE(row.designer);
    const DesignerScope designer(row.designer);
    YTreeItem tree{YString()};
    AddFolderTreeItems(tree, root);
    EXPECT_EQ(Outline(tree), Printable(YString::FromLatin1(row.outline)));
    EXPECT_EQ(tree.GetCollectionItem(), &root);
    const YTreeItem& made = *tree.GetFolder(0);
    EXPECT_EQ(made.GetCollectionItem(), alpha);
    EXPECT_EQ(made.GetFlags(), 0x34);
    EXPECT_EQ(made.GetDepth(), 1);
    EXPECT_EQ(made.GetFolder(0)->GetDepth(), 2);
    // The sibling links follow the sorted order.
    EXPECT_EQ(tree.GetFolder(0)->GetNextSibling(), tree.GetFolder(1));
    EXPECT_EQ(tree.GetFolder(tree.GetChildCount() - 1)->GetNextSibling(), nullptr);
  }
}

TEST(FolderTreeItems, ANamelessOrTooDeepFolderRaisesAndLeavesTheTree) {
  YXMLItem root(YString("ytestpresets"));
  AddFolder(root, "kept");
  // This folder has no Name and comes after a good one, so the empty tree checked below shows that
  // a failure adds nothing, not even "kept".
  root.AddSubItem(YString("Directory"));
  YTreeItem tree{YString()};
  ExpectYException([&] { AddFolderTreeItems(tree, root); }, "Could not find required attribute (Name).");
  EXPECT_EQ(tree.GetChildCount(), 0);

  YXMLItem deep(YString("ytestpresets"));
  YXMLItem* at = &deep;
  // Nests 300 folders in one chain; the test fixes only that this is too deep, not where the limit
  // lies.
  for (std::int32_t i = 0; i < 300; ++i) at = AddFolder(*at, "d");
  EXPECT_THROW(AddFolderTreeItems(tree, deep), YException);
  EXPECT_EQ(tree.GetChildCount(), 0);
}

// The window's part: the preset it has selected.
struct SelectedPreset final : YPresetDropTarget {
  // The name is logged before the move, so the log shows the call even if the move raises. SetUp
  // must have set the manager and the preset.
  void MoveSelectedPresetTo(YTreeItem& folder) override {
    moved.push_back(Printable(folder.GetName()));
    MovePresetToFolder(*manager, preset, &folder);
  }
  YPresetManager* manager = nullptr;
  YXMLItem* preset = nullptr;
  std::vector<std::string> moved;
};

struct Selections : EntryLog {
  std::int32_t Selected(YListEventArgs&) { return entries.push_back("select"), 0; }
};

// A collection "ytest" on disk with the folders B and A, its folder tree in a window (rows Root,
// A, B, 20 high) and the first preset of A selected in the window.
class FolderTreeDrops : public TreeWindowTest {
 protected:
  void SetUp() override {
    TreeWindowTest::SetUp();
    dataFolder.MakeFolder("Tessvane");
    // B stands before A in the file while the tree sorts them, so a mix-up of row order and file
    // order shows: row 1 is A, yet Saved lists B first.
    dataFolder.Write("Tessvane/ytest.presets",
                     "<ytestpresets><Directory Name=\"B\"/><Directory Name=\"A\">"
                     "<preset name=\"p1\" value=\"1\"/><preset name=\"p2\" value=\"2\"/></Directory>"
                     "<preset name=\"top\" value=\"t\"/></ytestpresets>");
    Bind(manager);
    manager.LoadPresets();
    target.manager = &manager;
    // Presets spell their attribute "name" and folders "Name", so only the folder A can match; its
    // first preset is p1.
    for (YXMLItem* child = manager.GetCollection().GetFirstSubItem(); child != nullptr; child = child->GetNext())
      if (child->GetAttributeString(YHashedName("Name"), YString()) == YString("A")) target.preset = child->GetFirstSubItem();
    ASSERT_NE(target.preset, nullptr);
    tree = new YPresetFolderTree(window, YString("Folders"), &target);
    auto* root = new YTreeItem(YString("Root"));
    AddFolderTreeItems(*root, manager.GetCollection());
    tree->SetRoot(root, true);
    tree->Place({10, 20}, {200, 200});
    window->LayoutWindow();
    tree->SelectionEvent.AddHandler(&selections, &Selections::Selected);
    DrainGuiQueue();
  }
  void Bind(YPresetManager& bound) { bound.SetKind(&owner, YString("ytest"), nullptr, YString()); }
  // The collection as saved, in file order: "B{p1},A{p2},top".
  std::string Saved() {
    // A fresh manager reads the file, so a move made only in memory would still show the old
    // order.
    YPresetManager reader;
    Bind(reader);
    reader.LoadPresets();
    return Items(reader.GetCollection());
  }
  static std::string Items(YXMLItem& folder) {
    std::string text;
    for (YXMLItem* child = folder.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
      const bool isFolder = child->GetName() == YString("Directory");
      text += (text.empty() ? "" : ",") +
              Printable(child->GetAttributeString(YHashedName(YString(isFolder ? "Name" : "name")), YString()));
      if (isFolder && child->GetFirstSubItem() != nullptr) text += "{" + Items(*child) + "}";
    }
    return text;
  }
  // A point 5 below the top of the row. Row 5 gives y 105, past the three rows that end at 60.
  static YPoint Row(std::int32_t row) { return {60, row * 20 + 5}; }
  std::string Selected() const { return Printable(tree->GetSelectedItem()->GetName()); }

  // Declared before the manager bound to it, so it is destroyed after it.
  ValueOwner owner;
  YPresetManager manager;
  SelectedPreset target;
  YPresetFolderTree* tree = nullptr;
  Selections selections;
};

TEST_F(FolderTreeDrops, DragsOverTheTreeSelectQuietlyAndOnlyPresets) {
  ASSERT_EQ(tree->GetRowCount(), 3);
  EXPECT_EQ(tree->OnDragOver(nullptr, YString("file"), Row(2)), 0);
  EXPECT_EQ(Selected(), "Root");
  // The drag type is matched without regard to case.
  EXPECT_EQ(tree->OnDragOver(nullptr, YString("PRESET"), Row(2)), 1);
  EXPECT_EQ(Selected(), "B");
  EXPECT_EQ(tree->OnDragOver(nullptr, YString("preset"), Row(5)), 0) << "below the rows";
  EXPECT_EQ(Selected(), "B");
  DrainGuiQueue();
  EXPECT_EQ(selections.Joined(), "") << "no selection event during a drag";
}

TEST_F(FolderTreeDrops, DropsMoveThePresetToTheFolderEndAndSave) {
  struct Step {
    std::int32_t row;
    std::int32_t taken;
    const char* moved;
    const char* saved;
  };
  // Each drop starts from the collection the last one left, and p1 is the preset moved throughout.
  // Dropping it again on B is still taken but changes nothing, as it is alone there. On Root it
  // goes behind "top", and back on A it lands behind p2.
  const Step steps[] = {
      {5, 0, "", "B,A{p1,p2},top"},
      {2, 1, "B", "B{p1},A{p2},top"},
      {2, 1, "B", "B{p1},A{p2},top"},
      {0, 1, "Root", "B,A{p2},top,p1"},
      {1, 1, "A", "B,A{p2,p1},top"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.row);
    // The preset pointer is not looked up again between drops, so it has to stay valid through
    // each move.
    target.moved.clear();
    EXPECT_EQ(tree->AcceptDrop(nullptr, YString("preset"), Row(step.row)), step.taken);
    EXPECT_EQ(target.moved, step.taken != 0 ? std::vector<std::string>{step.moved} : std::vector<std::string>{});
    EXPECT_EQ(Saved(), step.saved);
  }
}

}  // namespace
