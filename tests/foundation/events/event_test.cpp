#include "foundation/events/YEvent.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/events/YEventQueue.h"
#include "foundation/events/YInputStateScope.h"
#include "foundation/events/YLazyEvent.h"
#include "foundation/system/Diagnostics.h"
#include "foundation/system/YException.h"
#include "support/AllocationCounter.h"
#include "support/StringPrinting.h"

namespace event_test {

namespace {

struct Payload : YEventRecord {
  int value = 0;
};

using PayloadEvent = YEventOf<Payload>;

std::vector<std::string> calls;
std::vector<std::string> logged;

void RecordLog(const YString& text) { logged.push_back(Printable(text)); }

// Writes "<name>:<value>" for every call; some handlers do more.
class Target : public YTrackedObject {
 public:
  explicit Target(std::string name) : name(std::move(name)) {}

  void OnEvent(Payload& record) { calls.push_back(name + ":" + std::to_string(record.value)); }
  int OnEventWithResult(Payload& record) {
    OnEvent(record);
    return 7;
  }
  // A handler that reads nothing of the record.
  int Tick() {
    calls.push_back(name + ":tick");
    return 1;
  }
  void Raise(Payload&) { throw YException(YString("Index out of range.")); }
  void RaiseForeign(Payload&) { throw std::runtime_error("broken"); }
  void DestroySelf(Payload& record) {
    OnEvent(record);
    delete this;
  }

  std::string name;
};

class Event : public testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    logged.clear();
    SetDiagnosticSink(RecordLog);
  }
  void TearDown() override { SetDiagnosticSink(nullptr); }

  static Payload Record(int value) {
    Payload record;
    record.value = value;
    return record;
  }

  YEventQueue queue;
};

TEST_F(Event, ImmediateCallsRunEveryHandlerInOrderAndReportWhetherOneReturned) {
  PayloadEvent event;
  Target a("a"), b("b");
  Payload record = Record(1);
  EXPECT_FALSE(event.ExecuteImmediately(record));
  event.AddHandler(&a, &Target::OnEvent);
  event.AddHandler(&b, &Target::OnEventWithResult);
  event.AddHandler(&a, &Target::OnEvent);  // no duplicate check
  EXPECT_TRUE(event.ExecuteImmediately(record));
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "a:1"}));
  EXPECT_EQ(a.GetObserverCount(), 1);  // the event is listed once however many handlers it has
  EXPECT_EQ(event.GetPendingCount(), 0);
  EXPECT_EQ(queue.GetCount(), 0);
}

TEST_F(Event, AFailingHandlerIsSkippedAndTheNextOneRuns) {
  PayloadEvent event;
  Target a("a");
  event.AddHandler(&a, &Target::Raise);
  Payload record = Record(2);
  EXPECT_FALSE(event.ExecuteImmediately(record));  // the only handler raised
  EXPECT_TRUE(logged.empty());
  event.AddHandler(&a, &Target::RaiseForeign);
  event.AddHandler(&a, &Target::OnEvent);
  EXPECT_TRUE(event.ExecuteImmediately(record));
  EXPECT_EQ(calls, (std::vector<std::string>{"a:2"}));
  EXPECT_EQ(logged, (std::vector<std::string>{"SYSTEM EXCEPTION! YEvent::ExecuteImmediately"}));

  logged.clear();
  event.Post(&queue, record);
  queue.ExecuteAll();
  EXPECT_EQ(logged, (std::vector<std::string>{"SYSTEM EXCEPTION! YEvent::ExecutePendingEvent"}));
}

TEST_F(Event, APostCopiesTheRecordAndEachDrainStepRunsTheOldest) {
  PayloadEvent event;
  Target a("a");
  Payload record = Record(1);
  EXPECT_FALSE(event.Post(&queue, record));  // no handler: nothing queued
  EXPECT_EQ(queue.GetCount(), 0);

  event.AddHandler(&a, &Target::OnEvent);
  ASSERT_TRUE(event.Post(&queue, record));
  EXPECT_EQ(record.queue, &queue);
  record.value = 2;  // the stored copy keeps 1
  ASSERT_TRUE(event.Post(&queue, record));
  EXPECT_EQ(event.GetPendingCount(), 2);
  EXPECT_EQ(queue.GetCount(), 2);
  EXPECT_TRUE(calls.empty());

  event.ExecutePendingEvent();
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1"}));
  queue.ExecuteAll();  // two entries: the first finds one record left, the second none
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:2"}));
  EXPECT_EQ(event.GetPendingCount(), 0);
  EXPECT_EQ(queue.GetCount(), 0);
}

