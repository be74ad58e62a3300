#include "foundation/events/YTrackedObject.h"

#include "foundation/events/YEvent.h"
#include "foundation/threads/GlobalReferenceLock.h"

YTrackedObject::~YTrackedObject() { NotifyDestroyed(); }

void YTrackedObject::AddObserver(YEvent* event) {
  for (YEvent* observer : observers) {
    if (observer == event) return;
  }
  observers.Append(event);
}

void YTrackedObject::RemoveObserver(YEvent* event) { observers.Remove(event); }

void YTrackedObject::ReserveObservers(std::int32_t count) {
  GlobalReferenceLocker locker;
  observers.Reserve(count);
}

void YTrackedObject::NotifyDestroyed() {
  if (observers.IsEmpty()) return;
  GlobalReferenceLocker locker;
  // Each call removes at least one handler and with it the event from the list.
  while (!observers.IsEmpty()) observers.First()->RemoveHandlersOf(this);
}
