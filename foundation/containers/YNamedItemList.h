#pragma once

#include <cstdint>

// A doubly linked list of nodes that carry their own links and a YString name: Node has members
// previous, next and name. The list links the nodes; it does not own them.
template <typename Node>
class YNamedItemList {
 public:
  Node* GetHead() const { return head; }
  Node* GetTail() const { return tail; }
  std::int32_t GetCount() const { return count; }

  void Append(Node* node) {
    node->previous = tail;
    node->next = nullptr;
    if (tail != nullptr) {
      tail->next = node;
    } else {
      head = node;
    }
    tail = node;
    ++count;
  }

  // Cocktail sort by name without case and accents; nodes with equal names keep their order.
  void Sort() {
    if (count < 2) return;
    for (;;) {
      // Forward: larger names travel towards the tail.
      bool swapped = false;
      for (Node* node = head->next; node != nullptr;) {
        Node* before = node->previous;
        if (before->name.CompareNoCase(node->name) > 0) {
          SwapWithNext(before);
          swapped = true;
          node = before->next;
        } else {
          node = node->next;
        }
      }
      if (!swapped) return;
      // Backward: smaller names travel towards the head.
      swapped = false;
      for (Node* node = tail->previous; node != nullptr;) {
        Node* after = node->next;
        if (node->name.CompareNoCase(after->name) > 0) {
          SwapWithNext(node);
          swapped = true;
          node = after->previous;
        } else {
          node = node->previous;
        }
      }
      if (!swapped) return;
    }
  }

 private:
  // Exchanges node and its successor.
  void SwapWithNext(Node* node) {
    Node* other = node->next;
    Node* before = node->previous;
    Node* after = other->next;
    if (before != nullptr) {
      before->next = other;
    } else {
      head = other;
    }
    if (after != nullptr) {
      after->previous = node;
    } else {
      tail = node;
    }
    other->previous = before;
    other->next = node;
    node->previous = other;
    node->next = after;
  }

  Node* head = nullptr;
  Node* tail = nullptr;
  std::int32_t count = 0;
};
