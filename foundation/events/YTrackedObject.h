#pragma once

#include <cstdint>

#include "foundation/events/YObserverList.h"

class YEvent;

// The base of every object that event handlers call into. It lists each event that holds at least
// one handler bound to it (each event once) and, when destroyed, removes those handlers, so no
// event ever calls a destroyed object, not even for records posted before. The list changes only
// under the global reference lock.
class YTrackedObject {
 public:
  YTrackedObject() = default;
  YTrackedObject(const YTrackedObject&) = delete;
  YTrackedObject& operator=(const YTrackedObject&) = delete;
  virtual ~YTrackedObject();

  // Lists the event unless it is listed already. The caller, the event whose handlers change,
  // holds the global reference lock.
  void AddObserver(YEvent* event);
  // Removes the event's entry, when there is one. The list keeps its room until the last entry
  // goes: an object loses its events together, as it or they are destroyed. The caller holds the
  // global reference lock, as for AddObserver.
  void RemoveObserver(YEvent* event);
  // Room for count events at once, for an object that is about to be listed by that many.
  void ReserveObservers(std::int32_t count);
  // Removes the handlers of every listed event that are bound to this object.
  void NotifyDestroyed();

  std::int32_t GetObserverCount() const { return observers.GetCount(); }

 private:
  YObserverList observers;
};
