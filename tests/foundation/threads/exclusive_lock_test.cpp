#include "foundation/threads/YExclusiveLock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "support/TryOnAnotherThread.h"

namespace {

TEST(ExclusiveLock, ATryFailsWhileItIsHeld) {
  YExclusiveLock lock;
  ASSERT_TRUE(lock.Lock(true, true));
  EXPECT_FALSE(lock.Lock(false, true));
  EXPECT_FALSE(TryOnAnotherThread(lock, false));
  lock.Unlock(true);
  EXPECT_TRUE(TryOnAnotherThread(lock, true));
}

TEST(ExclusiveLockThreads, WaitersTakeTurns) {
  YExclusiveLock lock;
  std::int64_t counter = 0;
  auto work = [&] {
    for (std::int32_t i = 0; i < 20000; ++i) {
      lock.Lock(true, true);
      ++counter;
      lock.Unlock(true);
    }
  };
  std::thread first(work);
  std::thread second(work);
  first.join();
  second.join();
  EXPECT_EQ(counter, 40000);
}

}  // namespace
