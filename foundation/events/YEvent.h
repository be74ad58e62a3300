#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

#include "foundation/containers/YAlignedArray.h"
#include "foundation/events/YEventHandler.h"
#include "foundation/events/YEventQueue.h"
#include "foundation/events/YTrackedObject.h"
#include "foundation/system/Guard.h"
#include "foundation/threads/GlobalReferenceLock.h"

// The first field of every event's argument record: the queue a posted record went to, null for
// an immediate call. The rest of a record is the event's payload.
struct YEventRecord {
  YEventQueue* queue = nullptr;
};

// What a queue knows of an event. An event is itself a tracked object, so one event's handler
// list may hold another event (see YEventOf::Forward).
class YEvent : public YTrackedObject {
 public:
  // Runs the handlers for the oldest pending record; nothing when none is pending.
  virtual void ExecutePendingEvent() = 0;
  // Drops every pending record and the event's queue entries.
  virtual void CancelPending() = 0;
  // Removes every handler bound to target.
  virtual void RemoveHandlersOf(YTrackedObject* target) = 0;

 protected:
  YEventQueue* queue = nullptr;  // of the last post
};

// A plain event calls every handler. A filtered event (YShortcutEvent) keeps criteria with each
// handler: a match, taken from them under the lock before each call, admits the record or not.
struct YNoFilter {
  struct Criteria {};
  struct Match {
    explicit Match(const Criteria&) {}
    template <class Record>
    bool Admit(Record&) const {
      return true;
    }
  };
  template <class Record>
  static void BeginCalls(Record&) {}
  template <class Record>
  static void EndCalls(Record&) {}
};

template <class Criteria>
struct YEventEntry {
  [[no_unique_address]] Criteria criteria;
  YEventHandler handler;
};

template <class Criteria>
struct YIsRelocatable<YEventEntry<Criteria>> : YIsRelocatable<Criteria> {};

// An event whose handlers take a Record& (a YEventRecord with the payload), either at once on the
// calling thread or later, for a copy posted to a queue, on the thread that drains it.
//
// Handler calls: the number of handlers is fixed when the calls begin, and each entry is copied
// under the global reference lock just before its call, so other threads may add and remove
// handlers meanwhile; a call removing handlers shifts later ones down, which are then skipped once.
// Handlers run without the lock, each inside the guard: a YException is dropped, anything else
// logged, and the next handler runs.
template <class Record, class Filter = YNoFilter>
class YEventOf : public YEvent {
  static_assert(std::is_base_of_v<YEventRecord, Record>, "a record starts with its queue");

 public:
  YEventOf() = default;
  ~YEventOf() override;

  // Appends a handler (the same one may be added twice) and lists the event with its target.
  template <class Object, class Class, class Result>
    requires std::is_empty_v<typename Filter::Criteria>
  void AddHandler(Object* target, Result (Class::*method)(Record&)) {
    AddEntry(Entry{{}, YEventHandler(target, method)});
  }

  // True when at least one handler returned normally.
  bool ExecuteImmediately(Record& record) { return CallHandlers(record, "YEvent::ExecuteImmediately"); }

  // Sets the record's queue field to target, stores a copy and queues the event there; false,
  // queuing nothing, when the event has no handler (or no queue is given).
  bool Post(YEventQueue* target, Record& record);

  // A handler that passes a record on to this event: posted records are posted again to their
  // queue, immediate ones run this event's handlers at once.
  void Forward(Record& record) {
    if (record.queue != nullptr) {
      Post(record.queue, record);
    } else {
      ExecuteImmediately(record);
    }
  }

  void ExecutePendingEvent() override;
  void CancelPending() override;
  void RemoveHandlersOf(YTrackedObject* target) override;

  // Read under the global reference lock when other threads may change them.
  std::int32_t GetHandlerCount() const { return handlers.GetCount(); }
  std::int32_t GetPendingCount() const { return pending.GetCount(); }

 protected:
  using Entry = YEventEntry<typename Filter::Criteria>;
  void AddEntry(Entry&& entry);

 private:
  struct Call {
    explicit Call(const Entry& entry) : match(entry.criteria), handler(entry.handler) {}
    typename Filter::Match match;
    YEventHandler handler;
  };

