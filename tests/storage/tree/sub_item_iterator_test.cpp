/*
 * Walks the children of small trees with YSubItemIterator: Begin sets the parent and the name
 * sought, and each successful step moves on to the next matching child, in the order of adding. A
 * step returns false at the end, after which GetCurrent is null.
 */
#include "storage/tree/YSubItemIterator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"

namespace {

template <class Step>
std::vector<std::string> Visit(YSubItemIterator& iterator, Step step) {
  std::vector<std::string> names;
  while (step(iterator)) names.push_back(Printable(iterator.GetCurrent()->GetName()));
  return names;
}

using Names = std::vector<std::string>;

TEST(SubItemIterator, WholeNamesAndPrefixesFoldAccentsAndCase) {
  YXMLItem root;
  for (const YString& name : {YString("Band"), YString("band"), YString("Filter"), Units(u"B\u00C4ND"), YString("Bands")}) {
    root.AddSubItem(name);
  }
  YSubItemIterator iterator;
  iterator.Begin(&root, "band");
  // Whole-name matching leaves Bands out; the prefix walk below takes it in. Filter fails both.
  EXPECT_EQ(Visit(iterator, [](YSubItemIterator& it) { return it.Next(); }), (Names{"Band", "band", "B\\u00C4ND"}));
  // Exhausted stays exhausted.
  EXPECT_FALSE(iterator.Next());
  EXPECT_EQ(iterator.GetCurrent(), nullptr);

  iterator.Begin(&root, "band");
  EXPECT_EQ(Visit(iterator, [](YSubItemIterator& it) { return it.NextWithPrefix(); }),
            (Names{"Band", "band", "B\\u00C4ND", "Bands"}));

  YXMLItem empty;
  iterator.Begin(&empty, "band");
  EXPECT_FALSE(iterator.Next());
}

TEST(SubItemIterator, TheCurrentChildMayBeRemoved) {
  YXMLItem root;
  for (const YString& name : {YString("p"), YString("q"), YString("p"), YString("p")}) root.AddSubItem(name);
  YSubItemIterator iterator;
  int visited = 0;
  for (iterator.Begin(&root, "p"); iterator.Next();) {
    // The next step must not depend on the removed child; the two adjacent p at the end would
    // reveal a skipped sibling.
    root.RemoveSubItem(iterator.GetCurrent(), false);
    ++visited;
  }
  EXPECT_EQ(visited, 3);
  EXPECT_EQ(root.GetSubItemCount(), 1);
  EXPECT_EQ(root.GetFirstSubItem()->GetName(), YString("q"));
}

}  // namespace
