#pragma once

#include <cstdint>

// A doubly linked list threaded through the items' own previous and next members, so linking and
// unlinking allocate nothing: {first, last, count}. The list owns nothing.
template <class T>
struct YLinkedList {
  T* first = nullptr;
  T* last = nullptr;
  std::int32_t count = 0;

  void PushFront(T* item) {
    item->previous = nullptr;
    item->next = first;
    (first != nullptr ? first->previous : last) = item;
    first = item;
    ++count;
  }

  void PushBack(T* item) {
    item->previous = last;
    item->next = nullptr;
    (last != nullptr ? last->next : first) = item;
    last = item;
    ++count;
  }

  // The item must be in this list; its links are cleared.
  T* Unlink(T* item) {
    (item->previous != nullptr ? item->previous->next : first) = item->next;
    (item->next != nullptr ? item->next->previous : last) = item->previous;
    item->previous = item->next = nullptr;
    --count;
    return item;
  }
};
