#include <algorithm>
#include <cstdint>

#include "platform/PlatformClock.h"
#include "plugin/base/YAudioPlugin.h"
#include "values/editing/LastBlockTempo.h"

namespace {

constexpr std::int32_t kNoEvent = AutomationPoint::kUndeterminedTime;

// Copies count pointers of the caller's array, so the caller's array is never moved.
void CopyPointers(YArray<float*, 0>& copy, float** pointers, std::int32_t count) {
  // Sized by the set-up; only a road that was never set up grows it here.
  if (copy.GetCount() < count) copy.SetCount(count);
  std::copy(pointers, pointers + count, copy.GetItems());
}

// Moves the processed channels of every bus on by samples.
void AdvancePointers(float** pointers, std::int32_t buses, std::int32_t stride, std::int32_t channels,
                     std::int32_t samples) {
  for (std::int32_t bus = 0; bus < buses; ++bus) {
    for (std::int32_t c = 0; c < channels; ++c) {
      float*& pointer = pointers[bus * stride + c];
      if (pointer != nullptr) pointer += samples;
    }
  }
}

}  // namespace

void YAudioPlugin::ProcessSubBlocks(float** inputs, float** outputs, std::int32_t samples) {
  if (samples <= 0 || outputs == nullptr) return;
  LastBlockTempo.store(transportRecord.tempo, std::memory_order_relaxed);
  // A block's own start (MarkBlockRan) has marked it already.
  if ((blockFlags & InsideBlock) == 0) {
    StampBlockTime(platform::MillisecondTicks());
    blockRan.store(true, std::memory_order_relaxed);
  }
  blockFlags &= static_cast<std::uint8_t>(~FirstSubBlockPending);
  float** const unroutedInputs = inputs;
  float** const unroutedOutputs = outputs;
  RouteChannelModes(inputs, outputs, samples);
  if (inputBusCount <= 0) inputs = nullptr;

  std::int32_t limit = subBlockMaximum;
  std::int32_t first = std::max(InterpolationPrepare(samples, limit, rampLimit), 1);
  SortMIDIQueue();
  std::int32_t nextEvent = kNoEvent;
  for (std::int32_t i = 0; i < midiPendingCount; ++i) {
    if (midiQueue.GetItems()[i].time > 0) {
      nextEvent = midiQueue.GetItems()[i].time;
      break;
    }
  }
  first = std::min(first, nextEvent);
  subBlockOffset = 0;

  if (first >= samples) {
    const std::int32_t length = NextSubBlockLength(samples, false);
    // An event that a dispatched one queued inside the block is due at once in the next block.
    if (length < samples) {
      for (std::int32_t i = 0; i < midiPendingCount; ++i) midiQueue.GetItems()[i].time -= samples - length;
    }
    InterpolationProcess(samples, samples);
    ProcessAudio(inputs, outputs, samples);
  } else {
    const std::int32_t stride = std::max(channelStride, 1);
    const std::int32_t channels = std::clamp(processedChannelCount, 0, stride);
    const std::int32_t inputBuses = inputs != nullptr ? inputBusCount : 0;
    const std::int32_t outputBuses = std::max(outputBusCount, 1);
    if (inputs != nullptr) CopyPointers(subBlockInputs, inputs, inputBuses * stride);
    CopyPointers(subBlockOutputs, outputs, outputBuses * stride);
    float** pieceInputs = inputs != nullptr ? subBlockInputs.GetItems() : nullptr;
    float** pieceOutputs = subBlockOutputs.GetItems();
    std::int32_t remaining = samples;
    std::int32_t next = first;
    while (remaining > 0) {
      std::int32_t length = std::max(std::min(next, remaining), 1);
      length = std::min(NextSubBlockLength(length, true), remaining);
      next = InterpolationProcess(length, limit);
      ProcessAudio(pieceInputs, pieceOutputs, length);
      remaining -= length;
      if (remaining <= 0) break;
      subBlockOffset += length;
      if (transportRecord.samplePosition >= 0) transportRecord.samplePosition += length;
      // An unknown position or tempo stays unknown, and no rate gives no step.
      if (transportRecord.position >= 0.0 && transportRecord.tempo > 0.0 && sampleRate >= 1.0) {
        transportRecord.position += length * transportRecord.tempo / 60.0 / sampleRate;
      }
      if (pieceInputs != nullptr) AdvancePointers(pieceInputs, inputBuses, stride, channels, length);
      AdvancePointers(pieceOutputs, outputBuses, stride, channels, length);
    }
  }
  InterpolationFinish();
  CompleteChannelModes(unroutedInputs, unroutedOutputs, samples);
}

void YAudioPlugin::UpdateSubBlockSizes() {
  lfosActive = 0;
  if (lfosEnabled != 0) {
    for (YPluginFeature* lfo : lfos) {
      if (lfo->IsRunning()) {
        lfosActive = 1;
        break;
      }
    }
  }
  multiParametersInTransition = 0;
  multiParametersMetering = 0;
  // Only a multiparameter that switches or triggers is in transition, only a meter meters: while
  // no mode changed, the block looks at those alone.
  FollowMultiParameterModes();
  const bool all = modalMultiParameterCount < 0;
  YMultiParameter* const* visited = all ? multiParameters.GetItems() : modalMultiParameters.data();
  const std::int32_t count = all ? multiParameters.GetCount() : modalMultiParameterCount;
  for (std::int32_t i = 0; i < count; ++i) {
    const YMultiParameter* m = visited[i];
    if (m->IsInTransition()) multiParametersInTransition = multiParametersMetering = 1;
    if (m->Mode == YMultiParameter::Meter) multiParametersMetering = 1;
  }
  const YPluginContextRecord& options = *sharedContext[0];
  std::int32_t interval = options.maxLFOBlockSize;
  if (IsOffline()) interval = std::min(interval, options.maxLFOBlockSizeOffline);
  // A stored interval of 0 or less would cut every block into single samples.
  const std::int32_t unit = std::max(processingUnit, 1);
  const std::int32_t modulated = std::min(std::max(interval, 1), unit);
  subBlockMaximum = lfosActive != 0 || multiParametersInTransition != 0 ? modulated : unit;
  rampLimit = modulated;
}

void YAudioPlugin::FollowMultiParameterModes() {
  const std::uint32_t modeWrites = YMultiParameter::ModeWrites.load(std::memory_order_acquire);
  if (modeWrites == multiParameterModesSeen) return;
  multiParameterModesSeen = modeWrites;
  FindModalMultiParameters();
}

void YAudioPlugin::FindModalMultiParameters() {
  const auto room = static_cast<std::int32_t>(modalMultiParameters.size());
  modalMultiParameterCount = 0;
  for (YMultiParameter* m : multiParameters) {
    if (m->Mode == YMultiParameter::Normal || m->Mode == YMultiParameter::Banks) continue;
    if (modalMultiParameterCount == room) {
      modalMultiParameterCount = -1;
      return;
    }
    modalMultiParameters[static_cast<std::size_t>(modalMultiParameterCount++)] = m;
  }
}
