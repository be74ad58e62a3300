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
#include "bench/ZlibReference.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/threads/YTimerService.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "product/CustomPlugin.h"
#include "product/FactoryState.h"
#include "product/ProductDefinition.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/QuietInterface.h"

namespace {

// A product bound to an adapter that tells the host nothing; binding runs AfterCreate.
struct Instance {
  Instance() {
    SetTimerService(&timers);
    host = std::make_unique<QuietInterface>();
    host->SetPlugin(new CustomPlugin(YPluginCreationInfo(nullptr, YString("Kelvory"), YString("Kelvory"))),
                    YString("VST3"));
  }
  ~Instance() {
    host.reset();
    SetTimerService(nullptr);
  }
  std::string Chunk() const {
    YMemoryStream stream;
    host->SaveSettings(stream);
    return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
  }
  std::string PlainTree() const {
    YXMLItem root(host->GetSettingsRootName());
    YAudioPlugin::StoreLock(*host->GetPlugin(), YStoreContext{YStoreContext::kSaving, &root});
    YMemoryStream stream;
    root.SaveToStream(stream, false);
    return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
  }

  NoTimers timers;
  std::unique_ptr<QuietInterface> host;
};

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
    host.SetPlugin(new CustomPlugin(YPluginCreationInfo(nullptr, YString("Kelvory"), YString("Kelvory"))),
                   YString("VST3"));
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
  Instance instance;
  const std::string plain = instance.PlainTree();
  state.SetLabel("SaveSettings vs compress2 level 9 of the same YBX bytes");
  CompareWithReference(
      state,
      [&](int) {
        YMemoryStream target;
        instance.host->SaveSettings(target);
        benchmark::DoNotOptimize(target.GetSize());
      },
      ZlibDeflate(plain), 1.0, 4);
  state.counters["chunk_bytes"] = static_cast<double>(instance.Chunk().size());
  state.counters["tree_bytes"] = static_cast<double>(plain.size());
}
BENCHMARK(DefaultChunkSave)->Unit(benchmark::kMicrosecond);

void DefaultChunkLoad(benchmark::State& state) {
  Instance instance;
  const std::string chunk = instance.Chunk();
  state.SetLabel("LoadSettings vs uncompress of the same chunk");
  CompareWithReference(
      state,
      [&](int) {
        benchmark::DoNotOptimize(instance.host->LoadSettings(chunk.data(), static_cast<std::int64_t>(chunk.size())));
      },
      ZlibInflate(chunk, instance.PlainTree().size() + 64), 1.0, 4);
}
BENCHMARK(DefaultChunkLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
