#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/Comparison.h"
#include "foundation/memory/YBlockPool.h"

// One scratch block taken and given back, as a processing step does, against the aligned C heap;
// one run per size class, the last one a large block.
static void BlockPool_VsAlignedAlloc(benchmark::State& state) {
  const auto size = static_cast<std::int32_t>(state.range(0));
  // The class's first block exists before the timing, as in steady-state processing.
  YPoolBlock* first = YBlockPool::Allocate(size);
  YBlockPool::Release(first);
  CompareWithReference(
      state,
      [size](int) {
        YPoolBlock* block = YBlockPool::Allocate(size);
        benchmark::DoNotOptimize(block->data);
        YBlockPool::Release(block);
      },
      [size](int) {
        void* block = std::aligned_alloc(YBlockPool::kAlignment, static_cast<std::size_t>(size));
        benchmark::DoNotOptimize(block);
        std::free(block);
      });
}
BENCHMARK(BlockPool_VsAlignedAlloc)->Arg(256)->Arg(1024)->Arg(4096)->Arg(16384)->Arg(65536)->Arg(262144)->UseRealTime();
BENCHMARK(BlockPool_VsAlignedAlloc)->Arg(1024)->Arg(65536)->Threads(4)->UseRealTime();
