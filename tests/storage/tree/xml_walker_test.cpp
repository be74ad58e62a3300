/*
 * Checks the order in which a YXMLWalker goes through a tree and what the loop body may do to the
 * tree meanwhile. A walk is Begin on an item, then Next before each GetCurrent until Next returns
 * false.
 */
#include "storage/tree/YXMLWalker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"

namespace {

std::vector<std::string> Walk(YXMLItem& root) {
  std::vector<std::string> names;
  YXMLWalker walker;
  for (walker.Begin(&root); walker.Next();) names.push_back(Printable(walker.GetCurrent()->GetName()));
  // Asking again after the end must give false once more, not restart the walk.
  EXPECT_FALSE(walker.Next());
  EXPECT_EQ(walker.GetCurrent(), nullptr);
  return names;
}

using Names = std::vector<std::string>;

TEST(XMLWalker, VisitsEachItemBeforeItsChildren) {
  YXMLItem root("root");
  YXMLItem* a = root.AddSubItem("a");
  a->AddSubItem("a1")->SetAttribute("only", Int32Value(1));
  a->AddSubItem("a2")->AddSubItem("a21");
  root.AddSubItem("b");
  EXPECT_EQ(Walk(root), (Names{"root", "a", "a1", "a2", "a21", "b"}));
  // A walk over a subtree stays inside it.
  EXPECT_EQ(Walk(*a), (Names{"a", "a1", "a2", "a21"}));

  YXMLItem lone("lone");
  EXPECT_EQ(Walk(lone), (Names{"lone"}));
  lone.SetAttribute("x", Int32Value(1));
  EXPECT_EQ(Walk(lone), (Names{"lone"}));
}

// What the preset packer does: free empty items, clear the children of others, go on.
TEST(XMLWalker, TheVisitorMayFreeEmptyItemsAndClearChildren) {
  YXMLItem root("root");
  YXMLItem* folder = root.AddSubItem("folder");
  folder->AddSubItem("empty");
  YXMLItem* packed = folder->AddSubItem("packed");
  packed->SetAttribute("name", TextValue("x"));
  packed->AddSubItem("content")->AddSubItem("more");
  folder->AddSubItem("empty");
  root.AddSubItem("tail");

  Names visited;
  YXMLWalker walker;
  // Next runs after the body, when the current item may already be freed or childless. It must
  // still find the second "empty" after deleting the first, and it never reaches "content" because
  // that subtree is gone before the walker would descend.
  for (walker.Begin(&root); walker.Next();) {
    YXMLItem* item = walker.GetCurrent();
    visited.push_back(Printable(item->GetName()));
    if (item->GetName() == YString("empty")) {
      item->Delete();
    } else if (item->GetName() == YString("packed")) {
      item->RemoveSubItems();
    }
  }
  EXPECT_EQ(visited, (Names{"root", "folder", "empty", "packed", "empty", "tail"}));
  // Both "empty" items are gone, so only "packed" is left.
  EXPECT_EQ(folder->GetSubItemCount(), 1);
}

TEST(XMLWalker, DeepChainsNeedNoStack) {
  YXMLItem root;
  YXMLItem* node = &root;
  for (int i = 0; i < 100000; ++i) node = node->AddSubItem("n");
  YXMLWalker walker;
  int count = 0;
  for (walker.Begin(&root); walker.Next();) ++count;
  // The 100000 added items plus the root.
  EXPECT_EQ(count, 100001);
}

}  // namespace
