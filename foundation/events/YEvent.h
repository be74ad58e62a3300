#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "foundation/containers/YAlignedArray.h"
#include "foundation/events/YEventHandler.h"
#include "foundation/events/YEventQueue.h"
#include "foundation/events/YTrackedObject.h"
#include "foundation/system/Guard.h"
#include "foundation/threads/GlobalReferenceLock.h"
#include "platform/PlatformThreads.h"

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
// from the published handler list just before its call, without a lock, so other threads may add
// and remove handlers meanwhile and an audio thread firing the event never waits; a call removing
// handlers shifts later ones down, which are then skipped once. A change of the list (under the
// global reference lock) publishes a new list and frees the old one once no call is copying from it.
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

  // The handler count reads without a lock; the pending count under the global reference lock
  // when other threads may post.
  std::int32_t GetHandlerCount() const { return handlerCount.load(std::memory_order_acquire); }
  std::int32_t GetPendingCount() const { return pending.GetCount(); }
  std::int32_t GetPendingCapacity() const { return pending.GetCapacity(); }

 protected:
  using Entry = YEventEntry<typename Filter::Criteria>;
  void AddEntry(Entry&& entry);
  // The first entry, in table order, whose criteria pass test; null for none. The caller holds
  // the global reference lock and uses the entry only while holding it.
  template <class Test>
  const Entry* FindEntry(Test test) const {
    const HandlerList* list = handlers.load(std::memory_order_acquire);
    if (list == nullptr) return nullptr;
    for (const Entry* entry : *list)
      if (test(entry->criteria)) return entry;
    return nullptr;
  }

 private:
  struct Call {
    explicit Call(const Entry& entry) : match(entry.criteria), handler(entry.handler) {}
    typename Filter::Match match;
    YEventHandler handler;
  };

  // The entries stay where they are while lists that point to them come and go.
  using HandlerList = YArray<Entry*, 2>;

  bool CallHandlers(Record& record, const char* label);
  std::optional<Record> TakeOldestPending();
  // Under the global reference lock: the list that calls read from now on (null for none). The
  // old list goes once no call copies from it (a wait of a few instructions of another thread);
  // entries it held alone are the caller's to delete after that.
  void Publish(HandlerList* next);
  // The entry a call runs, copied from the published list; empty past its end.
  std::optional<Call> CopyEntry(std::int32_t index) const;

  // Written only through Publish; immutable while published.
  std::atomic<HandlerList*> handlers{nullptr};
  // Calls copying an entry from the published list right now.
  mutable std::atomic<std::int32_t> copying{0};
  YAlignedArray<Record, 1> pending;
  // The handler count, readable without the lock: firing an event nobody listens to (a parameter
  // applied on the audio thread) must not wait for the global lock.
  std::atomic<std::int32_t> handlerCount{0};
};

template <class Record, class Filter>
YEventOf<Record, Filter>::~YEventOf() {
  // Before the pending records go, so that no queue reaches a half-destroyed event.
  if (queue == nullptr && handlers.load(std::memory_order_acquire) == nullptr) return;
  GlobalReferenceLocker locker;
  if (queue != nullptr) queue->RemoveEvent(this);
  HandlerList* list = handlers.load(std::memory_order_acquire);
  if (list == nullptr) return;
  const HandlerList entries(*list);
  for (const Entry* entry : entries) entry->handler.GetTarget()->RemoveObserver(this);
  Publish(nullptr);
  for (const Entry* entry : entries) delete entry;
}

template <class Record, class Filter>
void YEventOf<Record, Filter>::Publish(HandlerList* next) {
  HandlerList* old = handlers.exchange(next, std::memory_order_seq_cst);
  handlerCount.store(next != nullptr ? next->GetCount() : 0, std::memory_order_release);
  // A call that loaded the old list has counted itself before its load.
  while (copying.load(std::memory_order_seq_cst) != 0) platform::CpuPause();
  delete old;
}

template <class Record, class Filter>
auto YEventOf<Record, Filter>::CopyEntry(std::int32_t index) const -> std::optional<Call> {
  copying.fetch_add(1, std::memory_order_seq_cst);
  std::optional<Call> call;
  const HandlerList* list = handlers.load(std::memory_order_seq_cst);
  if (list != nullptr && index < list->GetCount()) call.emplace(*(*list)[index]);
  copying.fetch_sub(1, std::memory_order_seq_cst);
  return call;
}

template <class Record, class Filter>
void YEventOf<Record, Filter>::AddEntry(Entry&& entry) {
  GlobalReferenceLocker locker;
  YTrackedObject* target = entry.handler.GetTarget();
  const HandlerList* current = handlers.load(std::memory_order_acquire);
  auto next = current != nullptr ? std::make_unique<HandlerList>(*current) : std::make_unique<HandlerList>();
  auto added = std::make_unique<Entry>(std::move(entry));
  next->Append(added.get());
  // A handler whose target does not list the event would outlive the target.
  target->AddObserver(this);
  added.release();
  Publish(next.release());
}

template <class Record, class Filter>
bool YEventOf<Record, Filter>::Post(YEventQueue* target, Record& record) {
  GlobalReferenceLocker locker;
  if (target == nullptr || handlers.load(std::memory_order_acquire) == nullptr) return false;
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
  const HandlerList* current = handlers.load(std::memory_order_acquire);
  if (current == nullptr) return;
  auto next = std::make_unique<HandlerList>();
  HandlerList removed;
  for (Entry* entry : *current) (entry->handler.GetTarget() != target ? *next : removed).Append(entry);
  if (removed.IsEmpty()) return;
  Publish(next->IsEmpty() ? nullptr : next.release());
  for (const Entry* entry : removed) delete entry;
  target->RemoveObserver(this);
}

template <class Record, class Filter>
bool YEventOf<Record, Filter>::CallHandlers(Record& record, const char* label) {
  Filter::BeginCalls(record);
  const std::int32_t count = handlerCount.load(std::memory_order_acquire);
  bool returned = false;
  for (std::int32_t i = 0; i < count; ++i) {
    std::optional<Call> call = CopyEntry(i);
    if (!call) break;
    if (!call->match.Admit(record)) continue;
    returned |= Guarded(label, false, [&] {
      call->handler.Call(&record);
      return true;
    });
  }
  Filter::EndCalls(record);
  return returned;
}
