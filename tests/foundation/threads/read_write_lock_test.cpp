/*
 * Checks how shared and exclusive holds of one lock combine, first on a single thread and then
 * across several. The first argument of Lock says whether to wait and the second whether the hold
 * is exclusive; Unlock takes only the latter. TryOnAnotherThread shows whether a different thread
 * could get in at that moment. Where two threads must meet in a fixed order, barriers or polling
 * of GetWritersWaiting arrange it, and the stress test at the end leaves the order to chance.
 */
#include "foundation/threads/YReadWriteLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "platform/PlatformThreads.h"
#include "support/TryOnAnotherThread.h"

namespace read_write_lock_test {

namespace {

// Has no time limit, so a condition that never comes true hangs the test instead of failing it.
template <typename Condition>
void WaitUntil(Condition condition) {
  while (!condition()) std::this_thread::yield();
}

TEST(ReadWriteLock, UnbalancedUnlocks) {
  YReadWriteLock lock;
  lock.Unlock(false);  // no shared hold: nothing happens
  EXPECT_EQ(lock.GetReaderThreadCount(), 0);
  ASSERT_TRUE(lock.Lock(true, false));
  lock.Unlock(false);
  // The first unlock gave the hold back; this one finds none and must leave the count at 0, not
  // -1.
  lock.Unlock(false);
  EXPECT_EQ(lock.GetReaderThreadCount(), 0);
  ASSERT_TRUE(lock.Lock(true, true));
  ASSERT_TRUE(lock.Lock(true, true));
  EXPECT_EQ(lock.GetExclusiveCount(), 2);
  lock.Unlock(true);
  lock.Unlock(true);
  EXPECT_EQ(lock.GetOwner(), 0);
  lock.Unlock(true);  // counts down regardless and keeps the lock free
  EXPECT_EQ(lock.GetOwner(), 0);
  // Follows two exclusive locks and three unlocks. The expected count of 1 shows that a fresh take
  // starts anew and carries nothing over from the surplus unlock.
  ASSERT_TRUE(lock.Lock(false, true));
  EXPECT_EQ(lock.GetExclusiveCount(), 1);
  lock.Unlock(true);
}

TEST(ReadWriteLockThreads, NestedExclusiveNeedsAsManyUnlocksBeforeAnotherThreadGetsIn) {
  YReadWriteLock lock;
  ASSERT_TRUE(lock.Lock(true, true));
  ASSERT_TRUE(lock.Lock(false, true));
  EXPECT_EQ(lock.GetOwner(), platform::CurrentThreadId());
  EXPECT_EQ(lock.GetExclusiveCount(), 2);
  EXPECT_FALSE(TryOnAnotherThread(lock, true));
  EXPECT_FALSE(TryOnAnotherThread(lock, false));
  lock.Unlock(true);
  EXPECT_FALSE(TryOnAnotherThread(lock, true));
  lock.Unlock(true);
  EXPECT_EQ(lock.GetOwner(), 0);
  EXPECT_TRUE(TryOnAnotherThread(lock, true));
  // The refused exclusive tries above must not stay registered as waiting writers.
  EXPECT_EQ(lock.GetWritersWaiting(), 0);
}

TEST(ReadWriteLockThreads, TheWriterTakesSharedHoldsWithoutBlocking) {
  YReadWriteLock lock;
  ASSERT_TRUE(lock.Lock(true, true));
  EXPECT_TRUE(lock.Lock(false, false));
  EXPECT_TRUE(lock.Lock(true, false));
  // The count is of threads, not of holds: two shared holds on this thread make 1.
  EXPECT_EQ(lock.GetReaderThreadCount(), 1);
  EXPECT_FALSE(TryOnAnotherThread(lock, false));
  lock.Unlock(false);
  lock.Unlock(false);
  EXPECT_EQ(lock.GetReaderThreadCount(), 0);
  // The shared holds are gone, but the exclusive one still shuts other readers out.
  EXPECT_FALSE(TryOnAnotherThread(lock, false));
  lock.Unlock(true);
  EXPECT_TRUE(TryOnAnotherThread(lock, false));
}

TEST(ReadWriteLockThreads, ASoleReaderUpgradesAndKeepsItsSharedHold) {
  YReadWriteLock lock;
  ASSERT_TRUE(lock.Lock(true, false));
  ASSERT_TRUE(lock.Lock(false, true));
  EXPECT_EQ(lock.GetOwner(), platform::CurrentThreadId());
  EXPECT_FALSE(TryOnAnotherThread(lock, false));
  lock.Unlock(true);
  EXPECT_EQ(lock.GetOwner(), 0);
  EXPECT_EQ(lock.GetReaderThreadCount(), 1);
  EXPECT_FALSE(TryOnAnotherThread(lock, true));  // still reading
  EXPECT_TRUE(TryOnAnotherThread(lock, false));
  ASSERT_TRUE(lock.Lock(true, true));  // waiting upgrade of a sole reader returns at once
  lock.Unlock(true);
  lock.Unlock(false);
  EXPECT_EQ(lock.GetReaderThreadCount(), 0);
  EXPECT_TRUE(TryOnAnotherThread(lock, true));
}

TEST(ReadWriteLockThreads, WithASecondReaderTheUpgradeFailsWithoutWaitAndWaitsOtherwise) {
  YReadWriteLock lock;
  std::barrier bothRead(2);
  // Keeps the other reader from polling GetWritersWaiting until the refused upgrade has been
  // checked, so only the waiting upgrade further down can make it leave.
  std::barrier upgradeTried(2);
  std::thread other([&] {
    ASSERT_TRUE(lock.Lock(true, false));
    bothRead.arrive_and_wait();
    upgradeTried.arrive_and_wait();
    WaitUntil([&] { return lock.GetWritersWaiting() == 1; });
    // The upgrade cannot complete while this thread still reads, so nobody owns the lock yet.
    EXPECT_EQ(lock.GetOwner(), 0);
    lock.Unlock(false);
  });
  ASSERT_TRUE(lock.Lock(true, false));
  bothRead.arrive_and_wait();
  EXPECT_FALSE(lock.Lock(false, true));
  EXPECT_EQ(lock.GetWritersWaiting(), 0);
  EXPECT_EQ(lock.GetOwner(), 0);
  EXPECT_EQ(lock.GetExclusiveCount(), 0);
  // A refused upgrade costs the caller nothing: its shared hold still counts, which makes 2.
  EXPECT_EQ(lock.GetReaderThreadCount(), 2);
  upgradeTried.arrive_and_wait();
  ASSERT_TRUE(lock.Lock(true, true));  // returns once the other reader has left
  EXPECT_EQ(lock.GetReaderThreadCount(), 1);
  EXPECT_EQ(lock.GetWritersWaiting(), 0);
  other.join();
  // The upgrade came on top of the shared hold, so each needs its own unlock.
  lock.Unlock(true);
  lock.Unlock(false);
}

TEST(ReadWriteLockThreads, NewReadersGetInWhileAWriterWaitsAndHeldReadersAtOnce) {
  YReadWriteLock lock;
  ASSERT_TRUE(lock.Lock(true, false));
  std::atomic<bool> writerIn{false};
  std::thread writer([&] {
    ASSERT_TRUE(lock.Lock(true, true));
    writerIn = true;
    lock.Unlock(true);
  });
  // The reader may start only once the writer is registered; earlier, its attempt without waiting
  // could succeed because no writer waits yet.
  WaitUntil([&] { return lock.GetWritersWaiting() == 1; });
  std::thread reader([&] {
    EXPECT_FALSE(lock.Lock(false, false));  // held back: a writer waits and this thread holds nothing
    EXPECT_TRUE(lock.Lock(true, false));    // admitted by the attempts that ignore waiting writers
    EXPECT_TRUE(lock.Lock(false, false));   // holds a count now: admitted at once
    lock.Unlock(false);
    lock.Unlock(false);
  });
  reader.join();
  // This thread already reads, so it gets in past the waiting writer. Holding it back in a waiting
  // call would block both, as the writer waits for this very thread to leave.
  EXPECT_TRUE(lock.Lock(false, false));
  lock.Unlock(false);
  EXPECT_FALSE(writerIn);
  EXPECT_EQ(lock.GetWritersWaiting(), 1);
  lock.Unlock(false);
  writer.join();
  EXPECT_TRUE(writerIn);
  EXPECT_EQ(lock.GetWritersWaiting(), 0);
  EXPECT_EQ(lock.GetOwner(), 0);
}

// Six threads each make 1500 random choices. Choices 0 to 3 read and 4 to 7 write; 0 and 4 give up
// at once when refused, the others wait.
TEST(ReadWriteLockThreads, StressKeepsWritersAlone) {
  YReadWriteLock lock;
  std::atomic<int> readers{0};  // threads inside with a shared hold
  std::atomic<int> writers{0};  // threads inside with exclusive access
  std::int64_t guarded = 0;      // plain: ThreadSanitizer reports any access that exclusion misses
  std::atomic<int> faults{0};
  auto worker = [&](unsigned seed) {
    std::mt19937 random(seed);
    for (int i = 0; i < 1500; ++i) {
      const unsigned choice = random() % 8;
      if (choice < 4) {
        if (!lock.Lock(choice != 0, false)) continue;
        // Both counters go up after the lock is taken and down before it is released, so a nonzero
        // count on the opposite side proves an overlap.
        readers.fetch_add(1);
        if (writers.load() != 0) faults.fetch_add(1);
        const std::int64_t seen = guarded;
        if (choice == 3 && lock.Lock(true, false)) lock.Unlock(false);  // nested shared
        // Must not wait: two readers that both waited to upgrade would each wait for the other to
        // leave.
        if (choice == 2 && lock.Lock(false, true)) {                   // upgrade when alone
          // The thread's own shared hold is still counted, so being alone means 1 reader, not 0.
          if (readers.load() != 1 || writers.fetch_add(1) != 0) faults.fetch_add(1);
          ++guarded;
          writers.fetch_sub(1);
          lock.Unlock(true);
        } else if (guarded != seen) {
          faults.fetch_add(1);
        }
        readers.fetch_sub(1);
        lock.Unlock(false);
      } else {
        if (!lock.Lock(choice != 4, true)) continue;
        if (writers.fetch_add(1) != 0 || readers.load() != 0) faults.fetch_add(1);
        guarded += 2;
        if (choice == 6 && lock.Lock(true, true)) lock.Unlock(true);  // nested exclusive
        if (choice == 7 && lock.Lock(true, false)) {                  // the writer reads
          guarded -= 1;
          lock.Unlock(false);
        }
        writers.fetch_sub(1);
        lock.Unlock(true);
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < 6; ++t) threads.emplace_back(worker, t + 1);
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(faults.load(), 0);
  EXPECT_EQ(lock.GetOwner(), 0);
  EXPECT_EQ(lock.GetReaderThreadCount(), 0);
  EXPECT_EQ(lock.GetWritersWaiting(), 0);
}

}  // namespace

}  // namespace read_write_lock_test
