/*
 * Keeps the events either in place or in a heap array, with capacity telling which union member is
 * valid; MoveTo makes each switch between the two.
 */
#include "foundation/events/YObserverList.h"

#include <bit>
#include <cstring>

#include "foundation/containers/YArrayHeap.h"

YObserverList::~YObserverList() {
  if (OnHeap()) YPlainHeap::Free(many);
}

void YObserverList::Append(YEvent* event) {
  // Reserve can leave an empty list on the heap, where writing one would overwrite the block's
  // pointer.
  if (count == 0 && !OnHeap()) {
    one = event;
  } else {
    if (count == 1 && !OnHeap()) {
      MoveTo(2);
    } else if (count == capacity) {
      MoveTo(2 * capacity);
    }
    many[count] = event;
  }
  ++count;
}

void YObserverList::Remove(YEvent* event) {
  YEvent** items = OnHeap() ? many : &one;
  std::int32_t index = 0;
  while (index < count && items[index] != event) ++index;
  if (index == count) return;
  std::memmove(items + index, items + index + 1, sizeof(YEvent*) * static_cast<std::size_t>(count - index - 1));
  --count;
  // Going back in place frees the block and lets the next single event do without one.
  if (count == 0 && OnHeap()) MoveTo(0);
}

void YObserverList::Reserve(std::int32_t wanted) {
  if (wanted <= 1) return;
  // Rounds up to a power of two: wanted 5 gives room 8, and Append later doubles that to 16.
  const auto room = static_cast<std::int32_t>(std::bit_ceil(static_cast<std::uint32_t>(wanted)));
  if (room > capacity) MoveTo(room);
}

void YObserverList::MoveTo(std::int32_t nextCapacity) {
  const std::size_t used = sizeof(YEvent*) * static_cast<std::size_t>(count);
  if (nextCapacity == 0) {
    YEvent** block = many;
    // Both members share storage, so the block pointer is saved before one overwrites it; the heap
    // branch saves one likewise.
    one = count == 1 ? block[0] : nullptr;
    YPlainHeap::Free(block);
  } else if (OnHeap()) {
    many = static_cast<YEvent**>(YPlainHeap::Resize(many, used, sizeof(YEvent*) * static_cast<std::size_t>(nextCapacity)));
  } else {
    YEvent* first = one;
    many = static_cast<YEvent**>(YPlainHeap::Resize(nullptr, 0, sizeof(YEvent*) * static_cast<std::size_t>(nextCapacity)));
    many[0] = first;
  }
  capacity = nextCapacity;
}
