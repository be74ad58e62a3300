#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TreeFixtures.h"
#include "gui/controls/lists/YTreeList.h"

namespace {

// A node that makes its children when first asked, as directories do: a node of depth below 2
// gets two, "<name>.0" and "<name>.1"; deeper nodes are leaves.
class LazyNode : public YTreeControlItem {
 public:
  explicit LazyNode(std::string name) : YTreeControlItem(YCaptionRef(Text(name), 0x18)), name(std::move(name)) {}
  std::string name;
  bool loaded = false;
  std::int32_t loads = 0;
};

struct LazyTraits {
  static void EnsureLoaded(LazyNode& node) {
    if (node.loaded || IsLeaf(node)) return;
    node.loaded = true;
    ++node.loads;
    for (std::int32_t i = 0; i < 2; ++i) node.AddChild(std::make_unique<LazyNode>(node.name + "." + std::to_string(i)));
  }
  static bool IsLeaf(const LazyNode& node) { return node.GetDepth() >= 2; }
  static void Unload(LazyNode& node) {
    node.RemoveChildren();
    node.loaded = false;
  }
  static YString GetKey(const LazyNode& node) { return Text(node.name); }
  static YCaptionRef GetCaption(const LazyNode& node) { return node.GetCaption(); }
};

using LazyTree = YTreeList<LazyNode, LazyTraits>;

struct TreeListTest : TreeWindowTest {
  LazyTree* MakeTree() {
    auto* tree = new LazyTree(window, YString("Tree"));
    auto root = std::make_unique<LazyNode>("r");
    root->SetOpen(true);
    tree->SetRoot(root.release(), true);
    tree->Place({10, 20}, {200, 200});
    window->LayoutWindow();
    return tree;
  }
  std::int32_t Press(LazyTree* tree, std::int32_t x, std::int32_t y) {
    return Send(window, MakeInput(YInputEvent::kLeftDown, 10 + tree->GetFrameRect().left + x,
                                  20 + tree->GetFrameRect().top + y));
  }
  static LazyNode& Child(LazyNode& node, std::int32_t i) { return static_cast<LazyNode&>(*node.GetChild(i)); }
};

// Items are loaded when a rebuild reaches them or they open, their leaf test decides the expander,
// and closing unloads them.
TEST_F(TreeListTest, ItemsLoadWhenReachedAndUnloadWhenClosed) {
  LazyTree* tree = MakeTree();
  LazyNode& root = *tree->GetRootItem();
  EXPECT_EQ(RowTexts(*tree), "r r.0 r.1");
  EXPECT_EQ(root.loads, 1);
  LazyNode& first = Child(root, 0);
  EXPECT_TRUE(first.loaded) << "reached by the rebuild, though closed";
  EXPECT_EQ(first.GetChildCount(), 2);

  // r.0's expander column is x 16 to 30 of its row (20 high, the second row).
  EXPECT_EQ(Press(tree, 20, 25), 1);
  EXPECT_EQ(RowTexts(*tree), "r r.0 r.0.0 r.0.1 r.1");
  EXPECT_EQ(tree->GetRowItem(2)->GetChildCount(), 0) << "a leaf is not loaded";
  // A leaf's expander column selects its row.
  EXPECT_EQ(Press(tree, 35, 45), 1);
  EXPECT_EQ(tree->GetSelectedItem()->name, "r.0.0");
  EXPECT_EQ(RowTexts(*tree), "r r.0 r.0.0 r.0.1 r.1");

  // Closing r.0 unloads it and moves the selection up to it; the rebuild that follows reaches
  // it and loads it afresh.
  first.GetChild(0)->SetCheckState(1);
  EXPECT_EQ(Press(tree, 20, 25), 1);
  EXPECT_EQ(RowTexts(*tree), "r r.0 r.1");
  EXPECT_EQ(tree->GetSelectedItem(), &first);
  EXPECT_EQ(first.loads, 2);
  EXPECT_EQ(first.GetChildCount(), 2);
  EXPECT_EQ(first.GetChild(0)->GetCheckState(), 0) << "new children";
  tree->ToggleItemOpen(first);
  EXPECT_EQ(RowTexts(*tree), "r r.0 r.0.0 r.0.1 r.1");
  EXPECT_EQ(first.loads, 2);
  DrainGuiQueue();
}

// Saved states know the items by their traits' key, not by the caption they show.
TEST_F(TreeListTest, StatesAreKeptByTheItemKeys) {
  LazyTree* tree = MakeTree();
  LazyNode& root = *tree->GetRootItem();
  tree->ToggleItemOpen(Child(root, 1));
  tree->SelectRow(tree->GetRowCount() - 1, false);
  ASSERT_EQ(tree->GetSelectedItem()->name, "r.1.1");
  for (std::int32_t i = 0; i < root.GetChildCount(); ++i) Child(root, i).EditCaption().SetText(Text("same"));
  YXMLItem state("state");
  tree->SaveState(state);
  tree->ToggleItemOpen(Child(root, 1));
  tree->SelectRow(0, false);
  tree->LoadState(state);
  tree->Actualise();
  EXPECT_EQ(RowTexts(*tree), "r same same r.1.0 r.1.1");
  EXPECT_EQ(tree->GetSelectedItem()->name, "r.1.1");
  DrainGuiQueue();
}

}  // namespace
