// What one more instance of the product costs a host that opens a project of many, through the
// VST 2.4 entry as a host reaches it (made, 48 kHz, blocks of 512, resumed):
// - the heap it holds, as the C library's allocator counts it, after one instance already exists
//   (the process's shared tables are made then); the design target is 4 MB; the same through the
//   VST 3 entry, whose controller describes every row to the host;
// - making and closing one, against a bare new and delete of the plug-in class with the same
//   definition and no factory state; the same through the VST 3 entry (initialised, set up for
//   48 kHz and blocks of 512, stereo, activated);
// - loading the factory state's chunk through setChunk, against inflating it and reading the tree;
// - saving it through getChunk, against deflating the same tree bytes at the level the save uses.
// Where Debian's lsp-plugins-vst is installed, LSP's Parametric Equalizer x16 Stereo goes through
// the same script as the reference of memory, creation and load (the figures a user compares).
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/Comparison.h"
#include "bench/NoTimers.h"
#include "bench/ZlibReference.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/threads/YTimerService.h"
#include "bench/Uncounted.h"
#include "host/vst2/YVST2Dispatch.h"
#include "host/vst3/YVST3Dispatch.h"
#include "platform/PlatformMemory.h"
#include "platform/vst2/VST2Effect.h"
#include "platform/vst3/VST3Component.h"
#include "platform/vst3/VST3Processor.h"
#include "product/CustomPlugin.h"
#include "product/ProductDefinition.h"
#include "storage/streams/YZLIBStream.h"
#include "storage/tree/YXMLItem.h"

