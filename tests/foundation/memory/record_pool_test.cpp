/*
 * Verifies the layout and reuse order of a pool that cuts fixed-size records out of larger chunks,
 * mostly by comparing addresses. Each chunk leaves its first eight record slots unused and then
 * hands out records side by side, so a gap between neighbours marks a new chunk. Returned records
 * are taken before fresh ones, the last returned first. The later tests go through the static pool
 * for buffer records, first for reuse and then with several threads drawing from it at once.
 */
#include "foundation/memory/YRecordPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include "foundation/memory/YBuffer.h"
#include "foundation/memory/YBufferPool.h"

namespace {

std::uintptr_t Address(void* record) { return reinterpret_cast<std::uintptr_t>(record); }

// Eight skipped slots of 24 bytes put the first record at byte 192. The remaining 3904 bytes hold
// 162 whole records, with 16 bytes left over.
TEST(RecordPool, BufferChunksHold162RecordsFromByte192) {
  ASSERT_EQ(sizeof(YBuffer), 24u);
  YRecordPool pool(sizeof(YBuffer), 4096);
  std::vector<void*> records;
  for (int i = 0; i < 163; ++i) records.push_back(pool.Allocate());
  const std::uintptr_t chunk = Address(records[0]) - 192;
  for (int i = 0; i < 162; ++i) ASSERT_EQ(Address(records[i]), chunk + 192 + 24 * i) << i;
  // A 24-byte record can start no later than byte 4072 if it is to end inside the 4096-byte chunk.
  EXPECT_LT(Address(records[161]) - chunk, 4073u);
  const std::uintptr_t second = Address(records[162]);
  EXPECT_TRUE(second < chunk || second >= chunk + 4096) << "the 163rd record opens a new chunk";
}

TEST(RecordPool, ReturnedRecordsComeBackLastFirstBeforeFreshOnes) {
  YRecordPool pool(sizeof(YBuffer), 4096);
  void* a = pool.Allocate();
  void* b = pool.Allocate();
  void* c = pool.Allocate();
  pool.Free(a);
  pool.Free(c);
  EXPECT_EQ(pool.Allocate(), c);
  EXPECT_EQ(pool.Allocate(), a);
  // The free list is used up and b is still out, so the next record is a fresh one, right behind
  // c, two records after b.
  EXPECT_EQ(Address(pool.Allocate()), Address(b) + 2 * 24);
}

// The space behind the skipped slots is divided into whole records: for 40-byte records in 1000
// bytes, (1000 - 320) / 40 = 17.
TEST(RecordPool, OtherShapesSkipEightSlotsAndKeepWholeRecords) {
  // {record size, chunk size, records per chunk}
  const std::size_t rows[][3] = {{64, 1024, 8}, {40, 1000, 17}, {8, 128, 8}};
  for (const auto& row : rows) {
    YRecordPool pool(row[0], row[1]);
    void* first = pool.Allocate();
    for (std::size_t i = 1; i < row[2]; ++i) {
      ASSERT_EQ(Address(pool.Allocate()), Address(first) + row[0] * i) << row[0] << "/" << row[1];
    }
    const std::uintptr_t chunk = Address(first) - 8 * row[0];
    const std::uintptr_t next = Address(pool.Allocate());
    EXPECT_TRUE(next < chunk || next >= chunk + row[1]) << row[0] << "/" << row[1];
  }
}

// A pool that starts small doubles each chunk up to its chunk size: the runs of records that lie
// one after another are each chunk's, eight slots skipped in every one.
TEST(RecordPool, AFirstSmallerChunkDoublesUpToTheChunkSize) {
  struct Row {
    std::size_t record, chunk, first;
    std::vector<std::size_t> runs;
  };
  // A chunk yields its size divided by the record size, rounded down, less eight. For 56-byte
  // records, 1024 gives 18 - 8 = 10 and 2048 gives 36 - 8 = 28, until the size stays at 16384 with
  // 284.
  const Row rows[] = {{64, 4096, 1024, {8, 24, 56, 56}},
                      {56, 16384, 1024, {10, 28, 65, 138, 284, 284}},
                      {64, 1024, 1024, {8, 8}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.record);
    YRecordPool pool(row.record, row.chunk, row.first);
    std::size_t total = 0;
    for (std::size_t run : row.runs) total += run;
    std::vector<void*> records;
    for (std::size_t i = 0; i <= total; ++i) records.push_back(pool.Allocate());
    // Run lengths are rebuilt from the addresses alone. Even if two chunks happened to be adjacent
    // in memory, the skipped slots would still break the run.
    std::vector<std::size_t> runs{1};
    for (std::size_t i = 1; i < total; ++i) {
      if (Address(records[i]) == Address(records[i - 1]) + row.record) {
        ++runs.back();
      } else {
        runs.push_back(1);
      }
    }
    EXPECT_EQ(runs, row.runs);
    EXPECT_NE(Address(records[total]), Address(records[total - 1]) + row.record) << "a new chunk after the last run";
    for (void* record : records) pool.Free(record);
    EXPECT_TRUE(pool.IsUnused());
  }
}

TEST(BufferPool, RecordsHoldBuffersAndAreReused) {
  void* record = YBufferPool::Allocate();
  auto* buffer = new (record) YBuffer();
  EXPECT_EQ(buffer->GetData(), nullptr);
  buffer->SetSize(10);
  // The record is raw storage, so the buffer is destroyed by hand to free its ten bytes before the
  // record goes back.
  buffer->~YBuffer();
  FreeBufferRecord(record);
  EXPECT_EQ(YBufferPool::Allocate(), record);
  FreeBufferRecord(record);
}

TEST(BufferPoolThreads, ThreadsNeverShareARecord) {
  constexpr int kThreads = 8;
  constexpr int kRecords = 400;
  std::vector<std::vector<void*>> held(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &held] {
      for (int round = 0; round < 3; ++round) {
        std::vector<void*>& mine = held[t];
        for (int i = 0; i < kRecords; ++i) {
          void* record = YBufferPool::Allocate();
          std::memset(record, t + 1, sizeof(YBuffer));
          mine.push_back(record);
        }
        for (void* record : mine) {
          const auto* bytes = static_cast<const unsigned char*>(record);
          for (std::size_t b = 0; b < sizeof(YBuffer); ++b) ASSERT_EQ(bytes[b], t + 1);
        }
        // The last round keeps its records, so all 3200 are out at the same time and the set below
        // can expose an address given out twice.
        if (round < 2) {
          for (void* record : mine) FreeBufferRecord(record);
          mine.clear();
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<void*> distinct;
  for (const auto& mine : held) distinct.insert(mine.begin(), mine.end());
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads * kRecords));
  for (const auto& mine : held) {
    for (void* record : mine) FreeBufferRecord(record);
  }
}

}  // namespace
