#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "foundation/containers/YArray.h"
#include "foundation/threads/YCriticalSection.h"
#include "platform/vst3/VST3Base.h"

// The values the host set on the controller since the last block, at most one per id in the order
// they came: the controller answers them until the audio thread, which alone applies host changes,
// has seen the block that carries them.
class YVST3PendingValues {
 public:
  // Replaces the id's value or appends it. Waits for the lock.
  void Set(vst3::ParamID id, double value);
  // The id's pending value; false when there is none.
  bool Find(vst3::ParamID id, double& value);
  // The audio thread's start of a block: empties the records without freeing their room; a busy
  // lock leaves them for the next block, and a block that finds none takes no lock.
  void TryClear();
  std::int32_t GetCount();

 private:
  struct Record {
    vst3::ParamID id;
    double value;
  };
  // Ids below this (the host rows', which are their positions) find their record through slots,
  // so a host that sets every row between two blocks does not search the records for each; the
  // others search them. Under the lock.
  static constexpr vst3::ParamID kSlottedIds = 10000;
  Record* Locate(vst3::ParamID id);

  YCriticalSection lock;
  YArray<Record, 16> records;
  // For each slotted id, its record's index plus one (0: none); grown on the control thread.
  std::vector<std::int32_t> slots;
  // Whether records may be held: set by Set after its record, cleared with them, under the lock. A
  // clear that reads it before a Set's store is one that ran before that Set.
  std::atomic<bool> holding{false};
};
