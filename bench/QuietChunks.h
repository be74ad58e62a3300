#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/Comparison.h"
#include "bench/NoTimers.h"
#include "bench/ZlibReference.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/threads/YTimerService.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/QuietInterface.h"

// A plug-in bound to an adapter that tells the host nothing, with timers that never tick, so that
// a benchmark of its state chunk measures the store alone.
struct QuietInstance {
  // make returns the new plug-in, which the adapter owns; binding runs AfterCreate.
  template <class Make>
  explicit QuietInstance(Make make) {
    SetTimerService(&timers);
    host = std::make_unique<QuietInterface>();
    host->SetPlugin(make(), YString("VST3"));
  }
  ~QuietInstance() {
    host.reset();
    SetTimerService(nullptr);
  }
  QuietInstance(const QuietInstance&) = delete;
  QuietInstance& operator=(const QuietInstance&) = delete;

  std::string Chunk() const {
    YMemoryStream stream;
    host->SaveSettings(stream);
    return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
  }
  // The settings tree as YBX bytes before compression.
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

// SaveSettings against deflating the same YBX bytes with zlib alone (level 9).
inline void CompareChunkSave(benchmark::State& state, const QuietInstance& instance, int batches) {
  const std::string plain = instance.PlainTree();
  state.SetLabel("SaveSettings vs compress2 level 9 of the same YBX bytes");
  CompareWithReference(
      state,
      [&](int) {
        YMemoryStream target;
        instance.host->SaveSettings(target);
        benchmark::DoNotOptimize(target.GetSize());
      },
      ZlibDeflate(plain), 1.0, batches);
  state.counters["chunk_bytes"] = static_cast<double>(instance.Chunk().size());
  state.counters["tree_bytes"] = static_cast<double>(plain.size());
}

// LoadSettings against inflating the same chunk.
inline void CompareChunkLoad(benchmark::State& state, const QuietInstance& instance, const char* label, int batches) {
  const std::string chunk = instance.Chunk();
  state.SetLabel(label);
  CompareWithReference(
      state,
      [&](int) {
        benchmark::DoNotOptimize(instance.host->LoadSettings(chunk.data(), static_cast<std::int64_t>(chunk.size())));
      },
      ZlibInflate(chunk, instance.PlainTree().size() + 64), 1.0, batches);
}
