/*
 * Prepares a plug-in for audio and reports its latency. Setup takes the settings lock, then the
 * processing lock, and runs Setup_Locked, which derives the working rate, the channel layout, the
 * buffers and the sleep state, then records the inputs it was made for. ApplyRequestedPanic runs
 * the same body but only tries the locks, so a request it cannot serve stays pending. Both release
 * their locks before latency is reported, and reportedPluginLatency keeps the last value for
 * RecheckLatency to compare. InheritSetup hands a container's rate and channel counts down before
 * the contained plug-in's own Setup.
 */
#include <algorithm>
#include <cmath>

#include "foundation/system/Guard.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/YAnalysisHost.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"

namespace {

constexpr std::int32_t kAmbisonicsChannels[7] = {4, 9, 16, 25, 36, 49, 64};

// The channels of the stored ambisonics order: an order outside 0 to 7 from a state reads as the
// nearest one, a custom count as at least 1.
std::int32_t AmbisonicsChannelCount(const YAudioPlugin::SurroundSettings& settings) {
  const std::int32_t order = std::clamp(settings.ambisonicsOrder, 0, 7);
  // A stored order of 2 gives 16 channels and -3 gives 4, while 9 clamps to 7 and takes the custom
  // count.
  return order < 7 ? kAmbisonicsChannels[order] : std::max(settings.ambisonicsCustomChannels, 1);
}

}  // namespace

std::int32_t YAudioPlugin::GetLargestHostBlock() const {
  // A contained module's own length is the container's sub-block road's, not the host's.
  const YAudioPlugin* outermost = this;
  while (outermost->GetParentPlugin() != nullptr) outermost = outermost->GetParentPlugin();
  return outermost->GetMaximumBlockLength();
}

void YAudioPlugin::Setup() {
  // Written as a negation so that a NaN rate is turned away along with zero and negative ones.
  if (!(hostSampleRate >= 1.0)) return;
  Guarded("YAudioPlugin::Setup", 0, [&] {
    YLocker settingsLocker(settingsLock.get());
    YLocker processingLocker(processingLock.get());
    Setup_Locked();
    return 0;
  });
}

bool YAudioPlugin::IsSetUpAsNow() const {
  // Equal inputs are not enough: the flag Setup_Locked raises must still stand, so once it is
  // cleared the same inputs call for a new set-up.
  return setUpFor == CurrentSetupInputs() && (blockFlags & FirstSubBlockPending) != 0;
}

