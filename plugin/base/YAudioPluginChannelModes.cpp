#include <algorithm>
#include <cstring>
#include <utility>

#include "dsp/kernels/SimdKernelTable.h"
#include "plugin/base/ProcessingRoad.h"
#include "plugin/base/YAudioPlugin.h"

namespace {

// Signal count, channel limit, mid/side flag, by channel mode: "Left + Right", "Left", "Right",
// "Mono", "Stereo", "Mono + Stereo", "Left + Right (neg)", "Left & zero Right", "Right & zero Left",
// "Mono & zero Stereo", "Stereo & zero Mono", "Surround", "Ambisonics".
constexpr YAudioPlugin::ChannelModeInfo kModes[YAudioPlugin::kChannelModeCount] = {
    {2, 2, false}, {1, 2, false}, {1, 2, false}, {1, 2, true},  {1, 2, true}, {2, 2, true},  {2, 2, false},
    {1, 2, false}, {1, 2, false}, {1, 2, true},  {1, 2, true},  {8, 8, false}, {64, 64, false}};

enum Mode : std::int32_t {
  LeftRight = 0,
  Left = 1,
  Right = 2,
  Mono = 3,
  Stereo = 4,
  MonoStereo = 5,
  LeftRightNegated = 6,
  LeftZeroRight = 7,
  RightZeroLeft = 8,
  MonoZeroStereo = 9,
  StereoZeroMono = 10,
};


// first and second = (a + b) / 2 and (a - b) / 2; a and b may be first and second themselves.
void Encode(float* first, float* second, const float* a, const float* b, std::int32_t n) {
  SimdKernelTable::Get<KernelSlot::HalfSumDifference>()(first, second, a, b, n);
}

void Encode(float* first, float* second, std::int32_t n) { Encode(first, second, first, second, n); }

// first and second = a + b and a - b; a and b may be first and second themselves.
void Decode(float* first, float* second, const float* a, const float* b, std::int32_t n) {
  SimdKernelTable::Get<KernelSlot::SumDifference>()(first, second, a, b, n);
}

void Decode(float* first, float* second, std::int32_t n) { Decode(first, second, first, second, n); }

// The mid/side modes: their routing encodes the pair into mid and side.
bool Encodes(std::int32_t mode) { return YAudioPlugin::GetChannelModeInfo(mode).midSide; }

bool SwapsChannels(std::int32_t mode) {
  return mode == Right || mode == Stereo || mode == RightZeroLeft || mode == StereoZeroMono;
}

}  // namespace

const YAudioPlugin::ChannelModeInfo& YAudioPlugin::GetChannelModeInfo(std::int32_t mode) {
  return kModes[mode >= 0 && mode < kChannelModeCount ? mode : 0];
}

bool YAudioPlugin::RoutesTwoChannels(std::int32_t n, std::int32_t inputBuses) const {
  const std::int32_t mode = channelMode;
  const std::int32_t stride = channelStride;
  if (mode < Left || mode > StereoZeroMono || processedChannelCount != 2 || stride < 2 || n <= 0) return false;
  const std::int32_t slots = std::max({inputBuses, outputBusCount, 0}) * stride;
  // A block beyond the prepared length cannot be routed without allocating; the set-up prevents it.
  return slots <= buffers.routedOutputs.GetCount() && 2 * n <= buffers.routedCopy.GetLength();
}

bool YAudioPlugin::RoutesIntoCopy(std::int32_t n, std::int32_t inputBuses) const {
  return channelMode >= Mono && inputBuses > 0 && RoutesTwoChannels(n, inputBuses);
}

