#include <algorithm>
#include <memory>

#include "foundation/threads/YLocker.h"
#include "plugin/base/YAudioPlugin.h"

namespace {

// count new lines, each of the length and silent.
void MakeDelayLines(YAudioPlugin::DelayLines& lines, std::int32_t count, std::int32_t length) {
  for (std::int32_t i = 0; i < count; ++i) {
    auto made = std::make_unique<YDelayLine>();
    made->SetLength(length);
    made->Clear();
    lines.Append(made.get());
    made.release();
  }
}

// The oversampler's tail in host samples: 1024 in the normal mode, the FIR's length in the
// high-quality one.
std::int32_t OversamplerTail(const YOversampler& oversampler) {
  const std::int32_t factor = oversampler.GetFactor();
  if (factor < 2) return 0;
  return oversampler.IsHighQuality() ? oversampler.GetFIR().GetLength() / factor : 1024;
}

// A host's load of the whole plug-in is running (its StoreLock, not one of a module inside it)
// and sets the plug-in up at its end, with the latency marked for the host's next report.
bool LoadSetsUpAtEnd(const YAudioPlugin& plugin) {
  using Flags = YAudioPlugin::FeatureSettings;
  const std::uint8_t flags = plugin.GetFeatures().lifecycleFlags;
  return plugin.GetParentPlugin() == nullptr && plugin.GetStoreDepth() > 0 && (flags & Flags::Initialized) != 0 &&
         (flags & Flags::StoreRunning) != 0;
}

}  // namespace

std::int32_t YAudioPlugin::OversamplingIndexFor(std::int32_t factor) {
  if (factor < 2 || factor > 1024) return 0;
  if (factor <= 8) return factor - 1;
  std::int32_t index = 8;
  for (std::int32_t limit = 16; limit < factor; limit *= 2) ++index;
  return index;
}

void YAudioPlugin::SetOversamplingFactor(YAudioPlugin& plugin, std::int32_t factor) {
  const std::int32_t index = OversamplingIndexFor(factor);
  YOversamplingParameter& parameter = plugin.oversamplingNormal;
  parameter.Value.Changed = true;
  if (plugin.oversamplingNormalValue == index) {
    parameter.PostValueChanged();
    return;
  }
  plugin.oversamplingNormalValue = index;
  parameter.PostValueChanged();
  // A load's own set-up applies the factor; a set-up here would be undone by it, and the latency
  // would reach the host from inside its own call.
  if (LoadSetsUpAtEnd(plugin)) return;
  // Its change handler sets the plug-in up for the new factor and reports the latency.
  parameter.SetValueAndNotify(true, false, false);
}

void YAudioPlugin::EnsureOversampler(bool configure) {
  const std::int32_t factor = features.oversamplingFactor;
  if (factor <= 1) {
    eventTimeFactor = 1;
    eventTimeOffset = 0;
    return;
  }
  if (!oversampler) oversampler = std::make_unique<YOversampler>();
  if (!configure) return;
  YLocker locker(processingLock.get());
  oversampler->SetRate(hostSampleRate, factor, hqOversamplingValue);
  eventTimeFactor = factor;
  eventTimeOffset = oversampler->GetLatency() * factor / 2;
  preparedOversamplerLatency.store(oversampler->GetLatency(), std::memory_order_relaxed);
  preparedFactor.store(factor, std::memory_order_release);
  const std::int32_t count = std::max(inputBusCount, outputBusCount) * std::max(processedChannelCount, 0);
  oversamplerStates.SetCount(std::min(count, oversamplerStates.GetCount()), false);
  while (oversamplerStates.GetCount() < count) {
    auto made = std::make_unique<OversamplerState>();
    oversamplerStates.Append(made.get());
    made.release();
  }
  const std::int32_t samples = GetPreparedLength();
  for (OversamplerState* state : oversamplerStates) {
    oversampler->SizeChannel(state->channel, samples);
    oversampler->Reset(state->channel);
  }
}

std::int32_t YAudioPlugin::GetProcessingLatency() {
  {
    // The factor the set-up prepared the oversampler for: read without the lock a block needs.
    const std::int32_t factor = std::max(features.oversamplingFactor, 1);
    if (factor < 2) return GetLatency();
    if (factor == preparedFactor.load(std::memory_order_acquire)) {
      return GetLatency() / factor + preparedOversamplerLatency.load(std::memory_order_relaxed);
    }
  }
  // Set-up changes the factor and the oversampler under this lock; queries come from any thread.
  const YLocker locker = YLocker::Shared(processingLock.get());
  const std::int32_t factor = std::max(features.oversamplingFactor, 1);
  const std::int32_t latency = GetLatency() / factor;
  if (factor < 2) return latency;
  EnsureOversampler(false);
  return latency + oversampler->GetLatency();
}

