#include <algorithm>
#include <cstdint>
#include <memory>

#include "foundation/system/AudioThreadGuard.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/YAnalysisHost.h"
#include "plugin/base/YAudioPlugin.h"

namespace {

// Room for the events of a busy block; the flood limit keeps the queue below it.
constexpr std::int32_t kReservedMIDIEvents = 2048;

}  // namespace

void YAudioPlugin::ProcessAudio(float** inputs, float** outputs, std::int32_t samples) {
  GuardedOnAudioThread("YAudioPlugin::ProcessAudio", [&] {
    ProcessAudio_Prepare(inputs, samples);
    if (TakeSetupPending()) OnSetupApplied();
    ProcessSignal(inputs, outputs, samples);
    ProcessAudio_Finish(samples);
  });
}

void YAudioPlugin::ProcessAudio_Prepare(float** inputs, std::int32_t samples) {
  // A failure ends the preparation; the sub-block is processed all the same.
  GuardedOnAudioThread("YAudioPlugin::ProcessAudio_Prepare", [&] {
    if (features.HasGainBuffers()) {
      // The set-up made the buffers (ReserveProcessingStorage); a block only points at them.
      const std::int32_t reserved = std::min(gainBuffers.GetCount(), gainBufferPointers.GetCount());
      const std::int32_t channels =
          std::clamp(std::min(features.MaxGainBufferChannels(), processChannelCount), 0, reserved);
      for (std::int32_t i = 0; i < channels; ++i) gainBufferPointers[i] = gainBuffers[i]->GetItems();
      gainChannelCount = channels;
    }
    // A module sharing its container's record leaves it to the container.
    const bool sharesRecord = parent != nullptr && parent->sharedContext[0] == sharedContext[0];
    if (!sharesRecord) {
      sharedContext[0]->ResetCounters();
      CountMeterReads(samples);
    }
    if (lfosActive != 0) {
      for (YPluginFeature* lfo : lfos) {
        if (lfo->IsRunning()) lfo->ProcessInputBlock(inputs, samples, processChannelCount);
      }
    }
    TakeWaitingListValues();
    StepMultiParametersOfBlock(samples, multiParametersInTransition != 0 || multiParametersMetering != 0);
    if (arpeggiator) arpeggiator->ProcessBlock(samples);
  });
}

void YAudioPlugin::StepMultiParametersOfBlock(std::int32_t samples, bool modal) {
  // Read before it is exchanged: nearly every block finds no look due.
  const bool lookDue = multiParameterLookDue.load(std::memory_order_relaxed) &&
                       multiParameterLookDue.exchange(false, std::memory_order_acq_rel);
  if (multiParametersNeedBlocks || lookDue) {
    ProcessMultiParameters(samples);
  } else if (modal) {
    // The others rest at their values: the modal ones alone are looked at.
    ProcessModalMultiParameters(samples);
  }
}

void YAudioPlugin::ProcessAudio_Finish(std::int32_t) {
  // A plug-in that keeps its phases in step also resets the counters after every sub-block.
  if ((features.featureSetFlags & FeatureSettings::StoresPhaseSynchronization) != 0) sharedContext[0]->ResetCounters();
  GuardedOnAudioThread("YAudioPlugin::FeedAnalyzers", [&] { FeedAnalyzers(); });
}

void YAudioPlugin::FeedAnalyzers() {
  YAnalysisHost* host = analysisHost;
  if (host == nullptr || !host->IsActive()) return;
  YLockable& lock = host->GetLock();
  // The GUI repaints under this lock; the audio thread skips a feed rather than wait for it.
  const YTryLocker held(&lock, true);
  if (!held.IsHeld()) return;
  if (!host->IsActive()) return;
  YPluginContextRecord::CaptureRecord* captures = sharedContext[0]->captures.get();
  if (captures == nullptr) return;
  for (std::int32_t slot = 0; slot < YAnalysisHost::kSlotCount; ++slot) {
    if (host->GetAnalyzer(slot) == nullptr && host->GetTuner(slot) == nullptr) continue;
    YPluginContextRecord::CaptureRecord& capture = captures[slot];
    // A record never hands on more channels than it holds.
    const std::int32_t channels = std::min(capture.channelCount, processChannelCount);
    if (capture.sampleCount > 0 && capture.channels != nullptr && channels > 0) {
      host->FeedSlot(slot, capture.channels, channels, capture.sampleCount);
    }
    capture.sampleCount = 0;
  }
}

