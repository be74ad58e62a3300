#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "foundation/containers/YOwnedPointerArray.h"

// A list of owned objects that a rebuild refills in place: shrinking the count keeps the objects
// beyond it with everything they hold, and growing it again hands them back before it makes new
// ones, so rebuilding the same layout allocates nothing. Truncate is what really deletes.
template <typename T>
class YReusedObjectList {
 public:
  std::int32_t GetCount() const { return count; }
  // Objects built, in use or kept for reuse.
  std::int32_t GetBuiltCount() const { return objects.GetCount(); }
  std::int32_t GetCapacity() const { return objects.GetCapacity(); }
  T& operator[](std::int32_t index) { return *objects[CheckedIndex(index)]; }
  const T& operator[](std::int32_t index) const { return *objects[CheckedIndex(index)]; }

  // Any built object, in use or kept for reuse.
  T& GetBuilt(std::int32_t index) { return *objects[index]; }
  const T& GetBuilt(std::int32_t index) const { return *objects[index]; }

  // n objects in use: kept ones first, then new ones appended one by one. Below the count nothing
  // happens unless allowShrink.
  void SetCount(std::int32_t n, bool allowShrink) {
    if (n < 0) n = 0;
    if (n < count) {
      if (allowShrink) count = n;
      return;
    }
    while (objects.GetCount() < n) {
      std::unique_ptr<T> object(new T());
      objects.Append(object.get());
      object.release();
    }
    count = n;
  }

  // Exchanges the objects and counts with other's, allocating nothing.
  void Swap(YReusedObjectList& other) noexcept {
    objects.Swap(other.objects);
    std::swap(count, other.count);
  }

  // The objects of room beyond the ones built here join this list after its own, which stay where
  // they are; room is left with the pointer block of this list and its own first objects, to be
  // freed with it. Allocates nothing: room is made off the owner's lock (with at least as many
  // objects as wanted here), this runs under it.
  void TakeObjectsBeyond(YReusedObjectList& room) noexcept {
    const std::int32_t built = objects.GetCount();
    if (room.objects.GetCount() <= built) return;
    T** own = objects.GetItems();
    T** roomy = room.objects.GetItems();
    for (std::int32_t i = 0; i < built; ++i) std::swap(own[i], roomy[i]);
    objects.Swap(room.objects);
    room.count = std::min(room.count, room.objects.GetCount());
  }

  // Nothing when n exceeds the count. Otherwise every object from n on, kept ones included, is
  // deleted (or with detachOnly left to whoever else holds it) and the storage follows the count.
  void Truncate(std::int32_t n, bool detachOnly) {
    if (n > count) return;
    if (n < 0) n = 0;
    objects.SetCount(n, detachOnly);
    count = n;
  }

 private:
  std::int32_t CheckedIndex(std::int32_t index) const {
    if (index < 0 || index >= count) ThrowIndexOutOfRange();
    return index;
  }

  YOwnedPointerArray<T> objects;
  std::int32_t count = 0;
};
