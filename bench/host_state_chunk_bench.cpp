// The host's state chunk of a plug-in at its defaults: SaveSettings against deflating the same
// YBX bytes with zlib alone (level 9), and LoadSettings against inflating the same chunk, in the
// same run. The load is measured without its set-up (what the plug-in's own set-up costs is not
// the chunk's) and whole.
#include <benchmark/benchmark.h>

#include "bench/QuietChunks.h"
#include "plugin/base/YAudioPlugin.h"

namespace {

class Plugin final : public YAudioPlugin {
 public:
  using YAudioPlugin::YAudioPlugin;
  void Setup() override {
    if (!skipSetup) YAudioPlugin::Setup();
  }
  bool skipSetup = false;
};

// The plug-in, with its own set-up skipped or not.
struct Instance {
  Instance()
      : quiet([this] {
          plugin = new Plugin(YPluginCreationInfo(nullptr, YString("Bench"), YString("BenchVST3")));
          plugin->SetPluginName(YString("Bench"), YString("bn"));
          return plugin;
        }) {}

  Plugin* plugin = nullptr;
  QuietInstance quiet;
};

void ChunkSave(benchmark::State& state) {
  const Instance instance;
  CompareChunkSave(state, instance.quiet, 64);
}
BENCHMARK(ChunkSave)->Unit(benchmark::kMicrosecond);

void ChunkLoad(benchmark::State& state, bool withSetup) {
  Instance instance;
  instance.plugin->skipSetup = !withSetup;
  CompareChunkLoad(state, instance.quiet,
                   withSetup ? "LoadSettings with the set-up vs uncompress of the same chunk"
                             : "LoadSettings without the set-up vs uncompress of the same chunk",
                   64);
}
BENCHMARK_CAPTURE(ChunkLoad, WithoutSetup, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ChunkLoad, Whole, true)->Unit(benchmark::kMicrosecond);

}  // namespace
