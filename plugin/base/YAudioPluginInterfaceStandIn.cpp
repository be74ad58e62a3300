#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/Guard.h"
#include "foundation/threads/YLocker.h"
#include "platform/PlatformThreads.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "plugin/base/YStandInInterface.h"

namespace {

// A stand-in is worth its making only while blocks run, and its start and end wait for the block
// in flight, which the thread that runs this plug-in's blocks must never do; a thread that once
// ran a block elsewhere (a host's UI thread may have played one) waits like any other.
bool MayUseStandIn(const std::function<YAudioPlugin*()>& maker, const YAudioPlugin* plugin) {
  return maker && plugin != nullptr && plugin->ArePlayingBlocks() && plugin->MayWaitHere();
}

void MarkBlocksElsewhere(YAudioPlugin& plugin, bool elsewhere) {
  YArray<YAudioPlugin*, 0> plugins;
  plugin.CollectPlugins(plugins);
  for (YAudioPlugin* each : plugins) each->SetBlocksElsewhere(elsewhere);
}

}  // namespace

std::unique_ptr<YAudioPluginInterface> YAudioPluginInterface::MakeLoadedStandIn(const void* bytes, std::int64_t length) {
  // An instance made and loaded for nothing would double the load.
  if (!MayUseStandIn(pluginMaker, plugin) || plugin->BlocksLookStopped(unplayedStandInAt)) return nullptr;
  return Guarded("YAudioPluginInterface::MakeLoadedStandIn", std::unique_ptr<YAudioPluginInterface>(), [&] {
    std::unique_ptr<YAudioPluginInterface> made = std::make_unique<YStandInInterface>();
    YAudioPlugin* instance = pluginMaker();
    if (instance == nullptr) return std::unique_ptr<YAudioPluginInterface>();
    made->SetPlugin(instance, hostInformation.formatName);
    // Set up as the host set up the bound one.
    made->SetChannelCounts(hostInputChannels.load(std::memory_order_acquire),
                           hostOutputChannels.load(std::memory_order_acquire));
    made->SetOffline(offlineSet.load(std::memory_order_acquire));
    instance->SetMaximumBlockLength(plugin->GetMaximumBlockLength());
    made->SetSampleRate(plugin->GetHostSampleRate());
    made->UpdateChannelConfiguration(false);
    if (!made->LoadSettings(bytes, length)) return std::unique_ptr<YAudioPluginInterface>();
    return made;
  });
}

bool YAudioPluginInterface::ChangeStateBesideBlocks(const std::function<bool(YAudioPluginBase&)>& change) {
  if (plugin == nullptr) return false;
  NoteStateChange();
  std::unique_ptr<YAudioPluginInterface> made;
  if (MayUseStandIn(pluginMaker, plugin)) {
    YMemoryStream present;
    if (SaveSettings(present)) made = MakeLoadedStandIn(present.GetData(), present.GetSize());
  }
  if (made != nullptr) {
    YAudioPlugin& standInPlugin = *made->plugin;
    const bool changed = Guarded("YAudioPluginInterface::ChangeStateBesideBlocks", false, [&] {
      if (!change(standInPlugin)) return false;
      made->RunStorageStepNow();
      return true;
    });
    if (!changed) made.reset();
  }
  if (made == nullptr) return change(*plugin);
  StartStandIn(*made);
  struct EndAtExit {
    YAudioPluginInterface& owner;
    ~EndAtExit() { owner.EndStandIn(); }
  } end{*this};
  if (!change(*plugin)) return false;
  RunStorageStepNow();
  return true;
}

void YAudioPluginInterface::StartStandIn(YAudioPluginInterface& made) {
  // The stand-in first, then the mark: a host's point on the audio thread between the two reaches
  // both instances, one before them waits in the lane, which the stand-in's first block hears.
  standIn.store(&made, std::memory_order_seq_cst);
  MarkBlocksElsewhere(*plugin, true);
  standInBlocks = plugin->GetStampedBlocks();
  // The block in flight may still be the bound one's: the load's locks wait for its end anyway,
  // and every block after it plays the stand-in.
  WaitForBlockInFlight();
}

