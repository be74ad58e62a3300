#include "foundation/events/YTrackedObject.h"

#include "foundation/events/YEvent.h"
#include "foundation/threads/GlobalReferenceLock.h"

YTrackedObject::~YTrackedObject() { NotifyDestroyed(); }

void YTrackedObject::AddObserver(YEvent* event) {
  GlobalReferenceLocker locker;
  for (YEvent* observer : observers) {
    if (observer == event) return;
  }
  observers.Append(event);
}

void YTrackedObject::RemoveObserver(YEvent* event) {
  GlobalReferenceLocker locker;
  for (std::int32_t i = 0; i < observers.GetCount(); ++i) {
    if (observers[i] == event) {
      observers.RemoveAt(i, true);
      return;
    }
  }
}

void YTrackedObject::NotifyDestroyed() {
  if (observers.IsEmpty()) return;
  GlobalReferenceLocker locker;
  // Each call removes at least one handler and with it the event from the list.
  while (!observers.IsEmpty()) observers[0]->RemoveHandlersOf(this);
}
