/*
 * Builds linked lists from nodes held in a vector, sorts them and compares the result with the
 * expected order. Each node's id is its position before the sort, so the texts made by Walk show
 * whether equal names kept their order. Walk also checks the backward links and the count on the
 * way.
 */
#include "foundation/containers/YNamedItemList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/YString.h"

namespace {

struct Node {
  Node* previous = nullptr;
  Node* next = nullptr;
  int id = 0;
  YString name;
};

// "name#id" from head to tail; the backward links must give the same order.
std::vector<std::string> Walk(const YNamedItemList<Node>& list) {
  std::vector<std::string> forward;
  std::vector<int> forwardIds;
  for (Node* node = list.GetHead(); node != nullptr; node = node->next) {
    std::string text;
    for (int i = 0; i < node->name.GetLength(); ++i) text += static_cast<char>(node->name[i]);
    forward.push_back(text + "#" + std::to_string(node->id));
    forwardIds.push_back(node->id);
  }
  std::vector<int> backwardIds;
  // Inserting at the front turns the tail-to-head walk round, so both id lists compare directly.
  for (Node* node = list.GetTail(); node != nullptr; node = node->previous) backwardIds.insert(backwardIds.begin(), node->id);
  EXPECT_EQ(backwardIds, forwardIds);
  EXPECT_EQ(static_cast<int>(forward.size()), list.GetCount());
  return forward;
}

TEST(NamedItemList, CocktailSortOrdersByFoldedNameAndKeepsEqualNamesInOrder) {
  struct Row {
    std::vector<const char*> names;
    std::vector<std::string> sorted;
  };
  const Row rows[] = {
      {{}, {}},
      {{"solo"}, {"solo#0"}},
      {{"b", "a"}, {"a#1", "b#0"}},
      {{"delta", "Alpha", "charlie", "alpha", "bravo", "ALPHA"},
       {"Alpha#1", "alpha#3", "ALPHA#5", "bravo#4", "charlie#2", "delta#0"}},
      {{"e", "d", "c", "b", "a"}, {"a#4", "b#3", "c#2", "d#1", "e#0"}},
      {{"a", "b", "c"}, {"a#0", "b#1", "c#2"}},
  };
  for (const Row& row : rows) {
    // Sized once up front, because the list links pointers to these elements and a reallocation
    // would leave them dangling.
    std::vector<Node> nodes(row.names.size());
    YNamedItemList<Node> list;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      nodes[i].id = static_cast<int>(i);
      nodes[i].name = YString::Literal(row.names[i]);
      list.Append(&nodes[i]);
    }
    list.Sort();
    EXPECT_EQ(Walk(list), row.sorted);
  }
}

}  // namespace
