/*
 * Parses XML text into a description tree, lets a tree control read its definition from it, and
 * compares the resulting items, flags and visible rows with the text. Reading also works in the
 * other direction: a description without items gets one written into it, so the description is
 * checked after the read as well.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TreeFixtures.h"
#include "foundation/streams/YMemoryStream.h"
#include "gui/controls/lists/YTreeControlElement.h"
#include "storage/tree/YXMLItem.h"
#include "support/TreeText.h"

namespace {

// Parsing has to finish inside the call, because the stream it reads from is a local that ends
// with it.
std::unique_ptr<YXMLItem> Description(const std::string& xml) {
  auto tree = std::make_unique<YXMLItem>();
  YMemoryStream stream;
  stream.Attach(xml.data(), static_cast<std::int64_t>(xml.size()));
  tree->ReadXML(stream);
  return tree;
}

// A null item gives "none", so a missing item shows up as a text mismatch instead of a crash.
std::string CaptionOf(const YTreeControlItem* item) {
  return item == nullptr ? "none" : Printable(YCaption::GetText(item->GetCaption()));
}

struct TreeReaderTest : TreeWindowTest {
  // Takes the description by non-const reference because reading can add an item to it. Placement
  // comes last, when the items are there to be laid out.
  YTreeControlElement* Read(YXMLItem& node) {
    auto* tree = new YTreeControlElement(window, YString("Tree"));
    tree->ReadDefinition(node);
    tree->Place({0, 0}, {200, 200});
    tree->UpdatePlacementTree();
    return tree;
  }
};

// A and C are both marked selected and C, the later one, ends up current. The control's open="0"
// closes A, B and C but leaves the root open, hence four rows.
TEST_F(TreeReaderTest, NestedItemsTheLaterSelectedWinsAndOpenZeroClosesTheFirstLevel) {
  auto node = Description(
      "<treecontrol showroot=\"1\" checkboxes=\"1\" open=\"0\">"
      "<item text=\"Root\">"
      "<item text=\"A\" selected=\"1\"><item text=\"A1\" open=\"1\"><item text=\"A1x\"/></item></item>"
      "<item text=\"B\" check=\"5\" hascheckbox=\"0\" enabled=\"0\"/>"
      "<item text=\"C\" selected=\"1\"/>"
      "</item></treecontrol>");
  YTreeControlElement* tree = Read(*node);
  YTreeControlItem* root = tree->GetRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(CaptionOf(root), "Root");
  EXPECT_EQ(CaptionOf(tree->GetCurrentItem()), "C");
  EXPECT_EQ(RowTexts(*tree), "Root A B C");
  EXPECT_TRUE(tree->HasItemChecks());
  EXPECT_TRUE(tree->ShowsRoot());
  EXPECT_NE(tree->GetTreeFlags() & YTreeControl::kOwnsRoot, 0);
  // Closing touches the root's children only.
  YTreeControlItem* a1 = Find(root, "A/A1");
  ASSERT_NE(a1, nullptr);
  EXPECT_TRUE(a1->IsOpen());
  EXPECT_FALSE(Find(root, "A")->IsOpen());
  // Depth counts from 0 at the root: Root 0, A 1, A1 2, A1x 3.
  EXPECT_EQ(Find(root, "A/A1/A1x")->GetDepth(), 3);

  const YTreeControlItem* b = Find(root, "B");
  EXPECT_EQ(b->GetCheckState(), 1);  // the two low bits of 5
  EXPECT_FALSE(b->HasCheckBox());
  EXPECT_FALSE(b->IsEnabled());
  // Written without the flags: enabled, open, with a check box, unchecked; "open" 0 closed C.
  EXPECT_EQ(Find(root, "A/A1/A1x")->GetFlags(), 0x34);
  // 0x34 less 0x24 is 0x10, the one bit that closing took from C.
  EXPECT_EQ(Find(root, "C")->GetFlags(), 0x24);
  // Reading selects without an event.
  EXPECT_EQ(GlobalEventQueue().GetCount(), 0);
}

TEST_F(TreeReaderTest, AnElementWithoutItemsGetsAnEmptyRootAndTheDescriptionAnEmptyItem) {
  auto node = Description("<treecontrol/>");
  YTreeControlElement* tree = Read(*node);
  ASSERT_NE(tree->GetRoot(), nullptr);
  EXPECT_EQ(tree->GetRoot()->GetChildCount(), 0);
  // The tree's own rule: with nothing selected the first row is current.
  EXPECT_EQ(tree->GetCurrentItem(), tree->GetRoot());
  EXPECT_EQ(TreeText(*node), "treecontrol(item)");
  // Reading again replaces the owned root.
  tree->ReadDefinition(*node);
  // The second read finds the item that the first one wrote, so the description still holds one
  // item, not two.
  EXPECT_EQ(TreeText(*node), "treecontrol(item)");
}

}  // namespace
