/*
 * Exercises the thread layer with real threads: ids, the recursive mutex, aligned blocks,
 * suspended threads and the semaphore. Thread functions report through a shared Started record,
 * which the tests read once the thread has been waited for or closed.
 */
#include "platform/PlatformThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

#include "platform/PlatformMemory.h"

TEST(PlatformThreads, ThreadIdsAreNonZeroStableAndDistinct) {
  const std::int64_t mine = platform::CurrentThreadId();
  EXPECT_NE(mine, 0);
  EXPECT_EQ(platform::CurrentThreadId(), mine);
  std::int64_t other = 0;
  std::thread([&] { other = platform::CurrentThreadId(); }).join();
  EXPECT_NE(other, 0);
  EXPECT_NE(other, mine);
}

TEST(PlatformThreads, RecursiveMutexIgnoresAStrayUnlockFromAnotherThread) {
  platform::RecursiveMutex mutex;
  mutex.Lock();
  // The owner now holds the mutex twice, so it takes two unlocks by this thread to free it.
  ASSERT_TRUE(mutex.TryLock());
  bool acquired = true;
  std::thread([&] {
    mutex.Unlock();  // not the owner: changes nothing
    acquired = mutex.TryLock();
  }).join();
  EXPECT_FALSE(acquired);
  mutex.Unlock();
  std::thread([&] { acquired = mutex.TryLock(); }).join();
  EXPECT_FALSE(acquired);  // still held once
  mutex.Unlock();
  std::thread([&] {
    acquired = mutex.TryLock();
    // The thread that got the mutex must release it itself, as an unlock from elsewhere is
    // ignored.
    if (acquired) mutex.Unlock();
  }).join();
  EXPECT_TRUE(acquired);
}

TEST(PlatformMemory, AlignedBlocksOfAnySize) {
  for (const std::size_t size : {1u, 31u, 32u, 33u, 1000u}) {
    void* block = platform::AllocateAligned(size, 32);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 32, 0u) << size;
    platform::FreeAligned(block);
  }
}

namespace {

struct Started {
  std::atomic<int> runs{0};
  // Not atomic: it is read only after WaitForThread has returned.
  std::int64_t threadId = 0;
};

void CountRun(void* argument) {
  auto* started = static_cast<Started*>(argument);
  started->threadId = platform::CurrentThreadId();
  started->runs.fetch_add(1);
}

// Uses most of a stack far larger than any default, so only the requested size lets it run.
constexpr std::size_t kLargeStack = 64 << 20;
constexpr std::size_t kUsedStack = 48 << 20;

[[gnu::noinline]] void UseStack(void* argument) {
  volatile unsigned char block[kUsedStack];
  // One write in every 4096 bytes reaches down the whole 48 MiB block, and volatile keeps the
  // writes. block[0] ends as 1, so the run counts once.
  for (std::size_t i = 0; i < kUsedStack; i += 4096) block[i] = 1;
  static_cast<Started*>(argument)->runs.fetch_add(block[0]);
}

}  // namespace

TEST(PlatformThreads, ASuspendedThreadRunsOnlyOnceResumed) {
  Started never;
  platform::SystemThread* closed = platform::CreateSuspendedThread(CountRun, &never, 1 << 20);
  ASSERT_NE(closed, nullptr);
  // Closing a thread that was never resumed must discard it without calling its function.
  platform::CloseThread(closed);
  EXPECT_EQ(never.runs.load(), 0);

  Started started;
  platform::SystemThread* thread = platform::CreateSuspendedThread(CountRun, &started, 1 << 20);
  ASSERT_NE(thread, nullptr);
  for (std::int32_t level = 0; level <= 6; ++level) EXPECT_TRUE(platform::SetThreadPriority(thread, level)) << level;
  platform::ResumeThread(thread);
  // A second resume must neither fail nor run the function again.
  platform::ResumeThread(thread);
  platform::WaitForThread(thread);
  EXPECT_EQ(started.runs.load(), 1);
  EXPECT_NE(started.threadId, platform::CurrentThreadId());
  EXPECT_TRUE(platform::SetThreadPriority(thread, 3));  // ended: nothing to do
  platform::CloseThread(thread);

  Started deep;
  platform::SystemThread* large = platform::CreateSuspendedThread(UseStack, &deep, kLargeStack);
  ASSERT_NE(large, nullptr);
  platform::ResumeThread(large);
  // No WaitForThread comes first: closing a resumed thread has to wait for its end, or the count
  // below could still be 0 and deep could go out of scope under it.
  platform::CloseThread(large);
  EXPECT_EQ(deep.runs.load(), 1);
}

TEST(PlatformThreads, SemaphoreUnitsWakeWaitersUpToTheMaximum) {
  platform::Semaphore semaphore(0, 2);
  EXPECT_FALSE(semaphore.Wait(false));
  EXPECT_TRUE(semaphore.Release());
  EXPECT_TRUE(semaphore.Release());
  // Two units are the maximum, so a third is refused and the count stays at 2.
  EXPECT_FALSE(semaphore.Release());
  EXPECT_TRUE(semaphore.Wait(true));
  EXPECT_TRUE(semaphore.Wait(false));
  std::thread waiter([&] { EXPECT_TRUE(semaphore.Wait(true)); });
  EXPECT_TRUE(semaphore.Release());
  waiter.join();
  // The waiter took the last unit, so a wait that does not block fails again.
  EXPECT_FALSE(semaphore.Wait(false));
}
