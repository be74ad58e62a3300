/*
 * Running an entry only moves head on under the lock; its handlers run after the drain has let go
 * of that lock, and DropRunEntries clears the run entries together at the end.
 */
#include "foundation/events/YEventQueue.h"

#include "foundation/events/YEvent.h"
#include "foundation/events/YInputStateScope.h"
#include "foundation/threads/GlobalReferenceLock.h"

void YEventQueue::Append(YEvent* event) {
  GlobalReferenceLocker locker;
  entries.Append({event, YInputStateScope::Current()});
}

void YEventQueue::RemoveEvent(YEvent* event) {
  GlobalReferenceLocker locker;
  // Starts at head because removing an already run entry would shift the rest and make head skip a
  // pending one.
  for (std::int32_t i = head; i < entries.GetCount();) {
    if (entries[i].event == event) {
      entries.RemoveAt(i, false);
    } else {
      ++i;
    }
  }
}

void YEventQueue::DropRunEntries() {
  const std::int32_t left = entries.GetCount() - head;
  // With head 3 and five entries, entries 3 and 4 move to 0 and 1, then three go from the end.
  for (std::int32_t i = 0; i < left; ++i) entries[i] = entries[head + i];
  while (entries.GetCount() > left) entries.RemoveAt(entries.GetCount() - 1, false);
  head = 0;
}

void YEventQueue::ExecuteAll() {
  std::int32_t count;
  {
    GlobalReferenceLocker locker;
    count = GetCount();
  }
  for (std::int32_t i = 0; i < count; ++i) {
    Entry entry;
    {
      GlobalReferenceLocker locker;
      // Handlers may have removed entries or drained the queue themselves, leaving fewer than
      // count.
      if (GetCount() == 0) break;
      entry = entries[head++];
    }
    YInputStateScope input(entry.inputState);
    entry.event->ExecutePendingEvent();
  }
  GlobalReferenceLocker locker;
  DropRunEntries();
}

YEventQueue& GlobalEventQueue() {
  static YEventQueue queue;
  return queue;
}