void YAudioPlugin::RouteChannelModes(float**& inputs, float**& outputs, std::int32_t n) {
  buffers.routedMode = 0;
  const std::int32_t mode = channelMode;
  const std::int32_t stride = channelStride;
  const bool surround = mode == kSurroundChannelMode || mode == kAmbisonicsChannelMode;
  const std::int32_t inputBuses = inputs == nullptr ? 0 : inputBusCount;
  const bool twoChannel = RoutesTwoChannels(n, inputBuses);
  if ((!twoChannel && !surround) || n <= 0 || outputs == nullptr) return;
  const std::int32_t slots = std::max({inputBuses, outputBusCount, 0}) * stride;
  // A block beyond the prepared length cannot be routed without allocating; the set-up prevents it.
  if (surround && (slots > buffers.routedOutputs.GetCount() || enabledSurroundChannels >= stride)) return;
  float** routedInputs = buffers.routedInputs.GetItems();
  float** routedOutputs = buffers.routedOutputs.GetItems();
  std::copy_n(outputs, outputBusCount * stride, routedOutputs);
  if (inputBuses > 0) std::copy_n(inputs, inputBuses * stride, routedInputs);
  buffers.routedMode = mode;
  if (twoChannel) {
    bool encodedIntoCopy = false;
    if (RoutesIntoCopy(n, inputBuses)) {
      // The first bus is read from a copy, so the caller's buffers keep the dry signal; a mode that
      // encodes writes the copy encoded in the one pass, which the loop below then leaves alone.
      float* copy = buffers.routedCopy.GetData();
      encodedIntoCopy = Encodes(mode) && routedInputs[0] != nullptr && routedInputs[1] != nullptr;
      if (encodedIntoCopy) {
        Encode(copy, copy + n, routedInputs[0], routedInputs[1], n);
      } else {
        CopySamples(routedInputs[0], copy, n);
        CopySamples(routedInputs[1], copy + n, n);
      }
      routedInputs[0] = copy;
      routedInputs[1] = copy + n;
    }
    for (std::int32_t bus = 0; bus < inputBuses; ++bus) {
      float** c = routedInputs + bus * stride;
      if (c[0] == nullptr || c[1] == nullptr) continue;
      const bool encoded = bus == 0 && encodedIntoCopy;
      if (Encodes(mode) && !encoded) Encode(c[0], c[1], n);
      // The swapping modes process the second channel: the side for the stereo ones, after the encode.
      if (SwapsChannels(mode)) std::swap(c[0], c[1]);
      if (mode == LeftRightNegated) SimdKernelTable::Get<KernelSlot::NegateFloat>()(c[1], n);
      // After the swap: RightZeroLeft silences the left.
      if (mode == LeftZeroRight || mode == RightZeroLeft) ZeroSamples(c[1], n);
    }
    if (SwapsChannels(mode)) {
      for (std::int32_t bus = 0; bus < outputBusCount; ++bus) std::swap(routedOutputs[bus * stride], routedOutputs[bus * stride + 1]);
    }
  } else {
    const std::int32_t channels = std::min(processedChannelCount, stride);
    const auto& enabled = surroundSettings.workingCopy;
    auto isEnabled = [&](std::int32_t c) { return c < enabled.GetCount() && enabled[c] != 0; };
    auto pack = [&](float** bus, float* const* source) {
      std::int32_t next = 0;
      for (std::int32_t c = 0; c < channels; ++c)
        if (isEnabled(c)) bus[next++] = source[c];
      for (std::int32_t c = 0; c < channels; ++c)
        if (!isEnabled(c)) bus[next++] = source[c];
    };
    const std::int32_t both = std::min(inputBuses, outputBusCount);
    for (std::int32_t bus = 0; bus < both; ++bus) {
      for (std::int32_t c = 0; c < channels; ++c) {
        if (isEnabled(c)) continue;
        const std::int32_t slot = bus * stride + c;
        const std::int32_t line = bus * channels + c;
        if (!channelModeDelayLines.IsEmpty() && line < channelModeDelayLines.GetCount() && inputs[slot] != nullptr &&
            outputs[slot] != nullptr) {
          channelModeDelayLines[line]->Process(inputs[slot], outputs[slot], n);
        } else {
          CopySamples(inputs[slot], outputs[slot], n);
        }
      }
    }
    for (std::int32_t bus = 0; bus < inputBuses; ++bus) pack(routedInputs + bus * stride, inputs + bus * stride);
    for (std::int32_t bus = 0; bus < outputBusCount; ++bus) pack(routedOutputs + bus * stride, outputs + bus * stride);
  }
  inputs = inputBuses > 0 ? routedInputs : inputs;
  outputs = routedOutputs;
}