std::int32_t YAudioPlugin::ComputeTailLength() {
  const YLocker locker = YLocker::Shared(processingLock.get());
  const std::int32_t tail = GetTailLength();
  if (tail < 0) return -1;
  const std::int32_t factor = std::max(features.oversamplingFactor, 1);
  if (factor < 2) return tail;
  EnsureOversampler(false);
  return tail / factor + OversamplerTail(*oversampler);
}

void YAudioPlugin::PublishReportedTimes() {
  publishedLatency.store(enableLatencyReporting != 0 ? GetProcessingLatency() : 0, std::memory_order_release);
  publishedTail.store(ComputeTailLength(), std::memory_order_release);
}

void YAudioPlugin::PublishChangedLatency() {
  publishedLatency.store(enableLatencyReporting != 0 ? GetProcessingLatency() : 0, std::memory_order_release);
  RefreshReportedTimes();
}

void YAudioPlugin::RefreshReportedTimes() {
  if (ArePlayingBlocks()) {
    reportedTimesDue.store(true, std::memory_order_release);
    return;
  }
  PublishReportedTimes();
}

std::int32_t YAudioPlugin::GetReportedLatency() const { return publishedLatency.load(std::memory_order_acquire); }

std::int32_t YAudioPlugin::GetReportedTailLength() const { return publishedTail.load(std::memory_order_acquire); }

void YAudioPlugin::MakeLatencyStorage(LatencyStorage& made) {
  made.generation = latencyStorageGeneration.load(std::memory_order_acquire);
  made.latencyAtProcessingRate = GetLatency();
  const std::int32_t latency = GetProcessingLatency();
  const std::int32_t inputs = std::max(inputBusCount, 0);
  const std::int32_t outputs = std::max(outputBusCount, 0);
  const std::int32_t k = std::max(processedChannelCount, 0);
  const std::int32_t fewer = std::min(inputs, outputs);
  const std::int32_t more = std::max(inputs, outputs);
  const std::int32_t processingLatency = made.latencyAtProcessingRate;
  MakeDelayLines(made.extraChannel, latency != 0 ? std::max(busChannelCount - k, 0) * fewer : 0, latency);
  made.hasChannelMode = inputs > 0;
  if (made.hasChannelMode) {
    std::int32_t count = 0;
    if (processingLatency != 0) {
      // One line per bus with an input: a line shared by buses would be written twice per block.
      if (channelModeSignalCount <= 1) {
        count = fewer;
      } else if (channelMode > 10 && k != enabledSurroundChannels) {
        count = more * k;
      }
    }
    MakeDelayLines(made.channelMode, count, processingLatency);
  }
  MakeDelayLines(made.difference, auditionDifference != 0 && processingLatency != 0 ? more * k : 0, processingLatency);
  MakeDelayLines(made.dry, latency >= 1 ? k * fewer : 0, latency);
  made.agc = agc;
  if (made.agc != 0) {
    made.gainCompensation = std::make_unique<YLoudnessMatcher>();
    made.gainCompensation->delay = latency;
    made.gainCompensation->Setup(k, hostSampleRate);
  }
}

bool YAudioPlugin::TakeLatencyStorage(LatencyStorage& made) {
  // A set-up since the storage was made has put its own in place, from settings as new or newer.
  if (made.generation != latencyStorageGeneration.load(std::memory_order_relaxed)) return false;
  latencyStorageGeneration.store(made.generation + 1, std::memory_order_release);
  latencyAtProcessingRate = made.latencyAtProcessingRate;
  extraChannelDelayLines.Swap(made.extraChannel);
  if (made.hasChannelMode) channelModeDelayLines.Swap(made.channelMode);
  differenceDelayLines.Swap(made.difference);
  dryDelayLines.Swap(made.dry);
  agcCopy = made.agc;
  // Without compensation the matcher the blocks had stays, as it is.
  if (made.gainCompensation) gainCompensation.swap(made.gainCompensation);
  return true;
}

void YAudioPlugin::UpdateLatencyBuffers() {
  LatencyStorage made;
  MakeLatencyStorage(made);
  TakeLatencyStorage(made);
  PublishReportedTimes();
}

void YAudioPlugin::ExchangeLatencyStorage() {
  // The message-thread lock its caller holds keeps the host's set-ups out meanwhile; one on
  // another thread makes the storage stale, and it is dropped.
  LatencyStorage made;
  MakeLatencyStorage(made);
  // The lines the blocks gave back are freed here, when made goes.
  ExchangeAtBlockStart([&](bool) {
    TakeLatencyStorage(made);
    return true;
  });
  PublishChangedLatency();
}
