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

bool YAudioPluginInterface::PrepareStandIn(const std::function<bool(YAudioPluginInterface&)>& load) {
  if (!MayUseStandIn(pluginMaker, plugin)) return false;
  // No block came for the last one, nor for a while: the blocks may have stopped, and another
  // instance loaded for nothing would double every load; or their thread only starved, and the
  // blocks that come meanwhile play the kept one's state rather than meet this load's locks.
  std::unique_ptr<YAudioPluginInterface> kept(keptStandIn.exchange(nullptr, std::memory_order_acq_rel));
  if (kept != nullptr && plugin->BlocksLookStopped(keptStandInAt.load(std::memory_order_relaxed)) &&
      kept->IsSetUpAs(*this)) {
    standInMade = std::move(kept);
    return true;
  }
  kept.reset();
  standInMade = Guarded("YAudioPluginInterface::PrepareStandIn", std::unique_ptr<YAudioPluginInterface>(), [&] {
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
    if (!load(*made)) return std::unique_ptr<YAudioPluginInterface>();
    return made;
  });
  return standInMade != nullptr;
}

bool YAudioPluginInterface::IsSetUpAs(const YAudioPluginInterface& bound) const {
  return plugin != nullptr && bound.plugin != nullptr &&
         hostInputChannels.load(std::memory_order_acquire) == bound.hostInputChannels.load(std::memory_order_acquire) &&
         hostOutputChannels.load(std::memory_order_acquire) == bound.hostOutputChannels.load(std::memory_order_acquire) &&
         offlineSet.load(std::memory_order_acquire) == bound.offlineSet.load(std::memory_order_acquire) &&
         plugin->GetMaximumBlockLength() == bound.plugin->GetMaximumBlockLength() &&
         plugin->GetHostSampleRate() == bound.plugin->GetHostSampleRate();
}

bool YAudioPluginInterface::ChangeStateBesideBlocks(const std::function<bool(YAudioPluginBase&)>& change) {
  if (plugin == nullptr) return false;
  NoteStateChange();
  const bool prepared = PrepareStandIn([&](YAudioPluginInterface& made) {
    YMemoryStream present;
    return SaveSettings(present) && made.LoadSettings(present.GetData(), present.GetSize());
  });
  const bool standing = prepared && Guarded("YAudioPluginInterface::ChangeStateBesideBlocks", false, [&] {
    if (!change(*standInMade->plugin)) return false;
    standInMade->RunStorageStepNow();
    return true;
  });
  if (!standing) {
    // A stand-in the change failed in would play neither state.
    if (prepared) standInMade.reset();
    return change(*plugin);
  }
  StartStandIn();
  struct EndAtExit {
    YAudioPluginInterface& owner;
    ~EndAtExit() { owner.EndStandIn(); }
  } end{*this};
  if (!change(*plugin)) return false;
  RunStorageStepNow();
  return true;
}

void YAudioPluginInterface::StartStandIn() {
  // A kept one's first block hears the points that wait then, as a new one's does.
  standInMade->heardWaitingHostPoints = false;
  // The stand-in first, then the mark: a host's point on the audio thread between the two reaches
  // both instances, one before them waits in the lane, which the stand-in's first block hears.
  standIn.store(standInMade.get(), std::memory_order_seq_cst);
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
    plugin->TakeRowChangesAtOnce();
  });
  standIn.store(nullptr, std::memory_order_seq_cst);
  MarkBlocksElsewhere(*plugin, false);
  const bool unplayed = plugin->GetStampedBlocks() == standInBlocks;
  // A block that took the stand-in finishes in it before the stand-in goes. Nothing here waits
  // for the bound plug-in's next block: loads, A/B and undo run on the host's GUI thread.
  WaitForBlockInFlight();
  // One that played is behind the bound one's state from now on; one that did not is kept for
  // the next change while no block comes.
  if (!unplayed) {
    standInMade.reset();
    return;
  }
  keptStandInAt.store(standInBlocks, std::memory_order_relaxed);
  delete keptStandIn.exchange(standInMade.release(), std::memory_order_acq_rel);
}

void YAudioPluginInterface::FreeStaleStandIn() {
  if (plugin == nullptr || keptStandIn.load(std::memory_order_acquire) == nullptr) return;
  if (plugin->GetStampedBlocks() == keptStandInAt.load(std::memory_order_relaxed) && plugin->ArePlayingBlocks()) {
    return;
  }
  // A change that took it meanwhile, or put another back, loses no more than that one's reuse.
  delete keptStandIn.exchange(nullptr, std::memory_order_acq_rel);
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
      playing->heardWaitingHostPoints = plugin->ForwardWaitingHostPoints(*playing->plugin);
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