namespace {

std::intptr_t BenchHost(vst2::Effect*, std::int32_t opcode, std::int32_t, std::intptr_t, void*, float) {
  return opcode == vst2::kHostVersion ? 2400 : 0;
}

using PluginEntry = vst2::Effect* (*)(vst2::HostCallback);

vst2::Effect* OpenInstance(PluginEntry entry = &YVSTPluginMain) {
  vst2::Effect* effect = entry(&BenchHost);
  if (effect == nullptr) return nullptr;
  effect->dispatcher(effect, vst2::kOpen, 0, 0, nullptr, 0.0f);
  effect->dispatcher(effect, vst2::kSetSampleRate, 0, 0, nullptr, 48000.0f);
  effect->dispatcher(effect, vst2::kSetBlockSize, 0, 512, nullptr, 0.0f);
  effect->dispatcher(effect, vst2::kMainsChanged, 0, 1, nullptr, 0.0f);
  return effect;
}

void CloseInstance(vst2::Effect* effect) { effect->dispatcher(effect, vst2::kClose, 0, 0, nullptr, 0.0f); }

// LSP's equalizer with 16 bands, loaded once for the process; null where it is not installed.
PluginEntry LSPEntry() {
  static const PluginEntry entry = [] {
    void* library = dlopen("/usr/lib/vst/lsp-plugins/para-equalizer-x16-stereo.so", RTLD_NOW | RTLD_LOCAL);
    return library != nullptr ? reinterpret_cast<PluginEntry>(dlsym(library, "VSTPluginMain")) : nullptr;
  }();
  return entry;
}

// The heap each instance after the first holds, over `further` of them.
double FurtherInstanceBytes(PluginEntry entry, int further) {
  const std::size_t before = platform::HeapBytesInUse();
  std::vector<vst2::Effect*> made;
  for (int i = 0; i < further; ++i) made.push_back(OpenInstance(entry));
  const double perInstance = (static_cast<double>(platform::HeapBytesInUse()) - static_cast<double>(before)) / further;
  for (vst2::Effect* effect : made) CloseInstance(effect);
  return perInstance;
}

std::string SaveChunk(vst2::Effect* effect) {
  void* data = nullptr;
  const auto size = effect->dispatcher(effect, vst2::kGetChunk, 0, 0, &data, 0.0f);
  return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// The chunk inflated: the YBX bytes a load reads as a tree.
std::string InflatedTree(const std::string& chunk) {
  std::string tree(1 << 20, '\0');
  uLongf size = static_cast<uLongf>(tree.size());
  uncompress(reinterpret_cast<Bytef*>(tree.data()), &size, reinterpret_cast<const Bytef*>(chunk.data()),
             static_cast<uLong>(chunk.size()));
  tree.resize(size);
  return tree;
}

struct Timers {
  Timers() { SetTimerService(&timers); }
  ~Timers() { SetTimerService(nullptr); }
  NoTimers timers;
};

void ReportFurtherInstanceBytes(benchmark::State& state, double perInstance, double perLSP) {
  state.counters["bytes"] = perInstance;
  state.counters["MB"] = perInstance / (1024.0 * 1024.0);
  state.counters["x_target"] = perInstance / (4.0 * 1024.0 * 1024.0);
  if (perLSP > 0.0) {
    state.counters["lsp_MB"] = perLSP / (1024.0 * 1024.0);
    state.counters["x_lsp"] = perInstance / perLSP;
  }
}

void FurtherInstanceMemory(benchmark::State& state) {
  Timers timers;
  constexpr int kFurther = 4;
  vst2::Effect* first = OpenInstance();
  vst2::Effect* firstLSP = LSPEntry() != nullptr ? OpenInstance(LSPEntry()) : nullptr;
  double perInstance = 0.0;
  double perLSP = 0.0;
  for (auto _ : state) {
    perInstance = FurtherInstanceBytes(&YVSTPluginMain, kFurther);
    if (firstLSP != nullptr) perLSP = FurtherInstanceBytes(LSPEntry(), kFurther);
  }
  CloseInstance(first);
  if (firstLSP != nullptr) CloseInstance(firstLSP);
  state.SetLabel("heap held by each instance after the first, vs LSP x16 Stereo (target 4 MB, 2.5x LSP)");
  ReportFurtherInstanceBytes(state, perInstance, perLSP);
}
// One round: the records the process's pools keep after a round's instances close are taken again
// by the next round's without the heap growing, which would hide them from the count.
BENCHMARK(FurtherInstanceMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void InstanceCreation(benchmark::State& state) {
  Timers timers;
  CloseInstance(OpenInstance());
  state.SetLabel("made, opened, resumed and closed vs a bare CustomPlugin without factory state (target 15 ms)");
  CompareWithReference(
      state, [](int) { CloseInstance(OpenInstance()); },
      [](int) {
        delete new CustomPlugin(YPluginCreationInfo(nullptr, YString("Kelvory"), YString("Kelvory")),
                                YDefinitionBytes{kProductDefinition, kProductDefinitionSize});
      },
      1.0, 2);
}
BENCHMARK(InstanceCreation)->Unit(benchmark::kMillisecond);

void InstanceCreationAgainstLSP(benchmark::State& state) {
  if (LSPEntry() == nullptr) return state.SkipWithError("lsp-plugins-vst is not installed");
  Timers timers;
  CloseInstance(OpenInstance());
  CloseInstance(OpenInstance(LSPEntry()));
  state.SetLabel("made, opened, resumed and closed vs LSP x16 Stereo the same way (target 2x)");
  CompareWithReference(
      state, [](int) { CloseInstance(OpenInstance()); }, [](int) { CloseInstance(OpenInstance(LSPEntry())); }, 1.0, 2);
}
BENCHMARK(InstanceCreationAgainstLSP)->Unit(benchmark::kMillisecond);

const char* IID(const vst3::InterfaceID& id) { return reinterpret_cast<const char*>(id.bytes); }

// One instance through the VST 3 entry as a host makes, sets up and activates it.
struct VST3Instance {
  VST3Instance() {
    static Uncounted<vst3::FUnknown> host;
    unknown = YVST3DispatchCreateInstance(nullptr, "Kelvory", "");
    void* object = nullptr;
    unknown->queryInterface(IID(vst3::kIComponentID), &object);
    component = static_cast<vst3::IComponent*>(object);
    component->queryInterface(IID(vst3::kIAudioProcessorID), &object);
    processor = static_cast<vst3::IAudioProcessor*>(object);
    component->initialize(&host);
    vst3::SpeakerArrangement stereo = vst3::kArrangementStereo;
    processor->setBusArrangements(&stereo, 1, &stereo, 1);
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 512, 48000.0};
    processor->setupProcessing(&setup);
    component->setActive(1);
  }
  VST3Instance(const VST3Instance&) = delete;
  VST3Instance& operator=(const VST3Instance&) = delete;
  ~VST3Instance() {
    component->setActive(0);
    component->terminate();
    processor->release();
    component->release();
    unknown->release();
  }

  vst3::FUnknown* unknown = nullptr;
  vst3::IComponent* component = nullptr;
  vst3::IAudioProcessor* processor = nullptr;
};

void OpenAndCloseVST3Instance() { VST3Instance instance; }

// As FurtherInstanceMemory, the instances made through the VST 3 entry (LSP's through VST 2.4).
void FurtherInstanceMemoryVST3(benchmark::State& state) {
  Timers timers;
  constexpr int kFurther = 4;
  auto first = std::make_unique<VST3Instance>();
  vst2::Effect* firstLSP = LSPEntry() != nullptr ? OpenInstance(LSPEntry()) : nullptr;
  double perInstance = 0.0;
  double perLSP = 0.0;
  for (auto _ : state) {
    const std::size_t before = platform::HeapBytesInUse();
    std::vector<std::unique_ptr<VST3Instance>> made;
    for (int i = 0; i < kFurther; ++i) made.push_back(std::make_unique<VST3Instance>());
    perInstance = (static_cast<double>(platform::HeapBytesInUse()) - static_cast<double>(before)) / kFurther;
    made.clear();
    if (firstLSP != nullptr) perLSP = FurtherInstanceBytes(LSPEntry(), kFurther);
  }
  first.reset();
  if (firstLSP != nullptr) CloseInstance(firstLSP);
  state.SetLabel("heap held by each instance after the first through VST 3, vs LSP x16 Stereo (target 4 MB, 2.5x LSP)");
  ReportFurtherInstanceBytes(state, perInstance, perLSP);
}
BENCHMARK(FurtherInstanceMemoryVST3)->Unit(benchmark::kMillisecond)->Iterations(1);

void InstanceCreationVST3AgainstLSP(benchmark::State& state) {
  if (LSPEntry() == nullptr) return state.SkipWithError("lsp-plugins-vst is not installed");
  Timers timers;
  OpenAndCloseVST3Instance();
  CloseInstance(OpenInstance(LSPEntry()));
  state.SetLabel("made through VST 3, set up, activated and closed vs LSP x16 Stereo through VST 2.4 (target 2x)");
  CompareWithReference(
      state, [](int) { OpenAndCloseVST3Instance(); }, [](int) { CloseInstance(OpenInstance(LSPEntry())); }, 1.0, 2);
}
BENCHMARK(InstanceCreationVST3AgainstLSP)->Unit(benchmark::kMillisecond);

void StateLoad(benchmark::State& state) {
  Timers timers;
  vst2::Effect* effect = OpenInstance();
  std::string chunk = SaveChunk(effect);
  const std::string tree = InflatedTree(chunk);
  ZlibInflate inflate(chunk, tree.size() + 64);
  state.SetLabel("setChunk of the factory state vs uncompress and a tree read of it (target 1 ms, 3x)");
  CompareWithReference(
      state,
      [&](int) {
        benchmark::DoNotOptimize(effect->dispatcher(effect, vst2::kSetChunk, 0, static_cast<std::intptr_t>(chunk.size()),
                                                    chunk.data(), 0.0f));
      },
      [&](int i) {
        inflate(i);
        YXMLItem root;
        YMemoryStream stream;
        stream.Attach(reinterpret_cast<const std::uint8_t*>(tree.data()), static_cast<std::int64_t>(tree.size()));
        root.LoadFromStream(stream);
        benchmark::DoNotOptimize(root.GetSubItemCount());
      },
      1.0, 4);
  CloseInstance(effect);
  state.counters["chunk_bytes"] = static_cast<double>(chunk.size());
}
BENCHMARK(StateLoad)->Unit(benchmark::kMicrosecond);

void StateLoadAgainstLSP(benchmark::State& state) {
  if (LSPEntry() == nullptr) return state.SkipWithError("lsp-plugins-vst is not installed");
  Timers timers;
  vst2::Effect* effect = OpenInstance();
  vst2::Effect* lsp = OpenInstance(LSPEntry());
  std::string chunk = SaveChunk(effect);
  std::string lspChunk = SaveChunk(lsp);
  const auto load = [](vst2::Effect* into, std::string& bytes) {
    benchmark::DoNotOptimize(
        into->dispatcher(into, vst2::kSetChunk, 0, static_cast<std::intptr_t>(bytes.size()), bytes.data(), 0.0f));
  };
  state.SetLabel("setChunk of the factory state vs LSP x16 Stereo's setChunk of its own (target 5x)");
  CompareWithReference(
      state, [&](int) { load(effect, chunk); }, [&](int) { load(lsp, lspChunk); }, 1.0, 4);
  CloseInstance(effect);
  CloseInstance(lsp);
  state.counters["lsp_chunk_bytes"] = static_cast<double>(lspChunk.size());
}
BENCHMARK(StateLoadAgainstLSP)->Unit(benchmark::kMicrosecond);

void StateSave(benchmark::State& state) {
  Timers timers;
  vst2::Effect* effect = OpenInstance();
  ZlibDeflate deflate(InflatedTree(SaveChunk(effect)), YZLIBStream::LevelOf(YZLIBStream::kHostStateSetting));
  state.SetLabel("getChunk vs compress2 of the same tree bytes at the save's level (target 0.3 ms, 2x)");
  CompareWithReference(
      state, [&](int) { benchmark::DoNotOptimize(SaveChunk(effect).size()); }, deflate, 1.0, 4);
  CloseInstance(effect);
}
BENCHMARK(StateSave)->Unit(benchmark::kMicrosecond);

// What each zlib level makes of the factory state's tree and how long it takes, against level 9:
// the measurement behind the level a save uses.
void ChunkDeflateLevel(benchmark::State& state) {
  Timers timers;
  vst2::Effect* effect = OpenInstance();
  const std::string tree = InflatedTree(SaveChunk(effect));
  CloseInstance(effect);
  ZlibDeflate level(tree, static_cast<int>(state.range(0)));
  ZlibDeflate best(tree, 9);
  state.SetLabel("compress2 of the factory state's tree at this level vs level 9");
  CompareWithReference(state, level, best, 1.0, 8);
  state.counters["packed_bytes"] = static_cast<double>(level.PackedSize());
  state.counters["tree_per_packed"] = static_cast<double>(tree.size()) / static_cast<double>(level.PackedSize());
}
BENCHMARK(ChunkDeflateLevel)->DenseRange(1, 9)->Unit(benchmark::kMicrosecond);

}  // namespace
