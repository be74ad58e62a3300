/*
 * Walks a hand-built list of three stack nodes, then an empty list, checking what the iterator
 * hands back and where it stands after each step.
 */
#include "foundation/containers/YListIterator.h"

#include <gtest/gtest.h>

namespace {

// The shape of list the iterator walks.
struct IntList {
  struct Node {
    Node* next;
    int element;
  };
  Node* first = nullptr;
  Node* last = nullptr;
  int empty = -1;
};

TEST(ListIterator, WalksBothWaysAndGivesTheEmptyElementBeyondTheEnds) {
  IntList::Node third{nullptr, 3};
  IntList::Node second{&third, 2};
  IntList::Node first{&second, 1};
  IntList list{&first, &third, -1};
  YListIterator<IntList> it(list);
  EXPECT_FALSE(it.IsEnd());
  EXPECT_EQ(it.Current(), 1);
  EXPECT_EQ(it.Next(), 1);
  EXPECT_EQ(it.Next(), 2);
  EXPECT_EQ(it.Next(), 3);
  EXPECT_TRUE(it.IsEnd());
  EXPECT_EQ(it.Next(), -1);
  // Past the end, Prev gives the empty element and does not step back to the third node, so Last
  // has to put the iterator on a node again.
  EXPECT_EQ(it.Prev(), -1);
  EXPECT_EQ(it.Current(), -1);
  it.Last();
  EXPECT_EQ(it.Prev(), 3);
  EXPECT_EQ(it.Prev(), 2);
  EXPECT_EQ(it.Prev(), 1);
  EXPECT_TRUE(it.IsEnd()) << "nothing before the first node";
  it.First();
  EXPECT_EQ(it.Current(), 1);

  IntList none;
  YListIterator<IntList> empty(none);
  EXPECT_TRUE(empty.IsEnd());
  empty.Last();
  EXPECT_TRUE(empty.IsEnd());
  EXPECT_EQ(empty.Next(), -1);
}

}  // namespace