  bool CallHandlers(Record& record, const char* label);
  std::optional<Record> TakeOldestPending();
  // Under the global reference lock, after every change of the handler list.
  void PublishHandlerCount() { handlerCount.store(handlers.GetCount(), std::memory_order_release); }

  YArray<Entry, 2> handlers;
  YAlignedArray<Record, 1> pending;
  // The handler count, readable without the lock: firing an event nobody listens to (a parameter
  // applied on the audio thread) must not wait for the global lock.
  std::atomic<std::int32_t> handlerCount{0};
};

template <class Record, class Filter>
YEventOf<Record, Filter>::~YEventOf() {
  // Before the pending records go, so that no queue reaches a half-destroyed event.
  if (queue == nullptr && handlers.IsEmpty()) return;
  GlobalReferenceLocker locker;
  if (queue != nullptr) queue->RemoveEvent(this);
  for (const Entry& entry : handlers) entry.handler.GetTarget()->RemoveObserver(this);
}

template <class Record, class Filter>
void YEventOf<Record, Filter>::AddEntry(Entry&& entry) {
  GlobalReferenceLocker locker;
  YTrackedObject* target = entry.handler.GetTarget();
  handlers.Append(std::move(entry));
  // A handler whose target does not list the event would outlive the target.
  try {
    target->AddObserver(this);
  } catch (...) {
    handlers.RemoveAt(handlers.GetCount() - 1, true);
    throw;
  }
  PublishHandlerCount();
}

template <class Record, class Filter>
bool YEventOf<Record, Filter>::Post(YEventQueue* target, Record& record) {
  GlobalReferenceLocker locker;
  if (target == nullptr || handlers.IsEmpty()) return false;
  queue = target;
  record.queue = target;
  // Queued first: a queue entry without a record runs nothing, a record without one would run for
  // the next post.
  target->Append(this);
  pending.Append(std::move(record));
  return true;
}

template <class Record, class Filter>
std::optional<Record> YEventOf<Record, Filter>::TakeOldestPending() {
  GlobalReferenceLocker locker;
  if (pending.IsEmpty()) return std::nullopt;
  std::optional<Record> oldest(std::move(pending[0]));
  pending.RemoveAt(0, false);
  return oldest;
}

template <class Record, class Filter>
void YEventOf<Record, Filter>::ExecutePendingEvent() {
  std::optional<Record> record = TakeOldestPending();
  if (record) CallHandlers(*record, "YEvent::ExecutePendingEvent");
}

template <class Record, class Filter>
void YEventOf<Record, Filter>::CancelPending() {
  GlobalReferenceLocker locker;
  if (pending.IsEmpty()) return;
  queue->RemoveEvent(this);
  pending.Clear(false);
}

template <class Record, class Filter>
void YEventOf<Record, Filter>::RemoveHandlersOf(YTrackedObject* target) {
  GlobalReferenceLocker locker;
  bool removed = false;
  for (std::int32_t i = 0; i < handlers.GetCount();) {
    if (handlers[i].handler.GetTarget() == target) {
      handlers.RemoveAt(i, true);
      removed = true;
    } else {
      ++i;
    }
  }
  if (removed) {
    PublishHandlerCount();
    target->RemoveObserver(this);
  }
}

template <class Record, class Filter>
bool YEventOf<Record, Filter>::CallHandlers(Record& record, const char* label) {
  Filter::BeginCalls(record);
  std::int32_t count = handlerCount.load(std::memory_order_acquire);
  if (count > 0) {
    GlobalReferenceLocker locker;
    count = handlers.GetCount();
  }
  bool returned = false;
  for (std::int32_t i = 0; i < count; ++i) {
    std::optional<Call> call;
    {
      GlobalReferenceLocker locker;
      if (i >= handlers.GetCount()) break;
      call.emplace(handlers[i]);
    }
    if (!call->match.Admit(record)) continue;
    returned |= Guarded(label, false, [&] {
      call->handler.Call(&record);
      return true;
    });
  }
  Filter::EndCalls(record);
  return returned;
}
