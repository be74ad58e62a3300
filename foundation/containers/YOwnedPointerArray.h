#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/containers/YPointerArray.h"

// A pointer array that owns its objects: every non-null object is deleted exactly once, when it is
// removed, dropped by a shrinking count, cleared or the array dies, unless the caller detaches it
// (its entry is then only nulled and the object lives on). Objects of a class family are deleted
// through T's virtual destructor.
template <typename T>
class YOwnedPointerArray : private YPointerArray<T> {
  using Base = YPointerArray<T>;

 public:
  YOwnedPointerArray() = default;
  YOwnedPointerArray(const YOwnedPointerArray&) = delete;
  YOwnedPointerArray& operator=(const YOwnedPointerArray&) = delete;
  ~YOwnedPointerArray() { Clear(); }

  using Base::Append;
  using Base::begin;
  using Base::end;
  using Base::GetCapacity;
  using Base::GetCount;
  using Base::GetItems;
  using Base::InsertAt;
  using Base::IsEmpty;
  using Base::operator[];
  using Base::StableSort;

  void RemoveAt(std::int32_t index, bool detach, bool shrink) {
    T* object = (*this)[index];
    Base::RemoveAt(index, shrink);
    if (!detach) delete object;
  }

  // Only shrinks: the dropped entries are deleted (or only nulled when detaching).
  // Exchanges the objects with other's, allocating nothing.
  void Swap(YOwnedPointerArray& other) noexcept { Base::Swap(other); }

  void SetCount(std::int32_t n, bool detach) {
    if (n > GetCount()) return;
    if (!detach) DeleteFrom(n < 0 ? 0 : n);
    Base::SetCount(n);
  }

  // With detach the objects live on; with freeStorage the block goes too.
  void Clear(bool detach = false, bool freeStorage = true) {
    if (!detach) DeleteFrom(0);
    Base::Clear(freeStorage);
  }

  // Own objects deleted, then a copy of each of other's objects.
  void Assign(const YOwnedPointerArray& other)
    requires std::is_copy_constructible_v<T>
  {
    if (this == &other) return;
    Clear(false, false);
    Base::SetCount(other.GetCount());
    T** items = GetItems();
    const T* const* source = other.GetItems();
    for (std::int32_t i = 0; i < other.GetCount(); ++i) {
      if (source[i] != nullptr) items[i] = new T(*source[i]);
    }
  }

 private:
  void DeleteFrom(std::int32_t first) {
    T** items = GetItems();
    for (std::int32_t i = first; i < GetCount(); ++i) {
      delete items[i];
      items[i] = nullptr;
    }
  }
};
