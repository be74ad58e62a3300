#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/YGlobalOptions.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/ProcessingRoad.h"
#include "plugin/base/YAudioPlugin.h"

namespace {

constexpr float kSilenceThreshold = 1e-8f;

bool AnySound(float* const* buffers, std::int32_t buses, std::int32_t stride, std::int32_t channels, std::int32_t n) {
  if (buffers == nullptr) return false;
  const auto anyAbove = SimdKernelTable::Get<KernelSlot::AnyAboveThreshold>();
  for (std::int32_t bus = 0; bus < buses; ++bus) {
    for (std::int32_t c = 0; c < channels; ++c) {
      const float* samples = buffers[bus * stride + c];
      if (samples != nullptr && anyAbove(samples, n, kSilenceThreshold)) return true;
    }
  }
  return false;
}

}  // namespace

bool YAudioPlugin::IsSleepPermitted() const {
  return GetGlobalOptions().pluginSleepOnSilence.load(std::memory_order_acquire) && sleepOnSilence != 0 &&
         (features.operationFlags & FeatureSettings::SleepAllowed) != 0 &&
         ((features.operationFlags & FeatureSettings::ChildMaySleep) != 0 || parent == nullptr);
}

bool YAudioPlugin::AreInputsSilent(float* const* inputs, std::int32_t n) const {
  const std::int32_t channels = std::min(processedChannelCount, channelStride);
  return !AnySound(inputs, inputBusCount, channelStride, channels, n);
}

void YAudioPlugin::ProcessSleptBlock(float** outputs, std::int32_t n, const YTransportRecord& transport) {
  if (outputs != nullptr) {
    // Never beyond the stride: that would be the next bus's slots.
    const std::int32_t channels = std::min(std::max(channelStride, processedChannelCount), channelStride);
    for (std::int32_t bus = 0; bus < outputBusCount; ++bus) {
      for (std::int32_t c = 0; c < channels; ++c) {
        if (float* samples = outputs[bus * channelStride + c]) {
          std::memset(samples, 0, sizeof(float) * static_cast<std::size_t>(n));
        }
      }
    }
  }
  const YTryLocker settings = YTryLocker::Shared(settingsLock.get());
  if (!settings.IsHeld()) return;
  // A bypass switched while asleep fades over the slept samples as it would over played ones, so
  // the first block that plays is the one that state plays (a reopened one starts faded).
  if ((bypassValue ? 1 : 0) != bypassState) {
    bypassState = bypassValue ? 1 : 0;
    bypassCrossfade = 0.0f;
  }
  if (smartBypass == 0 || !(hostSampleRate >= 1.0)) {
    bypassCrossfade = 1.0f;
  } else if (static_cast<double>(bypassCrossfade) < kBypassCrossfadeDone) {
    bypassCrossfade = static_cast<float>(std::min(1.0, bypassCrossfade + kBypassFadePerSecond * n / hostSampleRate));
  }
  UpdateTransport(transport);
  const std::int32_t k = std::max(features.oversamplingFactor, 1) * n;
  TakeWaitingListValues();
  // Asleep, the modal multiparameters are looked at in every block (a switch may start its ramp).
  FollowMultiParameterModes();
  StepMultiParametersOfBlock(k, true);
  if (arpeggiator) arpeggiator->ProcessBlock(k);
  // A glide that a contained multiparameter runs must end while the chain sleeps as it would
  // awake: the state a save writes then is the state that plays.
  ProcessContainedSleptBlocks(k, transport);
}

void YAudioPlugin::WakeUp() {
  asleep = 0;
  processingModeFlags |= SleepStateChanged;
  sleepCountdown = 2 * static_cast<std::int32_t>(std::lround(hostSampleRate));
  sleepFlags &= static_cast<std::uint8_t>(~1u);
}

bool YAudioPlugin::UpdateSleepState(float* const* inputs, float* const* outputs, std::int32_t n) {
  const std::int32_t channels = std::min(processedChannelCount, channelStride);
  if (AnySound(outputs, outputBusCount, channelStride, channels, n) ||
      AnySound(inputs, inputBusCount, channelStride, channels, n)) {
    WakeUp();
    return false;
  }
  if (sleepCountdown > 0) sleepCountdown -= n;
  if ((sleepFlags & 1u) == 0 && sleepCountdown <= 0) {
    sleepFlags |= 1u;
    sleepCountdown = GetSleepTail();
  }
  if ((sleepFlags & 1u) != 0 && sleepCountdown <= 0 && sleepCountdown != kSleepNow && MaySleep()) {
    sleepCountdown = kSleepNow;
  }
  if (sleepCountdown != kSleepNow) return false;
  if (asleep == 0) {
    asleep = 1;
    processingModeFlags |= SleepStateChanged;
  }
  return true;
}
