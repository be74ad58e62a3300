/*
 * Checks that the exclusive lock admits one holder at a time, both through Lock and Unlock and
 * through std::lock_guard. Single attempts are made from the holding thread and from a second one,
 * and two threads raising a shared counter show that waiting works.
 */
#include "foundation/threads/YExclusiveLock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <thread>

#include "support/TryOnAnotherThread.h"

namespace {

TEST(ExclusiveLock, ATryFailsWhileItIsHeld) {
  YExclusiveLock lock;
  ASSERT_TRUE(lock.Lock(true, true));
  // Even the holding thread is refused: this lock is not recursive, so a waiting call here would
  // never return.
  EXPECT_FALSE(lock.Lock(false, true));
  EXPECT_FALSE(TryOnAnotherThread(lock, false));
  lock.Unlock(true);
  EXPECT_TRUE(TryOnAnotherThread(lock, true));
}

// The interface's calls and std::lock_guard's (the inline free case) take the same lock.
TEST(ExclusiveLockThreads, WaitersTakeTurns) {
  struct Case {
    const char* name;
    void (*add)(YExclusiveLock& lock, std::int64_t& counter);
  };
  const Case cases[] = {
      {"Lock and Unlock",
       [](YExclusiveLock& lock, std::int64_t& counter) {
         lock.Lock(true, true);
         ++counter;
         lock.Unlock(true);
       }},
      {"a lock_guard",
       [](YExclusiveLock& lock, std::int64_t& counter) {
         std::lock_guard<YExclusiveLock> hold(lock);
         ++counter;
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    YExclusiveLock lock;
    // Deliberately a plain integer: without mutual exclusion, increments could be lost and the sum
    // fall short of 40000.
    std::int64_t counter = 0;
    auto work = [&] {
      for (std::int32_t i = 0; i < 20000; ++i) test.add(lock, counter);
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(counter, 40000);
  }
}

TEST(ExclusiveLock, ALockGuardHoldsItUntilItsScopeEnds) {
  YExclusiveLock lock;
  {
    std::lock_guard<YExclusiveLock> hold(lock);
    EXPECT_FALSE(lock.Lock(false, true));
    EXPECT_FALSE(TryOnAnotherThread(lock, false));
  }
  // A successful try shows that the guard's destructor released the lock.
  EXPECT_TRUE(TryOnAnotherThread(lock, false));
}

}  // namespace
