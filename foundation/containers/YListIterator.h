#pragma once

#include <type_traits>

// Walks a singly linked list: one whose nodes are {next, element} and which holds its first and
// last node (first, last) and an element that stands for a missing one (empty). The iterator starts
// on the first node; reading past either end gives the empty element.
template <class List>
class YListIterator {
  using Node = std::remove_pointer_t<decltype(List::first)>;

 public:
  using Element = decltype(Node::element);

  explicit YListIterator(const List& list) : list(list), current(list.first) {}

  bool IsEnd() const { return current == nullptr; }
  // The current element, then a step to the next node.
  const Element& Next() {
    if (current == nullptr) return list.empty;
    const Element& element = current->element;
    current = current->next;
    return element;
  }
  // The current element, then a step back, which walks from the first node: no node before the
  // first.
  const Element& Prev() {
    if (current == nullptr) return list.empty;
    const Element& element = current->element;
    const Node* before = nullptr;
    for (const Node* node = list.first; node != current; node = node->next) before = node;
    current = before;
    return element;
  }
  const Element& Current() const { return current != nullptr ? current->element : list.empty; }
  void First() { current = list.first; }
  void Last() { current = list.last; }

 private:
  const List& list;
  const Node* current;
};
