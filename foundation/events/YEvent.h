#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "foundation/containers/YAlignedArray.h"
#include "foundation/containers/YArray.h"
#include "foundation/events/YEventHandler.h"
#include "foundation/events/YEventQueue.h"
#include "foundation/events/YTrackedObject.h"
#include "foundation/memory/YSharedRecordPool.h"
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

// One handler with its criteria. An entry is held by every handler list that names it and, while
// it is its event's only handler, by the event and each call that reads it alone; it goes with
// the last holder. removed marks it gone from the event while calls that began before may still
// hold it. Entries are records of the process's pool: the thousands an instance's host rows add
// cost no heap call each; the last holder, on whichever thread, gives one back under the pool's
// spinning lock, held for a few pointer moves.
template <class Criteria>
struct YEventEntry {
  YEventEntry(Criteria criteria, YEventHandler handler) : criteria(std::move(criteria)), handler(handler) {}
  static void* operator new(std::size_t) { return SharedRecordsFor<YEventEntry>().Allocate(); }
  static void operator delete(void* entry) { SharedRecordsFor<YEventEntry>().Free(entry); }

  [[no_unique_address]] Criteria criteria;
  YEventHandler handler;
  std::atomic<bool> removed{false};
  std::atomic<std::int32_t> holders{0};
};

// An event whose handlers take a Record& (a YEventRecord with the payload) or nothing, called
// either at once on the calling thread or later, for a copy posted to a queue, on the thread that
// drains it.
//
// Handler calls: the calls run over the handler list published when they begin, held without a
// lock, so other threads may add and remove handlers meanwhile and an audio thread firing the
// event never waits. Handlers added meanwhile wait for the next calls; a handler removed meanwhile
// (by a handler, or with its destroyed target) is skipped, and the others all run once. A change
// of the list (under the global reference lock) publishes a new list, or the entry alone when one
// handler is left; the old one goes with the last call holding it. Handlers run without the lock,
// each inside the guard: a YException is dropped, anything else logged, and the next handler runs.
template <class Record, class Filter = YNoFilter>
class YEventOf : public YEvent {
  static_assert(std::is_base_of_v<YEventRecord, Record>, "a record starts with its queue");

 public:
  YEventOf() = default;
  ~YEventOf() override;

