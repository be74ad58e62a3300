#include <chrono>

#include "foundation/system/Guard.h"
#include "platform/PlatformThreads.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "plugin/base/YStandInInterface.h"

namespace {

// How long the loading thread waits for a block to take the stand-in, or to leave it, before it
// counts the blocks as stopped.
constexpr auto kBlockWait = std::chrono::milliseconds(1000);

// Waits, off the audio thread, until done() or the wait is over.
template <class Done>
void WaitForBlocks(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + kBlockWait;
  while (!done() && std::chrono::steady_clock::now() < deadline) platform::YieldThread();
}

void MarkBlocksElsewhere(YAudioPlugin& plugin, bool elsewhere) {
  YArray<YAudioPlugin*, 0> plugins;
  plugin.CollectPlugins(plugins);
  for (YAudioPlugin* each : plugins) each->SetBlocksElsewhere(elsewhere);
}

}  // namespace

std::unique_ptr<YAudioPluginInterface> YAudioPluginInterface::MakeLoadedStandIn(const void* bytes, std::int64_t length) {
  if (!pluginMaker || plugin == nullptr || !plugin->AreBlocksRunning()) return nullptr;
  return Guarded("YAudioPluginInterface::MakeLoadedStandIn", std::unique_ptr<YAudioPluginInterface>(), [&] {
    std::unique_ptr<YAudioPluginInterface> made = std::make_unique<YStandInInterface>();
    YAudioPlugin* instance = pluginMaker();
    if (instance == nullptr) return std::unique_ptr<YAudioPluginInterface>();
    made->SetPlugin(instance, hostInformation.formatName);
    // Set up as the host set up the bound one.
    made->SetChannelCounts(hostInputChannels.load(std::memory_order_acquire),
                           hostOutputChannels.load(std::memory_order_acquire));
    made->SetOffline(plugin->IsOffline());
    instance->SetMaximumBlockLength(plugin->GetMaximumBlockLength());
    made->SetSampleRate(plugin->GetHostSampleRate());
    made->UpdateChannelConfiguration(false);
    if (!made->LoadSettings(bytes, length)) return std::unique_ptr<YAudioPluginInterface>();
    return made;
  });
}

void YAudioPluginInterface::StartStandIn(YAudioPluginInterface& made) {
  MarkBlocksElsewhere(*plugin, true);
  standIn.store(&made, std::memory_order_seq_cst);
  // The block that takes it comes after every block of the bound one, which the load then no
  // longer meets.
  WaitForBlocks([&] { return standInTaken.load(std::memory_order_acquire) == &made; });
}

void YAudioPluginInterface::EndStandIn(YAudioPluginInterface& made) {
  standIn.store(nullptr, std::memory_order_seq_cst);
  MarkBlocksElsewhere(*plugin, false);
  // A block that saw the stand-in finishes in it before the stand-in goes.
  while (standInPlaying.load(std::memory_order_seq_cst)) platform::YieldThread();
  YAudioPluginInterface* taken = &made;
  standInTaken.compare_exchange_strong(taken, nullptr, std::memory_order_acq_rel);
}

bool YAudioPluginInterface::ProcessInStandIn(float* const* hostInputs, float* const* hostOutputs, std::int32_t n,
                                             std::int32_t& result) {
  // Most blocks find none: a load, not a store.
  if (standIn.load(std::memory_order_relaxed) == nullptr) return false;
  standInPlaying.store(true, std::memory_order_seq_cst);
  YAudioPluginInterface* playing = standIn.load(std::memory_order_seq_cst);
  if (playing != nullptr) {
    standInTaken.store(playing, std::memory_order_release);
    playing->transport = transport;
    result = playing->ProcessAudio(hostInputs, hostOutputs, n);
  }
  standInPlaying.store(false, std::memory_order_seq_cst);
  return playing != nullptr;
}
