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
  for (std::int32_t i = 0; i < entries.GetCount();) {
    if (entries[i].event == event) {
      entries.RemoveAt(i, false);
    } else {
      ++i;
    }
  }
}

void YEventQueue::ExecuteAll() {
  std::int32_t count;
  {
    GlobalReferenceLocker locker;
    count = entries.GetCount();
  }
  for (std::int32_t i = 0; i < count; ++i) {
    Entry entry;
    {
      GlobalReferenceLocker locker;
      if (entries.IsEmpty()) return;
      entry = entries[0];
      entries.RemoveAt(0, false);
    }
    YInputStateScope input(entry.inputState);
    entry.event->ExecutePendingEvent();
  }
}

YEventQueue& GlobalEventQueue() {
  static YEventQueue queue;
  return queue;
}