TEST_F(Event, HandlersOfAPostedRecordSeeItsQueue) {
  struct Recorder : YTrackedObject {
    void On(Payload& record) { seen = record.queue; }
    YEventQueue* seen = nullptr;
  } recorder;
  PayloadEvent event;
  event.AddHandler(&recorder, &Recorder::On);
  Payload record = Record(0);
  event.Post(&queue, record);
  queue.ExecuteAll();
  EXPECT_EQ(recorder.seen, &queue);
}

TEST_F(Event, CancelledPostsRunNothing) {
  PayloadEvent event;
  Target a("a");
  event.AddHandler(&a, &Target::OnEvent);
  Payload record = Record(1);
  event.Post(&queue, record);
  event.Post(&queue, record);
  event.CancelPending();
  EXPECT_EQ(queue.GetCount(), 0);
  EXPECT_EQ(event.GetPendingCount(), 0);
  queue.ExecuteAll();
  event.ExecutePendingEvent();
  EXPECT_TRUE(calls.empty());
  event.CancelPending();  // nothing pending: nothing happens
}

TEST_F(Event, APostDuringADrainWaitsForTheNextDrain) {
  struct Reposter : YTrackedObject {
    void On(Payload& record) {
      calls.push_back("repost:" + std::to_string(record.value));
      if (record.value == 1) {
        Payload next;
        next.value = 2;
        event->Post(record.queue, next);
      }
    }
    PayloadEvent* event = nullptr;
  } reposter;
  PayloadEvent event;
  reposter.event = &event;
  event.AddHandler(&reposter, &Reposter::On);
  Payload record = Record(1);
  event.Post(&queue, record);
  queue.ExecuteAll();
  EXPECT_EQ(calls, (std::vector<std::string>{"repost:1"}));
  EXPECT_EQ(queue.GetCount(), 1);
  queue.ExecuteAll();
  EXPECT_EQ(calls, (std::vector<std::string>{"repost:1", "repost:2"}));
}

// A posted record's handlers run with the input state its poster had, and what they post keeps
// that state again; outside any input the state is none.
TEST_F(Event, PostedRecordsRunWithTheInputStateOfTheirPost) {
  struct Recorder : YTrackedObject {
    void On(Payload& record) {
      seen.push_back(YInputStateScope::Current());
      if (record.value == 1) {
        Payload next;
        next.value = 2;
        event->Post(record.queue, next);
      }
    }
    PayloadEvent* event = nullptr;
    std::vector<std::int32_t> seen;
  } recorder;
  PayloadEvent event;
  recorder.event = &event;
  event.AddHandler(&recorder, &Recorder::On);
  const struct {
    std::int32_t outer;
    std::int32_t inner;
  } posts[] = {{0x10, YInputStateScope::kNone},
               {0x20, 0x41},
               {YInputStateScope::kNone, YInputStateScope::kNone},
               {0x01, YInputStateScope::kNone}};
  std::vector<std::int32_t> expected;
  for (const auto& post : posts) {
    YInputStateScope outer(post.outer);
    Payload record = Record(0);
    if (post.inner == YInputStateScope::kNone) {
      event.Post(&queue, record);
      expected.push_back(post.outer);
    } else {
      YInputStateScope inner(post.inner);
      event.Post(&queue, record);
      expected.push_back(post.inner);
    }
    EXPECT_EQ(YInputStateScope::Current(), post.outer);
  }
  // The one that reposts: its follower keeps the state its handler ran with.
  {
    YInputStateScope input(0x30);
    Payload record = Record(1);
    event.Post(&queue, record);
  }
  expected.push_back(0x30);
  EXPECT_EQ(YInputStateScope::Current(), YInputStateScope::kNone);
  {
    // A drain inside another input still gives each entry its own.
    YInputStateScope running(0x04);
    queue.ExecuteAll();
    EXPECT_EQ(YInputStateScope::Current(), 0x04);
  }
  EXPECT_EQ(recorder.seen, expected);
  queue.ExecuteAll();
  expected.push_back(0x30);
  EXPECT_EQ(recorder.seen, expected);
}