  // Appends a handler (the same one may be added twice) and lists the event with its target. The
  // member takes the record, or nothing (YHandlerOf).
  template <class Object, YHandlerOf<Record> Method>
    requires std::is_empty_v<typename Filter::Criteria>
  void AddHandler(Object* target, Method method) {
    AddEntry(std::make_unique<Entry>(typename Filter::Criteria{}, YEventHandler(target, method)), false);
  }
  // As AddHandler, but the same member of the same object is listed only once.
  template <class Object, YHandlerOf<Record> Method>
    requires std::is_empty_v<typename Filter::Criteria>
  void AddMethodHandler(Object* target, Method method) {
    AddEntry(std::make_unique<Entry>(typename Filter::Criteria{}, YEventHandler(target, method)), true);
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
  // Lists the entry; with once, not when an entry with the same handler is listed already.
  void AddEntry(std::unique_ptr<Entry> entry, bool once);
  // The first entry, in table order, whose criteria pass test; null for none. The caller holds
  // the global reference lock and uses the entry only while holding it.
  template <class Test>
  const Entry* FindEntry(Test test) const {
    for (const Entry* entry : Published())
      if (test(entry->criteria)) return entry;
    return nullptr;
  }

 private:
  // The entries stay where they are while lists that point to them come and go. A list is held
  // by the event while published and by each call running over it; a record of the process's
  // pool, as the entries are.
  struct HandlerList : YArray<Entry*, 2> {
    static void* operator new(std::size_t) { return SharedRecordsFor<HandlerList>().Allocate(); }
    static void operator delete(void* list) { SharedRecordsFor<HandlerList>().Free(list); }
    std::atomic<std::int32_t> holders{1};
  };

  // The handlers as the event publishes them and calls read them: none, one entry alone (the low
  // bit of the word set) or a list. A lone entry spares the many events with one handler a list.
  class Handlers {
   public:
    Handlers() = default;
    explicit Handlers(std::uintptr_t word)
        : word(word), lone((word & kLone) != 0 ? reinterpret_cast<Entry*>(word & ~kLone) : nullptr) {}
    // The entries of from that keep admits, then added unless null, each held once more: none,
    // the one entry alone or a new list.
    template <class Keep>
    static Handlers Of(const Handlers& from, Keep keep, Entry* added);

    std::uintptr_t GetWord() const { return word; }
    std::int32_t GetCount() const { return lone != nullptr ? 1 : word != 0 ? List()->GetCount() : 0; }
    Entry* const* begin() const { return lone != nullptr ? &lone : word != 0 ? List()->begin() : nullptr; }
    Entry* const* end() const { return begin() + GetCount(); }

    void Hold() const;
    // Drops one hold; the last one frees the list and the entries nothing else holds. Touches
    // nothing of the event, which a handler may have destroyed.
    void Release() const;

   private:
    static constexpr std::uintptr_t kLone = 1;
    static_assert(alignof(Entry) > kLone && alignof(HandlerList) > kLone);
    HandlerList* List() const { return reinterpret_cast<HandlerList*>(word); }

    std::uintptr_t word = 0;
    // Where calls iterate a lone entry.
    Entry* lone = nullptr;
  };
  Handlers Published() const { return Handlers(handlers.load(std::memory_order_acquire)); }

  bool CallHandlers(Record& record, const char* label);
  std::optional<Record> TakeOldestPending();
  // Under the global reference lock: the handlers that calls read from now on. The old ones lose
  // the event's hold once no call is between loading and holding them (a wait of a few
  // instructions of another thread).
  void Publish(Handlers next);
  // The published handlers, held for a call.
  Handlers HoldPublished() const;

  // The word of the published Handlers, written only through Publish; immutable while published.
  std::atomic<std::uintptr_t> handlers{0};
  // Calls between loading the published handlers and holding them right now.
  mutable std::atomic<std::int32_t> copying{0};
  YAlignedArray<Record, 1> pending;
  // The handler count, readable without the lock: firing an event nobody listens to (a parameter
  // applied on the audio thread) must not wait for the global lock.
  std::atomic<std::int32_t> handlerCount{0};
};

template <class Record, class Filter>
YEventOf<Record, Filter>::~YEventOf() {
  // Before the pending records go, so that no queue reaches a half-destroyed event.
  if (queue == nullptr && handlers.load(std::memory_order_acquire) == 0) return;
  GlobalReferenceLocker locker;
  if (queue != nullptr) queue->RemoveEvent(this);
  const Handlers current = Published();
  if (current.GetCount() == 0) return;
  for (Entry* entry : current) {
    entry->removed.store(true, std::memory_order_release);
    entry->handler.GetTarget()->RemoveObserver(this);
  }
  Publish(Handlers());
}

template <class Record, class Filter>
template <class Keep>
auto YEventOf<Record, Filter>::Handlers::Of(const Handlers& from, Keep keep, Entry* added) -> Handlers {
  std::int32_t count = added != nullptr ? 1 : 0;
  Entry* only = added;
  for (Entry* entry : from) {
    if (!keep(entry)) continue;
    ++count;
    only = entry;
  }
  if (count == 0) return Handlers();
  if (count == 1) {
    only->holders.fetch_add(1, std::memory_order_relaxed);
    return Handlers(reinterpret_cast<std::uintptr_t>(only) | kLone);
  }
  std::unique_ptr<HandlerList> list(new HandlerList);
  for (Entry* entry : from)
    if (keep(entry)) list->Append(entry);
  if (added != nullptr) list->Append(added);
  // Held only once the list is whole, so that a failed append leaves every count as it was.
  for (Entry* entry : *list) entry->holders.fetch_add(1, std::memory_order_relaxed);
  return Handlers(reinterpret_cast<std::uintptr_t>(list.release()));
}

template <class Record, class Filter>
void YEventOf<Record, Filter>::Handlers::Hold() const {
  if (lone != nullptr) {
    lone->holders.fetch_add(1, std::memory_order_relaxed);
  } else if (word != 0) {
    List()->holders.fetch_add(1, std::memory_order_relaxed);
  }
}

template <class Record, class Filter>
void YEventOf<Record, Filter>::Handlers::Release() const {
  if (lone != nullptr) {
    if (lone->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete lone;
    return;
  }
  HandlerList* list = List();
  if (list == nullptr || list->holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  for (Entry* entry : *list)
    if (entry->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete entry;
  delete list;
}

template <class Record, class Filter>
void YEventOf<Record, Filter>::Publish(Handlers next) {
  const Handlers old(handlers.exchange(next.GetWord(), std::memory_order_seq_cst));
  handlerCount.store(next.GetCount(), std::memory_order_release);
  // A call that loaded the old handlers has counted itself before its load.
  while (copying.load(std::memory_order_seq_cst) != 0) platform::CpuPause();
  old.Release();
}

template <class Record, class Filter>
auto YEventOf<Record, Filter>::HoldPublished() const -> Handlers {
  copying.fetch_add(1, std::memory_order_seq_cst);
  const Handlers held(handlers.load(std::memory_order_seq_cst));
  held.Hold();
  copying.fetch_sub(1, std::memory_order_seq_cst);
  return held;
}

template <class Record, class Filter>
void YEventOf<Record, Filter>::AddEntry(std::unique_ptr<Entry> entry, bool once) {
  GlobalReferenceLocker locker;
  YTrackedObject* target = entry->handler.GetTarget();
  const Handlers current = Published();
  if (once) {
    for (const Entry* listed : current)
      if (listed->handler == entry->handler) return;
  }
  const Handlers next = Handlers::Of(current, [](const Entry*) { return true; }, entry.get());
  entry.release();
  // A handler whose target does not list the event would outlive the target.
  try {
    target->AddObserver(this);
  } catch (...) {
    next.Release();
    throw;
  }
  Publish(next);
}

template <class Record, class Filter>
bool YEventOf<Record, Filter>::Post(YEventQueue* target, Record& record) {
  GlobalReferenceLocker locker;
  if (target == nullptr || handlers.load(std::memory_order_acquire) == 0) return false;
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
  const Handlers current = Published();
  bool listed = false;
  for (const Entry* entry : current) listed |= entry->handler.GetTarget() == target;
  if (!listed) return;
  const auto other = [target](const Entry* entry) { return entry->handler.GetTarget() != target; };
  const Handlers next = Handlers::Of(current, other, nullptr);
  for (Entry* entry : current)
    if (!other(entry)) entry->removed.store(true, std::memory_order_release);
  Publish(next);
  target->RemoveObserver(this);
}

template <class Record, class Filter>
bool YEventOf<Record, Filter>::CallHandlers(Record& record, const char* label) {
  Filter::BeginCalls(record);
  bool returned = false;
  // Nothing to hold for an event nobody listens to; past this point the event is not touched, as
  // a handler may destroy it.
  const Handlers held = handlerCount.load(std::memory_order_acquire) > 0 ? HoldPublished() : Handlers();
  for (const Entry* entry : held) {
    if (entry->removed.load(std::memory_order_acquire)) continue;
    typename Filter::Match match(entry->criteria);
    if (!match.Admit(record)) continue;
    returned |= Guarded(label, false, [&] {
      entry->handler.Call(&record);
      return true;
    });
  }
  held.Release();
  Filter::EndCalls(record);
  return returned;
}