void YAudioPlugin::CompleteChannelModes(float** unroutedInputs, float** unroutedOutputs, std::int32_t n) {
  const std::int32_t mode = buffers.routedMode;
  buffers.routedMode = 0;
  if (n <= 0 || unroutedOutputs == nullptr) return;
  const std::int32_t stride = channelStride;
  const std::int32_t inputBuses = unroutedInputs == nullptr ? 0 : inputBusCount;
  if (mode >= Left && mode <= StereoZeroMono) {
    float** routedInputs = buffers.routedInputs.GetItems();
    float** routedOutputs = buffers.routedOutputs.GetItems();
    for (std::int32_t bus = 0; bus < outputBusCount; ++bus) {
      float** o = routedOutputs + bus * stride;
      const bool hasInput = bus < inputBuses;
      auto passThrough = [&] {
        const float* i1 = hasInput ? routedInputs[bus * stride + 1] : nullptr;
        if (i1 == nullptr) {
          ZeroSamples(o[1], n);
        } else if (bus < channelModeDelayLines.GetCount() && o[1] != nullptr) {
          // One line per bus: a shared ring would be written twice per block.
          channelModeDelayLines[bus]->Process(i1, o[1], n);
        } else {
          CopySamples(i1, o[1], n);
        }
      };
      auto swapBack = [&] {
        if (hasInput) std::swap(routedInputs[bus * stride], routedInputs[bus * stride + 1]);
        std::swap(o[0], o[1]);
      };
      // The unprocessed channel as the decode may read it in place of its copy in the output: a
      // channel of the routed copy, which no output overlaps, with no line to delay it.
      const auto undelayedCopy = [&]() -> const float* {
        const float* i1 = hasInput ? routedInputs[bus * stride + 1] : nullptr;
        const float* copy = buffers.routedCopy.GetData();
        if (i1 == nullptr || (i1 != copy && i1 != copy + n) || bus < channelModeDelayLines.GetCount()) return nullptr;
        return i1;
      };
      if (o[0] == nullptr || o[1] == nullptr) continue;
      switch (mode) {
        case Left:
        case LeftZeroRight:
          passThrough();
          break;
        case Right:
        case RightZeroLeft:
          passThrough();
          swapBack();
          break;
        case Mono:
          if (const float* i1 = undelayedCopy()) {
            Decode(o[0], o[1], o[0], i1, n);
          } else {
            passThrough();
            Decode(o[0], o[1], n);
          }
          break;
        case Stereo:
          if (const float* i1 = undelayedCopy()) {
            swapBack();
            Decode(o[0], o[1], i1, o[1], n);
          } else {
            passThrough();
            swapBack();
            Decode(o[0], o[1], n);
          }
          break;
        case MonoStereo:
          Decode(o[0], o[1], n);
          break;
        case MonoZeroStereo:
          ZeroSamples(o[1], n);
          Decode(o[0], o[1], n);
          break;
        case StereoZeroMono:
          ZeroSamples(o[1], n);
          swapBack();
          Decode(o[0], o[1], n);
          break;
        default:
          break;
      }
    }
  }
  if (channelMode == kSurroundChannelMode || channelMode == kAmbisonicsChannelMode) {
    const std::int32_t channels = std::min({processedChannelCount, stride, surroundSettings.values.GetCount()});
    for (std::int32_t bus = 0; bus < outputBusCount; ++bus) {
      for (std::int32_t c = 0; c < channels; ++c) {
        const double volume = surroundSettings.values[c];
        float* samples = unroutedOutputs[bus * stride + c];
        if (samples == nullptr || volume == 1.0) continue;
        const float gain = static_cast<float>(volume);
        for (std::int32_t i = 0; i < n; ++i) samples[i] *= gain;
      }
    }
  }
  if (auditionDifference != 0 && unroutedInputs != nullptr) {
    const std::int32_t buses = std::min(inputBusCount, outputBusCount);
    const std::int32_t channels = std::min(processedChannelCount, stride);
    float* scratch = buffers.delayed.GetData();
    const std::int32_t chunk = buffers.delayed.GetLength();
    for (std::int32_t bus = 0; bus < buses; ++bus) {
      for (std::int32_t c = 0; c < channels; ++c) {
        const float* in = unroutedInputs[bus * stride + c];
        float* out = unroutedOutputs[bus * stride + c];
        if (in == nullptr || out == nullptr) continue;
        const std::int32_t line = bus * channels + c;
        if (line < differenceDelayLines.GetCount() && scratch != nullptr && chunk > 0) {
          for (std::int32_t done = 0; done < n; done += chunk) {
            const std::int32_t count = std::min(chunk, n - done);
            differenceDelayLines[line]->Process(in + done, scratch, count);
            for (std::int32_t i = 0; i < count; ++i) out[done + i] -= scratch[i];
          }
        } else {
          for (std::int32_t i = 0; i < n; ++i) out[i] -= in[i];
        }
      }
    }
  }
}
