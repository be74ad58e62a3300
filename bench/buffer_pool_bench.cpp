#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/Comparison.h"
#include "foundation/memory/YBuffer.h"
#include "foundation/memory/YBufferPool.h"

// One record taken and returned, as a variant holding a binary value is made and dropped.
static void BufferRecord_VsMalloc(benchmark::State& state) {
  CompareWithReference(
      state,
      [](int) {
        void* record = YBufferPool::Allocate();
        benchmark::DoNotOptimize(record);
        FreeBufferRecord(record);
      },
      [](int) {
        void* record = std::malloc(sizeof(YBuffer));
        benchmark::DoNotOptimize(record);
        std::free(record);
      });
}
BENCHMARK(BufferRecord_VsMalloc)->ThreadRange(1, 8)->UseRealTime();

// A tree's worth of records built and torn down: 64 taken, then 64 returned.
static void BufferRecordBatch_VsMalloc(benchmark::State& state) {
  constexpr int kRecords = 64;
  void* records[kRecords];
  CompareWithReference(
      state,
      [&](int) {
        for (void*& record : records) record = YBufferPool::Allocate();
        benchmark::DoNotOptimize(records);
        for (void* record : records) FreeBufferRecord(record);
      },
      [&](int) {
        for (void*& record : records) record = std::malloc(sizeof(YBuffer));
        benchmark::DoNotOptimize(records);
        for (void* record : records) std::free(record);
      });
}
BENCHMARK(BufferRecordBatch_VsMalloc)->ThreadRange(1, 8)->UseRealTime();
