#include "product/agc/YAGC.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/loudness/LoudnessWeighting.h"
#include "foundation/math/Decibels.h"
#include "foundation/math/Rounding.h"
#include "foundation/threads/YLocker.h"
#include "platform/vector/PlatformVector.h"
#include "platform/vector/PlatformVectorAnalysis.h"

namespace {

// Mean squares are floored here before the division: silence on both sides gives a gain of 1.
constexpr float kPowerFloor = 1e-10f;

}  // namespace

YAGC::YAGC(const YPluginCreationInfo& info) : YAudioPlugin(info) {
  SetPluginName(YString("YAGC"), YString("Dynamics"));
  inputBusCount = 2;
  totalInputBusCount = 2;
  features.multiParameterCount = 0;
  features.multiParameterCountOverride = 0;
  features.midiSettings[FeatureSettings::GainBufferSettings] |= FeatureSettings::PublishesGain;
}

YAGC::~YAGC() = default;

std::int32_t YAGC::WindowLength(double speed, double rate) {
  const double length = speed * rate;
  // Compared in double first, so a huge or NaN product cannot overflow the conversion.
  if (!(length >= 1.0)) return 1;
  return length >= 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(length);
}

void YAGC::OnSetup() {
  YAudioPlugin::OnSetup();
  setLatch = set.Get();
  // Room for the window Speed asks now; a longer one gets its room on the storage step.
  const std::int32_t length = WindowLength(speed.GetApplied(), sampleRate);
  for (YMovingAverage* window : {&measuredWindow, &referenceWindow}) {
    window->Reserve(length);
    // A new length starts the window empty already; a window of seconds is cleared once.
    if (window->GetLength() != length) {
      window->SetLength(length);
    } else {
      window->Reset();
    }
  }
  if (sampleRate > 0.0) {
    DesignLoudnessWeighting(prefilter, sampleRate);
    // The two sections run as one fourth-order pair: one recurrence per sample instead of two.
    prefilter[0].pairingAllowed = 1;
  } else {
    // Without a rate the sections pass nothing rather than coefficients that are not finite.
    prefilter[0] = YFilterSection();
    prefilter[1] = YFilterSection();
  }
  const std::int32_t channels = std::max(processChannelCount, 0);
  measuredStates.assign(static_cast<std::size_t>(channels) * kSectionCount, YFilterSectionState{});
  referenceStates.assign(static_cast<std::size_t>(kSideChainChannels) * kSectionCount, YFilterSectionState{});
  scratchLength = std::max(GetPreparedLength(), 1);
  measured.assign(static_cast<std::size_t>(scratchLength), 0.0f);
  reference.assign(static_cast<std::size_t>(scratchLength), 0.0f);
  filtered.assign(static_cast<std::size_t>(scratchLength), 0.0f);
  monitorPointers.assign(static_cast<std::size_t>(channels), measured.data());
}

void YAGC::UpdateWindowLengths() {
  // Maybe on the audio thread: a window longer than its room keeps its length until it has it.
  const std::int32_t length = WindowLength(speed.GetApplied(), sampleRate);
  if (length > measuredWindow.GetCapacity() || length > referenceWindow.GetCapacity()) return;
  if (measuredWindow.GetLength() != length) measuredWindow.SetLengthKeep(length, false);
  if (referenceWindow.GetLength() != length) referenceWindow.SetLengthKeep(length, false);
}

void YAGC::PrepareStorage() {
  YAudioPlugin::PrepareStorage();
  // Only set-up and this step change the rooms, both off the audio thread.
  const std::int32_t length = WindowLength(speed.GetApplied(), sampleRate);
  if (length <= measuredWindow.GetCapacity() && length <= referenceWindow.GetCapacity()) return;
  YMovingAverage measuredRoom;
  YMovingAverage referenceRoom;
  measuredRoom.Reserve(length);
  referenceRoom.Reserve(length);
  ExchangeAtBlockStart([&](bool) {
    measuredWindow.TakeStorage(measuredRoom);
    referenceWindow.TakeStorage(referenceRoom);
    UpdateWindowLengths();
    return true;
  });
}

std::int32_t YAGC::SideChainCount(float* const* inputs) const {
  if (inputs == nullptr || inputBusCount < 2 || channelStride <= 0) return 0;
  const float* const* sideChain = inputs + channelStride;
  if (sideChain[0] == nullptr) return 0;
  // A narrower side-chain bus than declared (a mono one) is the reference by its own channels.
  std::int32_t count = std::min(kSideChainChannels, channelStride);
  while (count > 1 && sideChain[count - 1] == nullptr) --count;
  return count;
}

