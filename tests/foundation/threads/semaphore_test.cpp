/*
 * Checks how units are taken and given back, with and without waiting. YSemaphore starts with a
 * given number of units and caps them at a maximum, while the count of a YLightSemaphore drops
 * below zero by one for each blocked waiter.
 */
#include "foundation/threads/YSemaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(Semaphore, UnitsUpToTheMaximum) {
  YSemaphore semaphore(1, 2);
  EXPECT_TRUE(semaphore.Wait(false));
  EXPECT_FALSE(semaphore.Wait(false));
  semaphore.Release();
  semaphore.Release();
  semaphore.Release();  // beyond the maximum: dropped
  EXPECT_TRUE(semaphore.Wait(false));
  EXPECT_TRUE(semaphore.Wait(false));
  EXPECT_FALSE(semaphore.Wait(false));
}

TEST(Semaphore, ALightTryNeverCountsAsAWaiter) {
  YLightSemaphore semaphore(65535);
  EXPECT_FALSE(semaphore.Wait(false));
  // A try that registered as a waiter would leave -1 here, and the next release would go to a
  // waiter that does not exist.
  EXPECT_EQ(semaphore.GetCount(), 0);
  semaphore.Release();
  semaphore.Release();
  EXPECT_EQ(semaphore.GetCount(), 2);
  EXPECT_TRUE(semaphore.Wait(true));
  EXPECT_TRUE(semaphore.Wait(false));
  EXPECT_FALSE(semaphore.Wait(false));
  EXPECT_EQ(semaphore.GetCount(), 0);
}

TEST(SemaphoreThreads, EveryReleaseWakesOneBlockedWaiter) {
  constexpr int kWaiters = 4;
  YLightSemaphore semaphore(65535);
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < kWaiters; ++i) {
    waiters.emplace_back([&] {
      EXPECT_TRUE(semaphore.Wait(true));
      woken.fetch_add(1);
    });
  }
  // Every waiter has announced itself (count -4) before the units come.
  while (semaphore.GetCount() != -kWaiters) std::this_thread::yield();
  // Each release raises the count by one, from -4 back to 0.
  for (int i = 0; i < kWaiters; ++i) semaphore.Release();
  for (std::thread& waiter : waiters) waiter.join();
  EXPECT_EQ(woken.load(), kWaiters);
  EXPECT_EQ(semaphore.GetCount(), 0);
}

}  // namespace
