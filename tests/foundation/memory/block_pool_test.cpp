/*
 * Exercises a process-wide block pool through its static calls and its scoped holder. Requests up
 * to 65536 bytes are served from fixed size classes, while larger ones share a single list that is
 * searched in order. Both kinds hand back the most recently released block first, and the tests
 * use that to recognise blocks by address. Because the lists outlive a test, those that depend on
 * the large list's contents empty it first.
 */
#include "foundation/memory/YBlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <latch>
#include <set>
#include <thread>
#include <vector>

namespace {

bool Aligned(const YPoolBlock* block) { return reinterpret_cast<std::uintptr_t>(block->data) % 32 == 0; }

TEST(BlockPool, RequestsGetTheSmallestClassThatHoldsThem) {
  struct Row {
    std::int32_t request, sizeClass, size;
  };
  // The rows straddle each class limit: 256 still fits class 0, while 257 moves to class 1 and
  // gets 1024 bytes. Above 65536 the class is -1 and a new block has exactly the requested size.
  const Row rows[] = {{-5, 0, 256},     {0, 0, 256},        {1, 0, 256},       {2, 0, 256},
                      {256, 0, 256},    {257, 1, 1024},     {1024, 1, 1024},   {1025, 2, 4096},
                      {4096, 2, 4096},  {4097, 3, 16384},   {16384, 3, 16384}, {16385, 4, 65536},
                      {65536, 4, 65536}, {65537, -1, 65537}, {100000, -1, 100000}};
  for (const Row& row : rows) {
    // A larger block left on the list would be handed out at its own size, and the exact size
    // expected for 65537 would fail.
    YBlockPool::FreeAll(YBlockPool::kLargeClass);
    YPoolBlock* block = YBlockPool::Allocate(row.request);
    ASSERT_NE(block, nullptr) << row.request;
    EXPECT_EQ(block->sizeClass, row.sizeClass) << row.request;
    EXPECT_EQ(block->size, row.size) << row.request;
    EXPECT_TRUE(Aligned(block)) << row.request;
    std::memset(block->data, 0xA5, static_cast<std::size_t>(block->size));  // all of it is usable
    YBlockPool::Release(block);
    EXPECT_EQ(block, nullptr);
  }
}

TEST(BlockPool, TheLastBlockGivenBackIsTheFirstTaken) {
  for (const std::int32_t size : {100, 1000, 4000, 16000, 60000}) {
    YPoolBlock* first = YBlockPool::Allocate(size);
    YPoolBlock* second = YBlockPool::Allocate(size);
    void* secondData = second->data;
    // Release sets the caller's pointer to null, so the address to compare with needs its own
    // copy.
    YPoolBlock* kept = second;
    YBlockPool::Release(first);
    YBlockPool::Release(second);
    YPoolBlock* again = YBlockPool::Allocate(size);
    EXPECT_EQ(again, kept) << size;
    EXPECT_EQ(again->data, secondData) << size;
    YBlockPool::Release(again);
  }
  YPoolBlock* none = nullptr;
  YBlockPool::Release(none);
}

TEST(BlockPool, LargeRequestsTakeTheFirstBlockThatFitsOrGrowTheLargest) {
  YBlockPool::FreeAll(YBlockPool::kLargeClass);
  YPoolBlock* const big = YBlockPool::Allocate(200000);
  YPoolBlock* const small = YBlockPool::Allocate(100000);
  YPoolBlock* release = big;
  YBlockPool::Release(release);
  release = small;
  YBlockPool::Release(release);  // the list now holds 100000, then 200000

  YPoolBlock* fits = YBlockPool::Allocate(150000);
  EXPECT_EQ(fits, big);
  EXPECT_EQ(fits->size, 200000);
  YBlockPool::Release(fits);  // 200000, then 100000

  YPoolBlock* first = YBlockPool::Allocate(70000);
  EXPECT_EQ(first, big);  // the first one fits
  YBlockPool::Release(first);

  // Neither listed block holds 300000 bytes, so the 200000 one is enlarged and the 100000 one
  // stays for the next request. The block keeps its address, but its data may have moved, hence
  // the new alignment check.
  YPoolBlock* grown = YBlockPool::Allocate(300000);
  EXPECT_EQ(grown, big);
  EXPECT_EQ(grown->size, 300000);
  EXPECT_TRUE(Aligned(grown));
  std::memset(grown->data, 0, 300000);
  YPoolBlock* left = YBlockPool::Allocate(90000);
  EXPECT_EQ(left, small);
  YBlockPool::Release(grown);
  YBlockPool::Release(left);
}

TEST(BlockPool, AScopedBlockGoesBackOnEveryWayOut) {
  void* data = nullptr;
  try {
    YScopedPoolBlock block(3000);
    EXPECT_EQ(block.GetSize(), 4096);
    data = block.GetData();
    throw 1;
  } catch (int) {
  }
  YScopedPoolBlock again(3000);
  EXPECT_EQ(again.GetData(), data);
}

TEST(BlockPoolThreads, ConcurrentTakersNeverShareABlock) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      // One size for each class plus a large one that differs by thread, 70000 to 77000, so the
      // shared large list sees mixed sizes.
      const std::int32_t sizes[] = {64, 700, 3000, 9000, 40000, 70000 + 1000 * t};
      for (int round = 0; round < kRounds; ++round) {
        YPoolBlock* held[6];
        for (int i = 0; i < 6; ++i) {
          held[i] = YBlockPool::Allocate(sizes[i]);
          // Each thread stamps its own number; a block handed to two threads at once could then
          // show the other's stamp in the check below.
          std::memset(held[i]->data, t, 64);
        }
        for (YPoolBlock*& block : held) {
          for (int byte = 0; byte < 64; ++byte) ASSERT_EQ(static_cast<unsigned char*>(block->data)[byte], t);
          ASSERT_TRUE(Aligned(block));
          YBlockPool::Release(block);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
}

}  // namespace
