// The product's own state, in the same run as its references:
// - a fresh instance (the definition, the factory state, its chain of eight modules and the
//   multiparameter links, as an adapter makes and binds it) against reading the two compiled-in
//   trees with LoadFromStream alone: hosts create many instances while they scan;
// - the default state as the host's chunk: SaveSettings against deflating the same YBX bytes with
//   zlib alone (level 9), LoadSettings against inflating the same chunk.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/Comparison.h"
#include "bench/NoTimers.h"
#include "bench/QuietChunks.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/threads/YTimerService.h"
#include "product/CustomPlugin.h"
#include "product/FactoryState.h"
#include "product/ProductDefinition.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/QuietInterface.h"

namespace {

YAudioPlugin* NewProduct() {
  return new CustomPlugin(YPluginCreationInfo(nullptr, YString("Kelvory"), YString("Kelvory")));
}

void LoadTree(const std::uint8_t* bytes, std::size_t size, YXMLItem& root) {
  YMemoryStream stream;
  stream.Attach(bytes, static_cast<std::int64_t>(size));
  root.LoadFromStream(stream);
}

void FreshInstance(benchmark::State& state) {
  state.SetLabel("a bound CustomPlugin vs LoadFromStream of the definition and the factory state");
  NoTimers timers;
  SetTimerService(&timers);
  const auto create = [](int) {
    QuietInterface host;
    host.SetPlugin(NewProduct(), YString("VST3"));
    benchmark::DoNotOptimize(host.GetPlugin());
  };
  const auto read = [](int) {
    YXMLItem definition;
    YXMLItem factory;
    LoadTree(kProductDefinition, kProductDefinitionSize, definition);
    LoadTree(kFactoryState, kFactoryStateSize, factory);
    benchmark::DoNotOptimize(factory.GetSubItemCount());
  };
  // Both run once untimed: the process's first instance faults in its heap and code for the first
  // time (a few thousand pages), and a single such iteration was all a short run measured.
  create(0);
  read(0);
  CompareWithReference(state, create, read, 1.0, 2);
  SetTimerService(nullptr);
}
BENCHMARK(FreshInstance)->Unit(benchmark::kMillisecond);

void DefaultChunkSave(benchmark::State& state) {
  const QuietInstance instance(NewProduct);
  CompareChunkSave(state, instance, 4);
}
BENCHMARK(DefaultChunkSave)->Unit(benchmark::kMicrosecond);

void DefaultChunkLoad(benchmark::State& state) {
  const QuietInstance instance(NewProduct);
  CompareChunkLoad(state, instance, "LoadSettings vs uncompress of the same chunk", 4);
}
BENCHMARK(DefaultChunkLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
