#pragma once

#include <cstdint>

#include "foundation/containers/YArray.h"
#include "foundation/threads/YExclusiveLock.h"

// The indexes of the multiparameters to update after one multiparameter changed, under a lock of
// their own. Links change it from the GUI thread; the update copies it out on the audio thread
// and runs the dependants after releasing the lock, so that a dependant's update, which takes
// other locks, never runs under this one.
class YDependantList {
 public:
  YDependantList() = default;
  YDependantList(const YDependantList& other);
  YDependantList& operator=(const YDependantList& other);

  // Appends the index unless the list holds it; true when it was appended.
  bool Add(std::int32_t index);
  // Removes the index by moving the last one into its place, so the order is not kept; true when
  // it was there.
  bool Remove(std::int32_t index);
  // Empties the list and frees its storage.
  void Clear();
  bool Contains(std::int32_t index) const;
  std::int32_t GetCount() const;
  // Copies up to room indexes into target without allocating; returns how many it copied, or -1
  // when wait is false and the list is locked elsewhere.
  std::int32_t CopyTo(std::int32_t* target, std::int32_t room, bool wait = true) const;

 private:
  mutable YExclusiveLock lock;
  YArray<std::int32_t, 0> indexes;
};
