// The dynamic-EQ module's settings at its defaults: the module's save (its store into a fresh
// tree, then the tree as zlib YBX) against deflating the same YBX bytes with zlib alone (level 9),
// and the module's load (reading that chunk into a tree, then its store) against inflating the
// same chunk, in the same run. The plain module and the one with the auto-EQ.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/Comparison.h"
#include "bench/ZlibReference.h"
#include "foundation/streams/YMemoryStream.h"
#include "product/pellary/PellaryPlugin.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

namespace {

std::unique_ptr<PellaryPlugin> DefaultModule(PellaryPlugin::Variant variant) {
  auto plugin = std::make_unique<PellaryPlugin>(YPluginCreationInfo(), variant);
  plugin->CreateParameters();
  return plugin;
}

std::string Bytes(YMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
}

std::string SavedTree(PellaryPlugin& plugin, bool compress) {
  YXMLItem root("module");
  plugin.Store(YStoreContext{YStoreContext::kSaving, &root});
  YMemoryStream stream;
  root.SaveToStream(stream, compress);
  return Bytes(stream);
}

PellaryPlugin::Variant VariantOf(const benchmark::State& state) {
  return state.range(0) == 0 ? PellaryPlugin::Variant::Plain : PellaryPlugin::Variant::Orvinth;
}

void ModuleSave(benchmark::State& state) {
  auto plugin = DefaultModule(VariantOf(state));
  const std::string plain = SavedTree(*plugin, false);
  state.SetLabel(state.range(0) == 0 ? "plain: Store + zlib YBX vs compress2 level 9 of the same YBX"
                                     : "auto-EQ: Store + zlib YBX vs compress2 level 9 of the same YBX");
  CompareWithReference(
      state,
      [&](int) {
        YXMLItem root("module");
        plugin->Store(YStoreContext{YStoreContext::kSaving, &root});
        YMemoryStream target;
        root.SaveToStream(target, true);
        benchmark::DoNotOptimize(target.GetSize());
      },
      ZlibDeflate(plain), 1.0, 16);
  state.counters["ybx_bytes"] = static_cast<double>(plain.size());
  state.counters["chunk_bytes"] = static_cast<double>(SavedTree(*plugin, true).size());
}
BENCHMARK(ModuleSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void ModuleLoad(benchmark::State& state) {
  auto plugin = DefaultModule(VariantOf(state));
  const std::string chunk = SavedTree(*plugin, true);
  state.SetLabel(state.range(0) == 0 ? "plain: zlib YBX + Store vs uncompress of the same chunk"
                                     : "auto-EQ: zlib YBX + Store vs uncompress of the same chunk");
  CompareWithReference(
      state,
      [&](int) {
        YMemoryStream source;
        source.Attach(chunk.data(), static_cast<std::int64_t>(chunk.size()));
        YXMLItem root("module");
        root.LoadFromStream(source);
        plugin->Store(YStoreContext{0, &root});
        benchmark::DoNotOptimize(plugin->bandSet.GetBandList().Bands.GetCount());
      },
      ZlibInflate(chunk, SavedTree(*plugin, false).size() + 64), 1.0, 16);
}
BENCHMARK(ModuleLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