// The caller holds the settings and processing locks, as Setup and ApplyRequestedPanic do.
void YAudioPlugin::Setup_Locked() {
  // A set-up that stops half-way was made for nothing.
  setUpFor.reset();
  Guarded("YAudioPlugin::Setup_Locked", 0, [&] {
    using Flags = FeatureSettings;
    // The choice is made once: the Done flag keeps later set-ups from overwriting the parameters.
    // A rate of 96000 picks index 1, 48000 picks index 0.
    if ((features.operationFlags & Flags::AutomaticOversampling) != 0 && (features.operationFlags & Flags::AutomaticOversamplingDone) == 0) {
      features.operationFlags |= Flags::AutomaticOversamplingDone;
      const std::int32_t index = sampleRate > 80000.0 ? 1 : 0;
      // This set-up applies the factor next; notifying the change would set up again within it.
      for (YOversamplingParameter* parameter : {&oversamplingNormal, &oversamplingOffline}) {
        if (*parameter->Value.Target == index) continue;
        *parameter->Value.Target = index;
        parameter->Value.Changed = true;
        parameter->PostValueChanged();
      }
    }
    // Read after the automatic choice, which may just have changed the parameters. A host rate of
    // 48000 with factor 4 makes sampleRate 192000.
    const std::int32_t factor = std::max(UpdateOversamplingFactor(), 1);
    sampleRate = hostSampleRate * factor;
    YMIDIProcessorBase::Lock = processingLock.get();
    transportRecord.SetAtRest();
    blockFlags |= FirstSubBlockPending;
    // Audio starts here: a plug-in set up bypassed (as a load may leave it) passes the dry signal
    // from the first block instead of fading out of processed audio it never played.
    bypassState = bypassValue ? 1 : 0;
    bypassCrossfade = 1.0f;
    // 20 ms in oversampled samples: 960 at 48000, 1920 at 96000.
    liveEditDelay = static_cast<std::int32_t>(sampleRate * 0.02);
    blockLength = 0;
    lastMusicalPosition = -1.0;

    // An unknown mode falls back to 0, and so does a mode from kSurroundChannelMode upwards when
    // the plug-in allows fewer than three channels.
    const std::int32_t setting = channelModeSetting >= 0 && channelModeSetting < kChannelModeCount ? channelModeSetting : 0;
    channelMode = setting < kSurroundChannelMode || features.maximumChannelCount >= 3 ? setting : 0;
    const bool surround = channelMode == kSurroundChannelMode || channelMode == kAmbisonicsChannelMode;
    const ChannelModeInfo& info = GetChannelModeInfo(channelMode);
    std::int32_t signals = info.signalCount;
    std::int32_t processed = std::min(busChannelCount, info.channelLimit);
    if ((kindFlags & Child) != 0) {
      if (surround) processed = signals = busChannelCount;
    } else {
      if (channelMode == kAmbisonicsChannelMode) signals = AmbisonicsChannelCount(surroundSettings);
      if (channelMode == kSurroundChannelMode) signals = 8;
      if (surround) processed = std::min(busChannelCount, signals);
      // A bypassed block reads the layout without the set-up's locks: a load's set-up that finds it
      // unchanged leaves it as it is.
      const std::int32_t stride = busChannelCount >= 3 ? busChannelCount : 2;
      if (channelStride != stride) SetChannelStride(stride);
    }
    // A channel beyond the stride would be another bus's slot.
    processedChannelCount = processed = std::clamp(processed, 0, channelStride);
    if (surround) {
      auto& working = surroundSettings.workingCopy;
      const auto& switches = surroundSettings.channelEnabled;
      // At least one entry, so that working[0] below exists even without stored switches. Channels
      // beyond the switches count as off.
      working.SetCount(std::max(switches.GetCount(), 1));
      for (std::int32_t c = 0; c < working.GetCount(); ++c) working[c] = c < switches.GetCount() ? switches[c] : 0;
      std::int32_t on = 0;
      for (std::int32_t c = 0; c < std::min(processed, switches.GetCount()); ++c) on += working[c] != 0 ? 1 : 0;
      // With no channel enabled the first is switched on, so the count stays at least 1.
      if (processed == 0 || on == 0) {
        working[0] = 1;
        on = 1;
      }
      enabledSurroundChannels = on;
      // With six processed channels and switches 1, 1, 0, 1 the count is 3, so signals and then
      // processChannelCount drop to 3 while processedChannelCount stays 6.
      signals = std::min(signals, on);
    }
    channelModeSignalCount = signals;
    processChannelCount = std::min(processed, signals);
    if (parent == nullptr) sharedContext[0]->midSide = info.midSide ? 1 : 0;

    EnsureOversampler(true);
    buffers.Prepare(inputBusCount, outputBusCount, channelStride, processed, GetPreparedLength(), factor,
                    parent != nullptr ? &parent->moduleBuffers : nullptr);
    // Storage is sized in oversampled samples: a prepared length of 512 at factor 4 reserves 2048.
    ReserveProcessingStorage(GetPreparedLength() * factor);
    ReserveAudioLane(GetLargestHostBlock());
    ClearMIDIQueue();

    for (YMultiParameter* m : multiParameters) m->ResetSmoothing();
    YMultiParameter::UpdateMultiParameterActivity(*this);
    for (YPluginFeature* lfo : lfos) lfo->Setup(sampleRate, GetPreparedLength() * factor);
    if (arpeggiator) arpeggiator->ResetPlayState();

    limiterEnabled = limiter;
    // The limiter gets the host's rate, unlike the LFOs, which get the oversampled one.
    if (limiterEnabled != 0) outputLimiter.Setup(processed, hostSampleRate);

    YMIDIProcessorBase::Reset();
    midiPendingCount = 0;

    OnSetup();
    OnSetupApplied();
    // The result is dropped because OnSetupApplied has just run; the tested call near the end
    // catches what the steps in between ask for.
    TakeSetupPending();
    UpdateLatencyBuffers();
    if ((features.operationFlags & Flags::ChildMaySleep) != 0 || parent == nullptr) ResetSleepState();
    // With this countdown and the flag below, UpdateSleepState can sleep at its first silent block
    // without waiting out a tail. Any sound goes through WakeUp, which starts a two-second
    // countdown.
    sleepCountdown = kSleepNow;
    sleepFlags |= 1u;
    SetupAnalyzers(false);
    UpdateProcessingUnit();
    YAudioPluginBase::Setup_Locked();
    if (TakeSetupPending()) OnSetupApplied();
    // Recorded last, so a set-up that ends early leaves setUpFor empty and IsSetUpAsNow false.
    setUpFor = CurrentSetupInputs();
    return 0;
  });
}

