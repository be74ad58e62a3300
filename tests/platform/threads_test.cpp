#include "platform/PlatformThreads.h"

#include <gtest/gtest.h>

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