void YAGC::MeasurePower(const float* const* channels, std::int32_t channelCount, std::int32_t offset,
                        std::int32_t n, YFilterSectionState* states, YMovingAverage& window, float* power) {
  const bool weighted = psychoAcousticPrefiltering.Get();
  bool first = true;
  for (std::int32_t c = 0; c < channelCount; ++c) {
    // A missing channel is silence: it adds nothing but still counts in the mean.
    if (channels[c] == nullptr) continue;
    const float* x = channels[c] + offset;
    if (weighted) {
      SimdKernelTable::Get<KernelSlot::FilterCascadeKernel>()(prefilter, states + kSectionCount * c, kSectionCount, x,
                                                              filtered.data(), n, true);
      x = filtered.data();
    }
    if (first) {
      platform::VectorSquare(x, power, n);
    } else {
      platform::VectorAddProduct(x, x, power, n);
    }
    first = false;
  }
  if (first) platform::VectorSet(0.0f, power, n);
  if (channelCount >= 2) platform::VectorMultiplyConstantInPlace(static_cast<float>(1.0 / channelCount), power, n);
  // An overflowing square or a NaN would stay in the window's running sum for good.
  SimdKernelTable::Get<KernelSlot::ClampFloat>()(power, power, n, 0.0f, FLT_MAX);
  window.Process(power, power, n);
  platform::VectorThresholdBelowInPlace(power, n, kPowerFloor);
}

void YAGC::Compensate(float* const* outputs, const float* const* sideChain, std::int32_t sideChannels,
                      std::int32_t offset, std::int32_t n, const Release* release) {
  const std::int32_t channels = processChannelCount;
  float* m = measured.data();
  float* r = reference.data();
  MeasurePower(outputs, channels, offset, n, measuredStates.data(), measuredWindow, m);
  MeasurePower(sideChain, std::min(channels, sideChannels), offset, n, referenceStates.data(), referenceWindow, r);
  platform::VectorSqrtInPlace(m, n);
  platform::VectorSqrtInPlace(r, n);
  for (std::int32_t i = 0; i < n; ++i) m[i] = r[i] / m[i];
  const double bound = kNepersPerDecibel * range.GetApplied();
  SimdKernelTable::Get<KernelSlot::ClampFloat>()(m, m, n, static_cast<float>(std::exp(-bound)),
                                                 static_cast<float>(std::exp(bound)));
  if (release != nullptr) {
    // The frozen gain (on the input without GainIn) fades out as the compensation fades in.
    for (std::int32_t i = 0; i < n; ++i) {
      const double k = static_cast<double>(offset + i);
      const double t = (k + 1.0) / release->length;
      const double gainIn = release->gainInStart + release->gainInStep * k;
      m[i] = static_cast<float>(t * m[i] + (1.0 - t) * release->frozen / gainIn);
    }
  }
  for (std::int32_t c = 0; c < channels; ++c) {
    if (outputs[c] != nullptr) platform::VectorMultiply(outputs[c] + offset, m, outputs[c] + offset, n);
  }
}

void YAGC::RestartWindows(float* const* inputs, std::int32_t samples, double frozen, double gainIn) {
  // The windows take up from the frozen compensation: both as if the main signal had played at
  // this block's level, the reference at the level the frozen gain matched it to. The measured
  // level then replaces that history over one window, so the compensation glides from the frozen
  // gain to the live one; windows from before Set, or empty ones, would start from a ratio of
  // other signals, or of the first few samples.
  double power = 0.0;
  std::int32_t counted = 0;
  for (std::int32_t c = 0; c < processChannelCount; ++c) {
    if (inputs == nullptr || inputs[c] == nullptr) continue;
    for (std::int32_t i = 0; i < samples; ++i) power += static_cast<double>(inputs[c][i]) * inputs[c][i];
    ++counted;
  }
  power = counted > 0 ? power * gainIn * gainIn / (static_cast<double>(counted) * samples) : 0.0;
  if (!(power >= kPowerFloor) || !std::isfinite(power)) power = kPowerFloor;
  const double ratio = frozen / gainIn;
  measuredWindow.Fill(static_cast<float>(power));
  referenceWindow.Fill(static_cast<float>(std::min(power * ratio * ratio, static_cast<double>(FLT_MAX))));
  std::fill(measuredStates.begin(), measuredStates.end(), YFilterSectionState{});
  std::fill(referenceStates.begin(), referenceStates.end(), YFilterSectionState{});
}

