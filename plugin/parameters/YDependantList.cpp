/*
 * Guards a small set of indexes with one lock, taken by each method for its own duration. Add
 * keeps the indexes unique, which lets Remove stop at the first match. An answer from Contains or
 * GetCount can be outdated once it returns, so CopyTo takes count and contents under a single
 * lock.
 */
#include "plugin/parameters/YDependantList.h"

#include <algorithm>

#include "foundation/threads/YAdoptedLock.h"
#include "foundation/threads/YLocker.h"

YDependantList::YDependantList(const YDependantList& other) {
  // Only the source is locked: no other thread can know the list under construction yet.
  YLocker locker(&other.lock);
  indexes = other.indexes;
}

YDependantList& YDependantList::operator=(const YDependantList& other) {
  if (this == &other) return *this;
  YArray<std::int32_t, 0> copy;
  {
    YLocker locker(&other.lock);
    copy = other.indexes;
  }
  // Never both locks at once: two lists copied into each other from two threads cannot deadlock.
  YLocker locker(&lock);
  indexes = copy;
  return *this;
}

bool YDependantList::Add(std::int32_t index) {
  YLocker locker(&lock);
  if (std::find(indexes.begin(), indexes.end(), index) != indexes.end()) return false;
  indexes.Append(index);
  return true;
}

bool YDependantList::Remove(std::int32_t index) {
  YLocker locker(&lock);
  auto* found = std::find(indexes.begin(), indexes.end(), index);
  if (found == indexes.end()) return false;
  // Removing 4 from {4, 7, 9} gives {9, 7}; removing the last index copies it onto itself first.
  const std::int32_t last = indexes.GetCount() - 1;
  *found = indexes[last];
  indexes.RemoveAt(last, true);
  return true;
}

void YDependantList::Clear() {
  YLocker locker(&lock);
  indexes.Clear(true);
}

bool YDependantList::Contains(std::int32_t index) const {
  YLocker locker(&lock);
  return std::find(indexes.begin(), indexes.end(), index) != indexes.end();
}

std::int32_t YDependantList::GetCount() const {
  YLocker locker(&lock);
  return indexes.GetCount();
}

std::int32_t YDependantList::CopyTo(std::int32_t* target, std::int32_t room, bool wait) const {
  if (!lock.Lock(wait, true)) return -1;
  // Takes over the lock acquired above, so each return below releases it.
  YAdoptedLock held(&lock);
  // Indexes beyond room are left out without a sign: a result equal to room may mean that more
  // exist.
  const std::int32_t count = std::min(room, indexes.GetCount());
  if (count <= 0) return 0;
  std::copy(indexes.begin(), indexes.begin() + count, target);
  return count;
}
