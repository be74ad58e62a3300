#pragma once

#include <atomic>
#include <cstdint>
#include <new>
#include <type_traits>

#include "foundation/events/YEventQueue.h"
#include "foundation/memory/YSharedRecordPool.h"
#include "foundation/threads/GlobalReferenceLock.h"

// An event that costs one pointer until its first handler is added: most objects carry several
// events that nothing ever listens to (a parameter has seven). It offers the calls of the event it
// stands for; before the first handler, firing and posting do nothing and every count is 0.
//
// Threads: the event is made by the first AddHandler, under the global reference lock, on the
// thread that adds handlers (never an audio thread); firing reads the pointer without a lock, so
// an audio thread firing an event nobody listens to neither waits nor allocates. The event lives
// as long as the object that carries it.
template <class Event>
class YLazyEvent {
 public:
  YLazyEvent() = default;
  YLazyEvent(const YLazyEvent&) = delete;
  YLazyEvent& operator=(const YLazyEvent&) = delete;
  ~YLazyEvent() {
    if (Event* made = Get()) {
      made->~Event();
      SharedRecordsFor<Event>().Free(made);
    }
  }

  template <class Object, class Method>
  void AddHandler(Object* target, Method method) {
    Make().AddHandler(target, method);
  }
  template <class Object, class Method>
  void AddMethodHandler(Object* target, Method method) {
    Make().AddMethodHandler(target, method);
  }

  template <class Record>
  bool ExecuteImmediately(Record& record) {
    Event* made = Get();
    return made != nullptr && made->ExecuteImmediately(record);
  }
  template <class Record>
  bool Post(YEventQueue* target, Record& record) {
    Event* made = Get();
    return made != nullptr && made->Post(target, record);
  }
  void RemoveHandlersOf(YTrackedObject* target) {
    if (Event* made = Get()) made->RemoveHandlersOf(target);
  }
  void CancelPending() {
    if (Event* made = Get()) made->CancelPending();
  }

  std::int32_t GetHandlerCount() const {
    const Event* made = Get();
    return made != nullptr ? made->GetHandlerCount() : 0;
  }
  std::int32_t GetPendingCount() const {
    const Event* made = Get();
    return made != nullptr ? made->GetPendingCount() : 0;
  }
  // True once a handler was ever added.
  bool IsMade() const { return Get() != nullptr; }

 private:
  Event* Get() const { return event.load(std::memory_order_acquire); }
  Event& Make() {
    if (Event* made = Get()) return *made;
    GlobalReferenceLocker locker;
    Event* made = event.load(std::memory_order_acquire);
    if (made == nullptr) {
      // A record of the process's pool: an instance makes thousands and gives them back together.
      void* record = SharedRecordsFor<Event>().Allocate();
      static_assert(std::is_nothrow_default_constructible_v<Event>, "a throwing constructor would lose the record");
      made = new (record) Event;
      event.store(made, std::memory_order_release);
    }
    return *made;
  }

  std::atomic<Event*> event{nullptr};
};