void YAGC::ProcessSignal(float** inputs, float** outputs, std::int32_t samples) {
  if (outputs == nullptr || samples <= 0 || processChannelCount <= 0) return;
  const bool setOn = set.Get();
  const bool wasSet = setLatch;
  const std::int32_t sideChannels = SideChainCount(inputs);
  const float* const* sideChain = sideChannels > 0 ? inputs + channelStride : nullptr;
  float firstGain = 1.0f;
  if (wasSet && setOn) {
    if (inputs != nullptr) {
      CopyChannels(inputs, outputs, samples);
    } else {
      ClearChannels(outputs, samples);
    }
  } else {
    setLatch = setOn;
    Release release;
    const bool releasing = wasSet;
    if (releasing) {
      // GainOut returns to 0 dB now; what it held leaves within this block, beside the
      // compensation that takes over (its ramp is taken here, so GainOut adds none of its own).
      double frozenStep = 0.0;
      WriteBackSet(false, 1.0f);
      gainOut.GetRamp(samples, release.frozen, frozenStep, 1.0);
      gainIn.GetRamp(samples, release.gainInStart, release.gainInStep, 1.0);
      release.length = samples;
      if (!std::isfinite(release.frozen) || !(release.frozen > 0.0)) release.frozen = 1.0;
      if (!std::isfinite(release.gainInStart) || !(release.gainInStart > 0.0)) release.gainInStart = 1.0;
      if (!std::isfinite(release.gainInStep)) release.gainInStep = 0.0;
      RestartWindows(inputs, samples, release.frozen, release.gainInStart);
    }
    if (inputs == nullptr) {
      ClearChannels(outputs, samples);
    } else if (releasing) {
      for (std::int32_t c = 0; c < processChannelCount; ++c) {
        if (inputs[c] == nullptr || outputs[c] == nullptr) continue;
        for (std::int32_t i = 0; i < samples; ++i) {
          outputs[c][i] = static_cast<float>(inputs[c][i] * (release.gainInStart + release.gainInStep * i));
        }
      }
    } else {
      ApplyBlockGains(gainIn, inputs, outputs, samples, 1.0, false);
    }
    // The scratch holds the longest block of the set-up; a longer call runs in pieces of it.
    const std::int32_t chunk = std::max(std::min(scratchLength, static_cast<std::int32_t>(measured.size())), 0);
    if (chunk > 0 && static_cast<std::int32_t>(monitorPointers.size()) >= processChannelCount &&
        static_cast<std::int32_t>(measuredStates.size()) >= processChannelCount * kSectionCount) {
      std::int32_t last = 0;
      for (std::int32_t offset = 0; offset < samples; offset += chunk) {
        last = std::min(chunk, samples - offset);
        Compensate(outputs, sideChain, sideChannels, offset, last, releasing ? &release : nullptr);
        if (offset == 0) firstGain = measured[0];
      }
      ReportGainSignals(this, monitorPointers.data(), last, processChannelCount);
    }
  }
  ApplyGainInPlace(gainOut, outputs, samples, 1.0);
  if (setOn && !wasSet) {
    WriteBackSet(true, firstGain);
    // The frozen blocks play GainOut from their first sample: this block ended near that gain.
    double start = 0.0, step = 0.0;
    gainOut.GetRamp(samples, start, step, 1.0);
  }
  if (sideChainListen.Get()) ListenToSideChain(outputs, sideChain, sideChannels, samples);
}

void YAGC::WriteBackSet(bool on, float firstGain) {
  double decibels = 0.0;
  if (on) decibels = kDecibelsPerNeper * std::log(static_cast<double>(firstGain));
  if (!std::isfinite(decibels)) decibels = 0.0;
  decibels = std::clamp(decibels, gainOut.Value.Min, gainOut.Value.Max);
  gainOut.Value.Put(decibels);
  gainOut.Value.MarkChanged();
  // Applied at once and echoed to the host; the displays follow through the host row's queue,
  // so nothing here waits for the GUI's lock.
  gainOut.SetValueAndNotify(true, true, false);
}

void YAGC::ListenToSideChain(float* const* outputs, const float* const* sideChain, std::int32_t sideChannels,
                             std::int32_t n) {
  for (std::int32_t c = 0; c < processChannelCount; ++c) {
    float* out = outputs[c];
    if (out == nullptr) continue;
    const float* source = sideChannels > 0 ? sideChain[std::min(c, sideChannels - 1)] : nullptr;
    if (source == nullptr) {
      platform::VectorSet(0.0f, out, n);
    } else if (source != out) {
      platform::VectorCopy(source, out, n);
    }
  }
}

YAudioPlugin* CreateYAGC(const YPluginCreationInfo& info) {
  auto plugin = std::make_unique<YAGC>(info);
  plugin->GetFeatures().roleFlags |= YAudioPlugin::FeatureSettings::IsModule;
  return plugin.release();
}
