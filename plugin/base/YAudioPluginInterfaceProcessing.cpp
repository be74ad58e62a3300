/*
 * Plays one host block through the plug-in, or answers for it when the plug-in cannot run.
 * ProcessOwnBlock tries the settings lock first: if that fails it passes the bounded input
 * through, and before a set-up it writes silence. Otherwise it moves the transport back once, then
 * cuts the block into slices of at most reservedSamples. Each slice gets shifted host pointers,
 * checked inputs and its own transport position before ProcessBlock runs. The pointer tables and
 * copy buffers belong to the interface and are rewritten for each slice, so only one block may use
 * them at a time.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/threads/YLocker.h"
#include "platform/PlatformDenormals.h"
#include "plugin/base/HostSampleGuards.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "plugin/base/YAudioThreadScope.h"

namespace {

// Moves the musical position earlier by the latency; the bar start follows, with the numerator
// as the bar's length in quarter notes.
void CorrectForLatency(YTransportRecord& transport, std::int32_t latency, double hostRate) {
  // The negated comparisons also turn away a NaN tempo or rate, which a plain "<= 0.0" would let
  // through to the division.
  if (latency <= 0 || transport.position < 0.0 || !(transport.tempo > 0.0) || !(hostRate >= 1.0)) return;
  // Samples to quarter notes: 4800 samples at 48000 Hz and tempo 120 give 4800 * 120 / (60 *
  // 48000) = 0.2.
  transport.position -= latency * transport.tempo / (60.0 * hostRate);
  if (transport.numerator <= 0) transport.numerator = 4;
  const double whole = std::trunc(transport.position);
  // Position 9.8 with numerator 4: whole is 9, the remainder 1, so the bar starts at 8.
  transport.barStart = whole - std::fmod(whole, static_cast<double>(transport.numerator));
}

}  // namespace

// At offset 0 the host's own table is returned; otherwise the shifted pointers are written to
// slice, which the next call with the same array overwrites.
float* const* YAudioPluginInterface::SliceHostPointers(float* const* pointers, YArray<float*, 0>& slice,
                                                       std::int32_t hostChannels, std::int32_t busCount,
                                                       std::int32_t offset) {
  if (offset == 0 || pointers == nullptr) return pointers;
  const std::int32_t stride = std::max(plugin->GetChannelStride(), 1);
  const std::int32_t h = std::min(hostChannels, stride);
  for (std::int32_t bus = 0; bus < busCount; ++bus) {
    for (std::int32_t c = 0; c < stride; ++c) {
      const std::int32_t slot = bus * stride + c;
      if (slot >= slice.GetCount()) return slice.GetItems();
      // Slots from h up to the stride are never read from the host's table. With 2 host channels
      // and a stride of 8, slots 2 to 7 become null and bus 1 starts at slot 8.
      float* host = c < h ? pointers[slot] : nullptr;
      slice[slot] = host != nullptr ? host + offset : nullptr;
    }
  }
  return slice.GetItems();
}

// Swaps pointers in the table instead of repairing samples in place, so the host's input buffers
// keep their content.
void YAudioPluginInterface::GuardInputs(float** channels, std::int32_t n) {
  const std::int32_t stride = std::max(plugin->GetChannelStride(), 1);
  const std::int32_t perBus = std::min(plugin->GetBusChannelCount(), stride);
  float* silence = inputs.fill.GetItems();
  for (std::int32_t bus = 0; bus < plugin->GetInputBusCount(); ++bus) {
    for (std::int32_t c = 0; c < perBus; ++c) {
      const std::int32_t slot = bus * stride + c;
      float* samples = channels[slot];
      if (samples == nullptr || samples == silence) continue;
      // Only the first sample is held against the limit, and it silences the channel for the whole
      // slice. A NaN there compares false and falls through to the scan below.
      if (std::fabs(samples[0]) > kHostSampleLimit) {
        channels[slot] = silence;
      } else if (HasNonFiniteSample(samples, n)) {
        // Each slot owns reservedSamples floats of inputCopies, so n must not exceed that; the
        // slicing in ProcessOwnBlock ensures it.
        float* copy = inputCopies.GetItems() + static_cast<std::ptrdiff_t>(slot) * reservedSamples;
        CopyFiniteSamples(samples, copy, n);
        channels[slot] = copy;
      }
    }
  }
}

std::int32_t YAudioPluginInterface::ProcessOwnBlock(float* const* hostInputs, float* const* hostOutputs, std::int32_t n) {
  platform::DenormalGuard denormals;
  // Changes made during the block (MIDI-learned ones) go to the timer's queues, not to the host.
  YAudioThreadScope audioThread;
  if (hostOutputs == nullptr || hostOutputs[0] == nullptr || plugin == nullptr || n <= 0) return 0;
  YLockable* settingsLock = plugin->GetSettingsLock();
  const std::int32_t outputChannels = hostOutputChannels.load(std::memory_order_acquire);
  const std::int32_t inputChannels = hostInputChannels.load(std::memory_order_acquire);
  if (outputChannels <= 0) return 0;
  // Only tried, never waited for: a block must not stall behind a load.
  const YTryLocker settings = YTryLocker::Shared(settingsLock);
  if (!settings.IsHeld()) {
    // A settings load or set-up runs and may be resizing the arrays: answer with the host's own
    // buffers, the input as it is (silence without inputs), bounded.
    const std::int32_t stride = reservedStride.load(std::memory_order_acquire);
    const std::int32_t h = std::min(outputChannels, stride);
    const std::int32_t hIn = std::min(inputChannels, stride);
    for (std::int32_t bus = 0; bus < plugin->GetOutputBusCount(); ++bus) {
      for (std::int32_t c = 0; c < h; ++c) {
        float* out = hostOutputs[bus * stride + c];
        if (out == nullptr) continue;
        // A missing input channel repeats the last one present: mono into stereo reads index
        // min(1, 0) = 0 for the right side. Buses without an input get null, hence silence.
        const float* in = hostInputs != nullptr && bus < plugin->GetInputBusCount() && hIn > 0
                              ? hostInputs[bus * stride + std::min(c, hIn - 1)]
                              : nullptr;
        if (in == nullptr) {
          std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(n));
        } else {
          if (in != out) std::memmove(out, in, sizeof(float) * static_cast<std::size_t>(n));
          BoundForHost(out, n);
        }
      }
    }
    plugin->MarkBlockPlayedAround();
    plugin->CountDownRecheck(n);
    return 0;
  }
  const std::int32_t stride = std::max(plugin->GetChannelStride(), 1);
  // A reservedSamples of zero would also keep the slice loop below from ever advancing.
  if (!(plugin->GetHostSampleRate() >= 1.0) || reservedSamples <= 0) {
    // Before the first set-up nothing is processed; no arithmetic on the rate.
    for (std::int32_t bus = 0; bus < plugin->GetOutputBusCount(); ++bus)
      for (std::int32_t c = 0; c < std::min(outputChannels, stride); ++c)
        if (float* out = hostOutputs[bus * stride + c]) std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(n));
    return 0;
  }
  // Changes the member transport in place, so it runs once per block and outside the loop; a
  // second call would subtract the latency again.
  CorrectForLatency(transport, reportedLatency.load(std::memory_order_acquire), plugin->GetHostSampleRate());
  std::int32_t result = 0;
  // With 1000 samples and 512 reserved, the slices are 512 at offset 0 and 488 at offset 512.
  for (std::int32_t done = 0; done < n; done += reservedSamples) {
    const std::int32_t count = std::min(reservedSamples, n - done);
    float** in = nullptr;
    if (plugin->GetInputBusCount() >= 1) {
      if (inputChannels <= 0 || hostInputs == nullptr) {
        // No host inputs: every channel reads silence.
        std::fill_n(inputs.pointers.GetItems(), inputs.pointers.GetCount(), inputs.fill.GetItems());
        in = inputs.pointers.GetItems();
      } else {
        in = PrepareChannelArrays(SliceHostPointers(hostInputs, sliceInputs, inputChannels, plugin->GetInputBusCount(), done),
                                  inputChannels, plugin->GetInputBusCount(), true, count);
        GuardInputs(in, count);
      }
    }
    float** out = PrepareChannelArrays(SliceHostPointers(hostOutputs, sliceOutputs, outputChannels, plugin->GetOutputBusCount(), done),
                                       outputChannels, plugin->GetOutputBusCount(), false, count);
    // The block's result is that of its last slice.
    result = plugin->ProcessBlock(in, out, count, transport.Advanced(done, plugin->GetHostSampleRate()));
  }
  return result;
}