void YAudioPlugin::LatencyChanged() {
  Setup();
  ReportChangedLatency();
}

void YAudioPlugin::ReportChangedLatency() {
  PublishReportedTimes();
  const std::int32_t latency = GetProcessingLatency();
  // Keeps the real latency even when reporting is off and the host is told 0.
  reportedPluginLatency = latency;
  if (interface != nullptr) interface->ReportLatency(enableLatencyReporting != 0 ? latency : 0);
  OnLatencyChanged();
  if (interface != nullptr) interface->MarkLatencyForReport(1);
  if ((kindFlags & Child) != 0) {
    EventRecord record;
    record.plugin = this;
    latencyChangeEvent.ExecuteImmediately(record);
  }
}

void YAudioPlugin::Panic() {
  // Raised before the attempt, so if a lock is taken the request survives for a later
  // ApplyRequestedPanic.
  panicRequested.store(true, std::memory_order_release);
  ApplyRequestedPanic();
}

bool YAudioPlugin::ApplyRequestedPanic() {
  if (!IsPanicRequested()) return false;
  {
    const YTryLocker settings(settingsLock.get());
    if (!settings.IsHeld()) return false;
    const YTryLocker processing(processingLock.get());
    if (!processing.IsHeld()) return false;
    // Cleared under both locks and before the work, so a panic requested during the set-up raises
    // the flag again instead of being lost.
    panicRequested.store(false, std::memory_order_release);
    // Before the host gave a rate there is nothing to prepare.
    if (hostSampleRate >= 1.0) Setup_Locked();
    ResetPlayState();
  }
  ReportChangedLatency();
  return true;
}

bool YAudioPlugin::RecheckLatency(bool rebuild, bool force) {
  if (rebuild && !RefreshLatency()) return false;
  PublishChangedLatency();
  const std::int32_t latency = GetProcessingLatency();
  // An unchanged latency is not sent to the host again unless forced, but OnLatencyChanged below
  // runs either way.
  if (force || latency != reportedPluginLatency) {
    reportedPluginLatency = latency;
    if (interface != nullptr) interface->ReportLatency(enableLatencyReporting != 0 ? latency : 0);
    // The new lines reach the blocks at a block's start: no block meets a lock of this thread.
    if (rebuild) ExchangeLatencyStorage();
  }
  OnLatencyChanged();
  return true;
}

void YAudioPlugin::InheritSetup(YAudioPlugin& contained, bool setUp) {
  contained.features.maximumChannelCount = std::min(contained.features.maximumChannelCount, features.maximumChannelCount);
  contained.channelStride = channelStride;
  const std::int32_t n = std::max(contained.features.minimumChannelCount, processChannelCount);
  contained.SetBusChannelCount(n);
  contained.processedChannelCount = n;
  contained.processChannelCount = n;
  // The container's oversampled rate is the contained plug-in's host rate: 48000 at factor 2
  // arrives as 96000, and its own Setup multiplies that by its own factor.
  contained.hostSampleRate = sampleRate;
  contained.sampleRate = sampleRate;
  // Only the Offline bit is taken over; the contained plug-in's other mode bits stay.
  contained.processingModeFlags = static_cast<std::uint8_t>((contained.processingModeFlags & ~Offline) | (processingModeFlags & Offline));
  if (setUp) contained.Setup();
}

void YAudioPlugin::SetupAnalyzers(bool force) {
  YAnalysisHost* host = analysisHost;
  if (host == nullptr || (!force && !host->IsActive())) return;
  YLocker locker(&host->GetLock());
  // Asked again under the lock, since the host may have gone inactive after the first check.
  if (!force && !host->IsActive()) return;
  const std::int32_t block = GetPreparedLength() * std::max(features.oversamplingFactor, 1);
  for (std::int32_t slot = 0; slot < YAnalysisHost::kSlotCount; ++slot) {
    if (YPluginFeature* analyzer = host->GetAnalyzer(slot)) analyzer->Setup(sampleRate, block);
    if (YPluginFeature* tuner = host->GetTuner(slot)) tuner->Setup(sampleRate, block);
  }
}