void YAudioPluginInterface::EndStandIn() {
  // The host's points of the stand-in's blocks, over the loaded state, before the blocks come back.
  Guarded("YAudioPluginInterface::EndStandIn", [&] {
    const YLocker settings(plugin->GetSettingsLock());
    const YLocker processing(plugin->GetProcessingLock());
    plugin->TakeRowChangesAtOnce(YAudioPluginBase::Lanes::OtherThreadsOnly);
  });
  standIn.store(nullptr, std::memory_order_seq_cst);
  MarkBlocksElsewhere(*plugin, false);
  if (plugin->GetStampedBlocks() == standInBlocks) unplayedStandInAt = standInBlocks;
  // A block that took the stand-in finishes in it before the stand-in goes. Nothing here waits
  // for the bound plug-in's next block: loads, A/B and undo run on the host's GUI thread.
  WaitForBlockInFlight();
}

void YAudioPluginInterface::WaitForBlockInFlight() const {
  while (blockInFlight.load(std::memory_order_seq_cst) || hostCallsInFlight.load(std::memory_order_seq_cst) != 0) {
    platform::YieldThread();
  }
}

template <class Call>
bool YAudioPluginInterface::WithStandIn(Call call) {
  // The same order as a block's: the mark, then the pointer, so the loading thread that cleared
  // the pointer and then sees no mark frees no stand-in a call still uses.
  hostCallsInFlight.fetch_add(1, std::memory_order_seq_cst);
  YAudioPluginInterface* playing = standIn.load(std::memory_order_seq_cst);
  if (playing != nullptr && playing->plugin != nullptr) call(*playing->plugin);
  hostCallsInFlight.fetch_sub(1, std::memory_order_release);
  return playing != nullptr;
}

void YAudioPluginInterface::SetParameterFromHost(std::int32_t offset, std::int32_t row, double value) {
  if (plugin == nullptr) return;
  NoteStateChange();
  WithStandIn([&](YAudioPlugin& playing) { playing.SetParameterFromHost(offset, row, value); });
  plugin->SetParameterFromHost(offset, row, value);
}

bool YAudioPluginInterface::ReadStandInRow(std::int32_t row, double& value) {
  return WithStandIn([&](YAudioPlugin& playing) { value = plugin_calls::ReadHostRowValue(playing, row); });
}

void YAudioPluginInterface::ScheduleMIDIEvent(std::int32_t offset, const std::uint8_t* message) {
  if (plugin == nullptr) return;
  NoteStateChange();
  if (!WithStandIn([&](YAudioPlugin& playing) { playing.ScheduleMIDIEvent(offset, message); })) {
    plugin->ScheduleMIDIEvent(offset, message);
  }
}

std::int32_t YAudioPluginInterface::ProcessAudio(float* const* hostInputs, float* const* hostOutputs, std::int32_t n) {
  blockInFlight.store(true, std::memory_order_seq_cst);
  // A block may change what a save would store (a detector's learning, a glide), however little.
  NoteStateChange();
  std::int32_t result = 0;
  if (YAudioPluginInterface* playing = standIn.load(std::memory_order_seq_cst)) {
    if (!playing->heardWaitingHostPoints && playing->plugin != nullptr) {
      plugin->ForwardWaitingHostPoints(*playing->plugin);
      playing->heardWaitingHostPoints = true;
    }
    playing->transport = transport;
    plugin->MarkBlockPlayedAround();
    result = playing->ProcessAudio(hostInputs, hostOutputs, n);
  } else {
    result = ProcessOwnBlock(hostInputs, hostOutputs, n);
  }
  // Again at its end: a load or save that read the count meanwhile took the state before it.
  NoteStateChange();
  blockInFlight.store(false, std::memory_order_release);
  return result;
}
