// The host's state chunk of a plug-in at its defaults: SaveSettings against deflating the same
// YBX bytes with zlib alone (level 9), and LoadSettings against inflating the same chunk, in the
// same run. The load is measured without its set-up (what the plug-in's own set-up costs is not
// the chunk's) and whole.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/Comparison.h"
#include "bench/NoTimers.h"
#include "bench/ZlibReference.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/threads/YTimerService.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/QuietInterface.h"

namespace {

class Plugin final : public YAudioPlugin {
 public:
  using YAudioPlugin::YAudioPlugin;
  void Setup() override {
    if (!skipSetup) YAudioPlugin::Setup();
  }
  bool skipSetup = false;
};

struct Instance {
  Instance() {
    SetTimerService(&timers);
    host = std::make_unique<QuietInterface>();
    plugin = new Plugin(YPluginCreationInfo(nullptr, YString("Bench"), YString("BenchVST3")));
    plugin->SetPluginName(YString("Bench"), YString("bn"));
    host->SetPlugin(plugin, YString("VST3"));
  }
  ~Instance() {
    host.reset();
    SetTimerService(nullptr);
  }
  std::string Chunk() {
    YMemoryStream stream;
    host->SaveSettings(stream);
    return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
  }
  std::string PlainTree() {
    YXMLItem root(host->GetSettingsRootName());
    YAudioPlugin::StoreLock(*plugin, YStoreContext{YStoreContext::kSaving, &root});
    YMemoryStream stream;
    root.SaveToStream(stream, false);
    return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
  }

  NoTimers timers;
  std::unique_ptr<QuietInterface> host;
  Plugin* plugin = nullptr;
};

void ChunkSave(benchmark::State& state) {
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
      ZlibDeflate(plain), 1.0, 64);
  state.counters["chunk_bytes"] = static_cast<double>(instance.Chunk().size());
}
BENCHMARK(ChunkSave)->Unit(benchmark::kMicrosecond);

void ChunkLoad(benchmark::State& state, bool withSetup) {
  Instance instance;
  instance.plugin->skipSetup = !withSetup;
  const std::string chunk = instance.Chunk();
  state.SetLabel(withSetup ? "LoadSettings with the set-up vs uncompress of the same chunk"
                           : "LoadSettings without the set-up vs uncompress of the same chunk");
  CompareWithReference(
      state,
      [&](int) {
        benchmark::DoNotOptimize(
            instance.host->LoadSettings(chunk.data(), static_cast<std::int64_t>(chunk.size())));
      },
      ZlibInflate(chunk, instance.PlainTree().size() + 64), 1.0, 64);
}
BENCHMARK_CAPTURE(ChunkLoad, WithoutSetup, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ChunkLoad, Whole, true)->Unit(benchmark::kMicrosecond);

}  // namespace