void YAudioPlugin::ProcessUpdate() {
  if (editorRoot && sharedContext[0]->editorOpen && sampleRate >= 1.0) {
    for (YPluginFeature* lfo : lfos) lfo->ProcessUpdate();
    RefreshAnalyzerDisplays();
  }
  // A relayout repaints as well, so it replaces a pending refresh.
  if ((pendingGUIWork.load(std::memory_order_acquire) & RelayoutPending) != 0) {
    pendingGUIWork.fetch_and(static_cast<std::uint8_t>(~(RelayoutPending | RefreshPending)), std::memory_order_acq_rel);
    RelayoutEditor();
  }
  if ((pendingGUIWork.load(std::memory_order_acquire) & RefreshPending) != 0) {
    pendingGUIWork.fetch_and(static_cast<std::uint8_t>(~RefreshPending), std::memory_order_acq_rel);
    RefreshEditor();
  }
}

void YAudioPlugin::RefreshAnalyzerDisplays() {
  YAnalysisHost* host = analysisHost;
  if (host == nullptr || !host->IsActive()) return;
  YLocker locker(&host->GetLock());
  if (!host->IsActive()) return;
  for (std::int32_t slot = 0; slot < YAnalysisHost::kSlotCount; ++slot) host->InvalidateSlotDisplays(slot);
}

void YAudioPlugin::ReserveAudioLane(std::int32_t largestHostBlock) {
  // A contained module's lane a change of every row, as its give-way rule needs: points that find
  // it full wait in its container, which asks for more room (GrowAudioLane). The host's own
  // plug-in never grows its lane: room for a block of points at every sample and two of every row.
  const std::int32_t rows = GetRowCount();
  audioLane.Resize(parent != nullptr ? YAudioLane::RoomForRows(rows)
                                     : std::max(4 * std::max(largestHostBlock, 1), 2 * rows + 16),
                   rows);
}

void YAudioPlugin::GrowAudioLane() {
  // Only a block's start takes the room: while no blocks run, the mark waits for them, and no
  // storage step makes room for nothing to take.
  if (parent == nullptr || !parent->ArePlayingBlocks() || !audioLane.TakeShortMark()) return;
  const std::int32_t wanted = 4 * std::max(GetLargestHostBlock(), 1) + YChangeRing::kCapacity;
  if (wanted <= audioLane.GetCapacity()) return;
  YAudioLane::Room room(wanted, GetRowCount());
  // Only a block's start on the blocks' thread: between blocks that thread may push without a lock.
  bool taken = false;
  auto exchange = [&](bool inBlock) {
    taken = inBlock && audioLane.TakeRoom(room);
    return true;
  };
  YBlockExchangeOf<decltype(exchange)> run(exchange);
  parent->GetBlockExchanger().ExchangeOrDefer(run);
  // Asked again at the next step (blocks came too slowly for the exchange); the room made here is
  // freed unused.
  if (!taken) audioLane.MarkShort();
}

void YAudioPlugin::ReserveProcessingStorage(std::int32_t maximumSamples) {
  maximumSamples = std::max(maximumSamples, 1);
  if (midiQueue.GetCount() < kReservedMIDIEvents) midiQueue.SetCount(kReservedMIDIEvents);
  midiQueueReserve = kReservedMIDIEvents;
  const std::int32_t stride = std::max(channelStride, 1);
  const std::int32_t inputs = std::max(inputBusCount, 0) * stride;
  const std::int32_t outputs = std::max(outputBusCount, 1) * stride;
  if (subBlockInputs.GetCount() < inputs) subBlockInputs.SetCount(inputs);
  if (subBlockOutputs.GetCount() < outputs) subBlockOutputs.SetCount(outputs);
  if (!features.HasGainBuffers()) return;
  const std::int32_t channels = std::max(std::min(features.MaxGainBufferChannels(), processChannelCount), 0);
  while (gainBuffers.GetCount() < channels) {
    auto buffer = std::make_unique<YAlignedArray<float, 0>>();
    gainBuffers.Append(buffer.get());
    buffer.release();
  }
  if (gainBufferPointers.GetCount() < channels) gainBufferPointers.SetCount(channels);
  for (std::int32_t i = 0; i < channels; ++i) {
    if (gainBuffers[i]->GetCount() < maximumSamples) gainBuffers[i]->SetCount(maximumSamples);
  }
}
