// Writing a large resource library of many entries: compressed in parallel batches on the default
// worker pool against compressed one after another on the calling thread, in one run. The ratio
// (parallel / sequential) falls with the number of processor cores.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/Comparison.h"
#include "foundation/streams/YMemoryStream.h"
#include "storage/resources/YLargeResourceLibrary.h"
#include "tests/support/LargeLibraries.h"

namespace {

template <std::int32_t kCompression>
void LargeLibraryWrite(benchmark::State& state) {
  constexpr int kEntries = 200;
  YXMLItem tree("backup");
  MemoryOpener opener;
  AddSampleFiles(tree, opener, kEntries, 64 * 1024, 11);
  const auto write = [&](std::int32_t flags) {
    YMemoryStream output;
    YLargeResourceLibrary::Write("", tree, output, opener, flags);
    benchmark::DoNotOptimize(output.GetSize());
  };
  state.SetLabel(std::to_string(kEntries) + " entries of up to 64 KiB, parallel vs sequential");
  CompareWithReference(
      state, [&](int) { write(kCompression); }, [&](int) { write(kCompression | kResourceSequential); }, kEntries, 1);
}

void LargeLibraryWriteZLIB(benchmark::State& state) { LargeLibraryWrite<kResourceEntriesCompressed>(state); }
void LargeLibraryWriteBZIP2(benchmark::State& state) {
  LargeLibraryWrite<kResourceEntriesCompressed | kResourceBZIP2>(state);
}
BENCHMARK(LargeLibraryWriteZLIB)->Unit(benchmark::kMillisecond);
BENCHMARK(LargeLibraryWriteBZIP2)->Unit(benchmark::kMillisecond);

}  // namespace