// Handlers that take handlers away while the calls run: the removed ones that have not run yet
// are skipped, every other one runs exactly once (ASan reports a call through a freed entry).
TEST_F(Event, HandlersRemovedDuringTheCallsAreSkippedAndTheOthersRunOnce) {
  struct Remover : Target {
    using Target::Target;
    void RemoveNext(Payload& record) {
      OnEvent(record);
      event->RemoveHandlersOf(next);
    }
    void DestroyEvent(Payload& record) {
      OnEvent(record);
      delete event;
    }
    PayloadEvent* event = nullptr;
    YTrackedObject* next = nullptr;
  };
  const struct {
    const char* what;
    int actor;  // 0: destroys itself; 1: removes its successor's handlers; 2: destroys the event
    std::vector<std::string> first, second;
  } cases[] = {
      {"itself", 0, {"a:1", "b:1", "c:1", "d:1"}, {"a:1", "c:1", "d:1"}},
      {"the next", 1, {"a:1", "b:1", "d:1"}, {"a:1", "b:1", "d:1"}},
      {"the event", 2, {"a:1", "b:1"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    auto* event = new PayloadEvent;
    Target a("a"), d("d");
    auto* b = new Remover("b");
    auto* cTarget = new Target("c");
    b->event = event;
    b->next = cTarget;
    event->AddHandler(&a, &Target::OnEvent);
    if (c.actor == 0) event->AddHandler(static_cast<Target*>(b), &Target::DestroySelf);
    if (c.actor == 1) event->AddHandler(b, &Remover::RemoveNext);
    if (c.actor == 2) event->AddHandler(b, &Remover::DestroyEvent);
    event->AddHandler(cTarget, &Target::OnEvent);
    event->AddHandler(&d, &Target::OnEvent);
    Payload record = Record(1);
    EXPECT_TRUE(event->ExecuteImmediately(record));
    EXPECT_EQ(calls, c.first);
    calls.clear();
    if (c.actor != 2) {
      event->ExecuteImmediately(record);
      delete event;
    }
    EXPECT_EQ(calls, c.second);
    if (c.actor != 0) delete b;
    delete cTarget;
    EXPECT_EQ(a.GetObserverCount(), 0);
    EXPECT_EQ(d.GetObserverCount(), 0);
  }
}

// The same changes made by a handler while the calls run, over an event of one handler, whose
// entry is published alone, and over two: the list shrinks to one entry or the lone entry grows
// into a list under the running calls. Actions happen on the first calls only.
TEST_F(Event, ChangesDuringTheCallsOfOneOrTwoHandlers) {
  enum Act { kNothing, kRemoveOwn, kRemoveOther, kDestroySelf, kDestroyEvent, kAddOther };
  struct Actor : Target {
    using Target::Target;
    void On(Payload& record) {
      OnEvent(record);
      const Act now = act;
      act = kNothing;
      if (now == kRemoveOwn) event->RemoveHandlersOf(this);
      if (now == kRemoveOther) event->RemoveHandlersOf(other);
      if (now == kAddOther) event->AddHandler(other, &Actor::On);
      if (now == kDestroyEvent) delete event;
      if (now == kDestroySelf) delete this;
    }
    Act act = kNothing;
    PayloadEvent* event = nullptr;
    Actor* other = nullptr;
  };
  const struct {
    const char* what;
    Act firstActs, secondActs;
    bool twoHandlers;
    std::vector<std::string> first, second;
    int handlersLeft;
  } cases[] = {
      {"alone, removes its own", kRemoveOwn, kNothing, false, {"a:1"}, {}, 0},
      {"alone, destroys itself", kDestroySelf, kNothing, false, {"a:1"}, {}, 0},
      {"alone, destroys the event", kDestroyEvent, kNothing, false, {"a:1"}, {}, -1},
      {"alone, adds another", kAddOther, kNothing, false, {"a:1"}, {"a:1", "b:1"}, 2},
      {"first of two, removes the second", kRemoveOther, kNothing, true, {"a:1"}, {"a:1"}, 1},
      {"second of two, removes the first", kNothing, kRemoveOther, true, {"a:1", "b:1"}, {"b:1"}, 1},
      {"first of two, removes its own", kRemoveOwn, kNothing, true, {"a:1", "b:1"}, {"b:1"}, 1},
      {"first of two, destroys itself", kDestroySelf, kNothing, true, {"a:1", "b:1"}, {"b:1"}, 1},
      {"second of two, destroys itself", kNothing, kDestroySelf, true, {"a:1", "b:1"}, {"a:1"}, 1},
      {"first of two, destroys the event", kDestroyEvent, kNothing, true, {"a:1"}, {}, -1},
      {"second of two, adds a third", kNothing, kAddOther, true, {"a:1", "b:1"}, {"a:1", "b:1", "c:1"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    auto* event = new PayloadEvent;
    auto* a = new Actor("a");
    auto* b = new Actor("b");
    auto* third = new Actor("c");
    a->event = b->event = event;
    a->act = c.firstActs;
    a->other = b;
    b->act = c.secondActs;
    b->other = c.secondActs == kAddOther ? third : a;
    event->AddHandler(a, &Actor::On);
    if (c.twoHandlers) event->AddHandler(b, &Actor::On);
    Payload record = Record(1);
    event->ExecuteImmediately(record);
    EXPECT_EQ(calls, c.first);
    calls.clear();
    const bool aGone = c.firstActs == kDestroySelf;
    const bool bGone = c.secondActs == kDestroySelf;
    if (c.handlersLeft >= 0) {
      event->ExecuteImmediately(record);
      EXPECT_EQ(event->GetHandlerCount(), c.handlersLeft);
      delete event;
    }
    EXPECT_EQ(calls, c.second);
    for (Actor* actor : {aGone ? nullptr : a, bGone ? nullptr : b, third}) {
      if (actor == nullptr) continue;
      EXPECT_EQ(actor->GetObserverCount(), 0) << actor->name;
      delete actor;
    }
  }
}

// Each event the target is listed with, however many, loses the target's handlers when it goes,
// also those the target left before; the list of events moves from in place to the heap and back.
TEST_F(Event, ATargetOfManyEventsLeavesEachWhenDestroyed) {
  const struct {
    int events;
    std::vector<int> leftBefore;
  } cases[] = {{1, {}}, {2, {}}, {2, {0}}, {3, {1}}, {5, {}}, {5, {4, 0, 2}}, {9, {0, 1, 2, 3, 4, 5, 6}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.events << " events, " << c.leftBefore.size() << " left before");
    std::vector<PayloadEvent> events(static_cast<std::size_t>(c.events));
    auto* target = new Target("t");
    for (PayloadEvent& event : events) {
      event.AddHandler(target, &Target::OnEvent);
      event.AddHandler(target, &Target::OnEvent);
    }
    for (const int left : c.leftBefore) events[static_cast<std::size_t>(left)].RemoveHandlersOf(target);
    EXPECT_EQ(target->GetObserverCount(), c.events - static_cast<int>(c.leftBefore.size()));
    Payload record = Record(1);
    for (PayloadEvent& event : events) event.ExecuteImmediately(record);
    EXPECT_EQ(calls.size(), 2 * static_cast<std::size_t>(target->GetObserverCount()));
    delete target;
    for (PayloadEvent& event : events) EXPECT_EQ(event.GetHandlerCount(), 0);
    calls.clear();
  }
}

TEST_F(Event, AMethodHandlerIsListedOncePerObjectAndMember) {
  PayloadEvent event;
  Target a("a"), b("b");
  event.AddMethodHandler(&a, &Target::OnEvent);
  event.AddMethodHandler(&a, &Target::OnEvent);
  event.AddMethodHandler(&a, &Target::OnEventWithResult);  // another member
  event.AddMethodHandler(&b, &Target::OnEvent);            // another object
  event.AddMethodHandler(&b, &Target::OnEvent);
  EXPECT_EQ(event.GetHandlerCount(), 3);
  Payload record = Record(4);
  event.ExecuteImmediately(record);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:4", "a:4", "b:4"}));
  event.RemoveHandlersOf(&a);
  event.AddMethodHandler(&a, &Target::OnEvent);  // listed again once gone
  EXPECT_EQ(event.GetHandlerCount(), 2);
}

// A member without the record is a handler as any other: in order with the others, for immediate
// and posted calls, listed once as a method handler, and distinct from a member that takes it.
TEST_F(Event, AHandlerWithoutARecordRunsAsTheOthers) {
  PayloadEvent event;
  Target a("a");
  event.AddHandler(&a, &Target::Tick);
  event.AddMethodHandler(&a, &Target::Tick);  // listed already
  event.AddMethodHandler(&a, &Target::OnEvent);
  event.AddHandler(&a, &Target::Tick);  // no duplicate check
  EXPECT_EQ(event.GetHandlerCount(), 3);
  Payload record = Record(3);
  EXPECT_TRUE(event.ExecuteImmediately(record));
  record.value = 4;
  ASSERT_TRUE(event.Post(&queue, record));
  queue.ExecuteAll();
  EXPECT_EQ(calls, (std::vector<std::string>{"a:tick", "a:3", "a:tick", "a:tick", "a:4", "a:tick"}));

  calls.clear();
  YLazyEvent<PayloadEvent> lazy;
  lazy.AddMethodHandler(&a, &Target::Tick);
  lazy.AddMethodHandler(&a, &Target::Tick);
  EXPECT_EQ(lazy.GetHandlerCount(), 1);
  EXPECT_TRUE(lazy.ExecuteImmediately(record));
  EXPECT_EQ(calls, (std::vector<std::string>{"a:tick"}));
}

TEST_F(Event, ADestroyedTargetLosesItsHandlersEvenForPendingRecords) {
  PayloadEvent event;
  Target a("a");
  auto* b = new Target("b");
  event.AddHandler(b, &Target::OnEvent);
  event.AddHandler(&a, &Target::OnEvent);
  event.AddHandler(b, &Target::OnEvent);
  Payload record = Record(5);
  event.Post(&queue, record);
  delete b;
  EXPECT_EQ(event.GetHandlerCount(), 1);
  queue.ExecuteAll();
  EXPECT_EQ(calls, (std::vector<std::string>{"a:5"}));
}

TEST_F(Event, HandlersAddedDuringTheCallsWaitForTheNextCalls) {
  struct Adder : YTrackedObject {
    void On(Payload&) {
      calls.push_back("adder");
      event->AddHandler(this, &Adder::On);
    }
    PayloadEvent* event = nullptr;
  } adder;
  PayloadEvent event;
  adder.event = &event;
  event.AddHandler(&adder, &Adder::On);
  Payload record = Record(0);
  event.ExecuteImmediately(record);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(event.GetHandlerCount(), 2);
}

TEST_F(Event, RemovingHandlersOfATargetKeepsTheOthers) {
  PayloadEvent event;
  Target a("a"), b("b");
  event.AddHandler(&a, &Target::OnEvent);
  event.AddHandler(&b, &Target::OnEvent);
  event.AddHandler(&a, &Target::OnEvent);
  event.RemoveHandlersOf(&a);
  EXPECT_EQ(a.GetObserverCount(), 0);
  EXPECT_EQ(b.GetObserverCount(), 1);
  event.RemoveHandlersOf(&a);  // none left: nothing happens
  Payload record = Record(3);
  event.ExecuteImmediately(record);
  EXPECT_EQ(calls, (std::vector<std::string>{"b:3"}));
}

TEST_F(Event, ForwardPassesImmediateAndPostedRecordsOn) {
  PayloadEvent first;
  PayloadEvent second;
  Target a("a");
  first.AddHandler(&second, &PayloadEvent::Forward);
  second.AddHandler(&a, &Target::OnEvent);
  Payload record = Record(1);
  EXPECT_TRUE(first.ExecuteImmediately(record));
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1"}));
  EXPECT_EQ(queue.GetCount(), 0);

  record.value = 2;
  first.Post(&queue, record);
  queue.ExecuteAll();  // first runs Forward, which posts to second on the same queue
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(second.GetPendingCount(), 1);
  queue.ExecuteAll();
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:2"}));
}

TEST_F(Event, ADestroyedEventLeavesItsQueueItsTargetsAndTheEventsThatCallIt) {
  PayloadEvent upstream;
  Target a("a");
  {
    PayloadEvent event;
    event.AddHandler(&a, &Target::OnEvent);
    upstream.AddHandler(&event, &PayloadEvent::Forward);
    Payload record = Record(1);
    event.Post(&queue, record);
    event.Post(&queue, record);
    EXPECT_EQ(a.GetObserverCount(), 1);
  }
  EXPECT_EQ(queue.GetCount(), 0);
  EXPECT_EQ(a.GetObserverCount(), 0);
  EXPECT_EQ(upstream.GetHandlerCount(), 0);
  queue.ExecuteAll();
  EXPECT_TRUE(calls.empty());
}


// Until its first handler the event is not made: firing, posting and removing do nothing, and
// the counts are 0. Once made it calls, posts and forgets its handlers as the event itself does.
TEST_F(Event, ALazyEventIsMadeByItsFirstHandlerAndActsAsTheEventFromThen) {
  Target a("a");
  {
    YLazyEvent<PayloadEvent> event;
    Payload record = Record(1);
    EXPECT_FALSE(event.ExecuteImmediately(record));
    EXPECT_FALSE(event.Post(&queue, record));
    event.RemoveHandlersOf(&a);
    event.CancelPending();
    EXPECT_EQ(event.GetHandlerCount(), 0);
    EXPECT_EQ(event.GetPendingCount(), 0);
    EXPECT_FALSE(event.IsMade());
    EXPECT_EQ(queue.GetCount(), 0);

    event.AddHandler(&a, &Target::OnEvent);
    event.AddMethodHandler(&a, &Target::OnEvent);
    EXPECT_TRUE(event.IsMade());
    EXPECT_EQ(event.GetHandlerCount(), 1);
    EXPECT_TRUE(event.ExecuteImmediately(record));
    record.value = 2;
    EXPECT_TRUE(event.Post(&queue, record));
    EXPECT_EQ(event.GetPendingCount(), 1);
    queue.ExecuteAll();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:2"}));
    EXPECT_EQ(a.GetObserverCount(), 1);
    EXPECT_TRUE(event.Post(&queue, record));
  }
  // The made event went with its holder, and with it the handler's listing and the queued post.
  EXPECT_EQ(a.GetObserverCount(), 0);
  queue.ExecuteAll();
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Event, LazyEventsTheirEntriesAndHandlerListsComeBackToThePoolsAndAreTakenAgainWithoutTheHeap) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "counts through the sanitizer's allocator";
  // Each target is bound to one event, so its own list of events needs no heap block.
  constexpr int kEvents = 10;
  std::array<std::optional<Target>, kEvents> first;
  std::array<std::optional<Target>, kEvents> second;
  for (int i = 0; i < kEvents; ++i) {
    first[i].emplace("a");
    second[i].emplace("b");
  }
  std::array<std::optional<YLazyEvent<PayloadEvent>>, kEvents> events;
  // Half the events get a second handler (a list), one loses its first again, all are destroyed.
  const auto round = [&] {
    for (int i = 0; i < kEvents; ++i) {
      events[i].emplace();
      events[i]->AddHandler(&*first[i], &Target::OnEvent);
      if (i % 2 == 1) events[i]->AddHandler(&*second[i], &Target::OnEvent);
    }
    events[1]->RemoveHandlersOf(&*first[1]);
    EXPECT_EQ(events[1]->GetHandlerCount(), 1);
    for (auto& event : events) event.reset();
  };
  round();
  AllocationCounter counter;
  round();
  EXPECT_EQ(counter.GetCount(), 0);
  EXPECT_EQ(counter.GetFreeCount(), 0);
  for (int i = 0; i < kEvents; ++i) EXPECT_EQ(first[i]->GetObserverCount() + second[i]->GetObserverCount(), 0);
}

}  // namespace

}  // namespace event_test
