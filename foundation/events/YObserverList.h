#pragma once

#include <cstdint>

class YEvent;

// The events a tracked object is listed with, in the order they came. The first one sits where
// the heap pointer would, so an object that one event observes (a parameter forwarding its own
// changes, a control bound to one value) takes no heap block, and the list is no larger than a
// bare pointer array: most tracked objects are events that nothing observes.
class YObserverList {
 public:
  YObserverList() = default;
  YObserverList(const YObserverList&) = delete;
  YObserverList& operator=(const YObserverList&) = delete;
  ~YObserverList();

  std::int32_t GetCount() const { return count; }
  bool IsEmpty() const { return count == 0; }
  YEvent* const* begin() const { return OnHeap() ? many : &one; }
  YEvent* const* end() const { return begin() + count; }
  YEvent* First() const { return *begin(); }

  void Append(YEvent* event);
  // Removes the first entry of event, keeping the order of the others; nothing when not listed.
  // The heap block stays until the last entry goes: an object loses its events together, as it or
  // they are destroyed.
  void Remove(YEvent* event);
  // Room for count events at once, for an object about to be listed by that many.
  void Reserve(std::int32_t count);

 private:
  bool OnHeap() const { return capacity > 0; }
  void MoveTo(std::int32_t nextCapacity);

  union {
    YEvent* one = nullptr;
    YEvent** many;
  };
  std::int32_t count = 0;
  // Of the heap block; 0 while the one event sits in place.
  std::int32_t capacity = 0;
};
