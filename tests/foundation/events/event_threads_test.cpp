/*
 * Checks that one event type keeps its promises when several threads use it at once. The tests
 * fire while another thread holds the global lock, fire while handlers come and go elsewhere, and
 * post from several threads into the global queue, which the test's own thread drains. Latches let
 * the threads begin together, and atomic counters tell the test's thread when the others are done.
 * The fixture starts the library globals before each test and stops them after it, since the lock
 * and the queue are global.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/events/YEvent.h"
#include "foundation/events/YEventQueue.h"
#include "foundation/system/YLibraryGlobals.h"

namespace event_threads_test {

namespace {

struct Payload : YEventRecord {
  int value = 0;
};

using PayloadEvent = YEventOf<Payload>;

class Counter : public YTrackedObject {
 public:
  // Relaxed order is enough: only the number matters, and no other data is published through the
  // counter.
  void On(Payload&) { calls.fetch_add(1, std::memory_order_relaxed); }
  std::atomic<int> calls{0};
};

// Keeps the values it was called with; called on one thread only.
class Sequence : public YTrackedObject {
 public:
  void On(Payload& record) { values.push_back(record.value); }
  std::vector<int> values;
};

class EventThreads : public testing::Test {
 protected:
  void SetUp() override { YLibraryGlobals::Get().Start(); }
  void TearDown() override { YLibraryGlobals::Get().Stop(); }
};

// The audio thread fires events, with handlers (a parameter applied in a block) or without; it
// must not wait for the global lock that the GUI thread holds. (Waiting here would never end: the
// holder waits for the firing.)
TEST_F(EventThreads, FiringAnEventDoesNotTakeTheGlobalLock) {
  for (const int handlers : {0, 2}) {
    PayloadEvent event;
    Counter counter;
    // The same target and method added twice count as two handlers, so the second pass expects two
    // calls from one firing.
    for (int i = 0; i < handlers; ++i) event.AddHandler(&counter, &Counter::On);
    std::latch held(1);
    std::atomic<bool> fired{false};
    std::thread holder([&] {
      GlobalReferenceLocker locker;
      held.count_down();
      while (!fired.load(std::memory_order_acquire)) std::this_thread::yield();
    });
    // Returns only once the holder has the lock. Without this wait the firing could come first and
    // prove nothing.
    held.wait();
    Payload record;
    EXPECT_EQ(event.ExecuteImmediately(record), handlers > 0) << handlers << " handlers";
    EXPECT_EQ(counter.calls.load(), handlers);
    // Must come before the join: the holder keeps the lock and spins until it sees this store.
    fired.store(true, std::memory_order_release);
    holder.join();
  }
}

TEST_F(EventThreads, HandlersComeAndGoOnOtherThreadsWhileOneThreadFires) {
  constexpr int kChangers = 3;
  constexpr int kRounds = 2000;
  PayloadEvent event;
  Counter permanent;
  event.AddHandler(&permanent, &Counter::On);
  std::vector<std::unique_ptr<Counter>> visitors;
  for (int i = 0; i < kChangers; ++i) visitors.push_back(std::make_unique<Counter>());

  // One place for each changer and one for the firing thread, four in all, so changes and firings
  // overlap from the start.
  std::latch start(kChangers + 1);
  std::atomic<int> changersLeft{kChangers};
  std::vector<std::thread> changers;
  for (int i = 0; i < kChangers; ++i) {
    // The visitor's pointer is taken here, on the creating thread, so the new thread never reads
    // the loop's i, which has moved on by then.
    changers.emplace_back([&, visitor = visitors[i].get()] {
      start.arrive_and_wait();
      for (int round = 0; round < kRounds; ++round) {
        event.AddHandler(visitor, &Counter::On);
        // Added a second time, so a single removal by target has two entries to take out.
        event.AddHandler(visitor, &Counter::On);
        event.RemoveHandlersOf(visitor);
      }
      changersLeft.fetch_sub(1);
    });
  }
  start.arrive_and_wait();
  int fired = 0;
  // Fires at least once even if the changers have already finished. Each firing must return true,
  // because the permanent handler is listed throughout.
  do {
    Payload record;
    EXPECT_TRUE(event.ExecuteImmediately(record));
    ++fired;
  } while (changersLeft.load() > 0);
  for (std::thread& changer : changers) changer.join();

  // The permanent handler stays first, whatever the others do behind it.
  EXPECT_EQ(permanent.calls.load(), fired);
  EXPECT_EQ(event.GetHandlerCount(), 1);
  // Removing the handlers must also end the event's observation of their target, not just empty
  // its list.
  for (const auto& visitor : visitors) EXPECT_EQ(visitor->GetObserverCount(), 0);
}

TEST_F(EventThreads, PostsFromManyThreadsReachEachLivingTargetExactlyOnceInOrder) {
  constexpr int kPosters = 4;
  constexpr int kPosts = 10000;
  std::vector<std::unique_ptr<PayloadEvent>> events;
  std::vector<std::unique_ptr<Sequence>> keepers;
  std::vector<Sequence*> doomed;
  for (int i = 0; i < kPosters; ++i) {
    events.push_back(std::make_unique<PayloadEvent>());
    keepers.push_back(std::make_unique<Sequence>());
    doomed.push_back(new Sequence());
    // The doomed target goes in ahead of the keeper, so the handler behind it has to survive its
    // removal.
    events[i]->AddHandler(doomed[i], &Sequence::On);
    events[i]->AddHandler(keepers[i].get(), &Sequence::On);
  }

  std::latch start(kPosters + 1);
  std::atomic<int> postersLeft{kPosters};
  std::vector<std::thread> posters;
  for (int i = 0; i < kPosters; ++i) {
    posters.emplace_back([&, event = events[i].get()] {
      start.arrive_and_wait();
      for (int value = 0; value < kPosts; ++value) {
        Payload record;
        record.value = value;
        ASSERT_TRUE(event->Post(&GlobalEventQueue(), record));
      }
      postersLeft.fetch_sub(1);
    });
  }
  start.arrive_and_wait();
  // Handlers run here, on the draining thread, so the doomed targets can go between two drains,
  // with records still pending for them.
  bool destroyed = false;
  while (postersLeft.load() > 0) {
    GlobalEventQueue().ExecuteAll();
    // True once the first keeper has 2500 of its 10000 values. Reading the vector needs no lock,
    // as only this thread drains and so fills it.
    if (!destroyed && keepers[0]->values.size() >= kPosts / 4) {
      for (Sequence*& target : doomed) delete target;
      destroyed = true;
    }
  }
  for (std::thread& poster : posters) poster.join();
  // The posters may finish before the loop gets that far. The targets go here instead, so the
  // counts below hold either way.
  if (!destroyed) {
    for (Sequence*& target : doomed) delete target;
  }
  // Takes the records posted after the loop's last drain; with the posters joined, no more can
  // arrive.
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(GlobalEventQueue().GetCount(), 0);

  for (int i = 0; i < kPosters; ++i) {
    const std::vector<int>& values = keepers[i]->values;
    ASSERT_EQ(values.size(), static_cast<std::size_t>(kPosts)) << i;
    // Each event has a single poster, so its keeper must hold 0, 1, 2 up to 9999. The order
    // between different events is not checked.
    for (int value = 0; value < kPosts; ++value) ASSERT_EQ(values[value], value) << i;
    // Only the keeper is left: deleting the doomed target took its handler out with no call to
    // remove it.
    EXPECT_EQ(events[i]->GetHandlerCount(), 1);
    EXPECT_EQ(events[i]->GetPendingCount(), 0);
  }
}

}  // namespace

}  // namespace event_threads_test
