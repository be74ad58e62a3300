/*
 * Replaces or blends a block's processed output with the dry input while bypass is on or changing,
 * and carries the channels beyond the processed ones past the processing. During a crossfade
 * ApplyBypass reads the outputs as the processed signal, so it has to run after they are written.
 * PassUnprocessedChannels starts at the channel where ApplyBypass stops, so the two write separate
 * channels and use separate sets of delay lines. The crossfade position lives in bypassCrossfade
 * and carries over from block to block.
 */
#include <algorithm>
#include <cstring>

#include "plugin/base/ProcessingRoad.h"
#include "plugin/base/YAudioPlugin.h"

namespace {

// out = (out - dry) × w + dry, w moving by step and kept within 0 to 1; returns the w after the
// last sample.
float Crossfade(float* out, const float* dry, std::int32_t n, float w, float step) {
  for (std::int32_t i = 0; i < n; ++i) {
    // A weight of 1 keeps the processed sample and 0 gives the dry one: out 1.0, dry 0.2 and w
    // 0.25 make 0.4.
    out[i] = (out[i] - dry[i]) * w + dry[i];
    w = std::clamp(w + step, 0.0f, 1.0f);
  }
  return w;
}

}  // namespace

void YAudioPlugin::ApplyBypass(float** inputs, float** outputs, std::int32_t n, bool useDelayLines) {
  if (n <= 0 || outputs == nullptr) return;
  const std::int32_t buses = inputs == nullptr ? 0 : std::min(inputBusCount, outputBusCount);
  const std::int32_t channels = std::min(processedChannelCount, channelStride);
  const bool delayed = useDelayLines && !dryDelayLines.IsEmpty();
  // Without a rate there is no crossfade to run.
  const bool finished = static_cast<double>(bypassCrossfade) >= kBypassCrossfadeDone || hostSampleRate < 1.0;
  auto lineFor = [&](std::int32_t bus, std::int32_t c) -> YDelayLine* {
    const std::int32_t index = bus * channels + c;
    return delayed && index < dryDelayLines.GetCount() ? dryDelayLines[index] : nullptr;
  };
  // This branch writes the dry signal without looking at bypassState.
  if (finished) {
    for (std::int32_t bus = 0; bus < buses; ++bus) {
      for (std::int32_t c = 0; c < channels; ++c) {
        const std::int32_t slot = bus * channelStride + c;
        if (inputs[slot] == nullptr || outputs[slot] == nullptr) continue;
        if (YDelayLine* line = lineFor(bus, c)) {
          line->Process(inputs[slot], outputs[slot], n);
        } else {
          CopySamples(inputs[slot], outputs[slot], n);
        }
      }
    }
  } else {
    const bool on = bypassState != 0;
    const float p = std::clamp(bypassCrossfade, 0.0f, 1.0f);
    const float step = static_cast<float>((on ? -kBypassFadePerSecond : kBypassFadePerSecond) / hostSampleRate);
    // bypassCrossfade counts up to 1 in both directions, while the weight falls when bypass goes
    // on and rises when it goes off.
    const float start = on ? 1.0f - p : p;
    float end = start;
    bool mixed = false;
    float* scratch = buffers.delayed.GetData();
    // At least 1, so that the chunk loop advances.
    const std::int32_t chunk = std::max(buffers.delayed.GetLength(), 1);
    for (std::int32_t bus = 0; bus < buses; ++bus) {
      for (std::int32_t c = 0; c < channels; ++c) {
        const std::int32_t slot = bus * channelStride + c;
        const float* in = inputs[slot];
        float* out = outputs[slot];
        if (in == nullptr || out == nullptr) continue;
        YDelayLine* line = lineFor(bus, c);
        // Every channel starts from the same weight, so all of them fade alike and any one's last
        // weight can serve as end.
        float w = start;
        if (line != nullptr && scratch != nullptr) {
          for (std::int32_t done = 0; done < n; done += chunk) {
            const std::int32_t count = std::min(chunk, n - done);
            line->Process(in + done, scratch, count);
            w = Crossfade(out + done, scratch, count, w, step);
          }
        } else {
          w = Crossfade(out, in, n, w, step);
        }
        end = w;
        mixed = true;
      }
    }
    if (!mixed) {
      // Nothing to mix: the crossfade still takes its time, in the same direction.
      for (std::int32_t i = 0; i < n; ++i) end = std::clamp(end + step, 0.0f, 1.0f);
    }
    // Back from weight to progress: with bypass on, progress 0.25 starts at weight 0.75, and a
    // fall to 0.7 stores 0.3.
    bypassCrossfade = on ? 1.0f - end : end;
  }
  if (outputBusCount > inputBusCount) {
    for (std::int32_t bus = std::max(inputBusCount, 0); bus < outputBusCount; ++bus) {
      for (std::int32_t c = 0; c < channels; ++c) ZeroSamples(outputs[bus * channelStride + c], n);
    }
  }
  if ((features.roleFlags & FeatureSettings::PassesGainWhileBypassed) != 0) {
    ReportGainSignals(this, nullptr, n, std::min(features.MaxGainBufferChannels(), processChannelCount));
  }
}

void YAudioPlugin::PassUnprocessedChannels(float** inputs, float** outputs, std::int32_t n, bool useDelayLines) {
  if (n <= 0 || outputs == nullptr) return;
  const std::int32_t first = std::max(std::min(processedChannelCount, channelStride), 0);
  const std::int32_t last = std::min(GetBusChannelCount(), channelStride);
  if (first >= last) return;
  const std::int32_t buses = inputs == nullptr ? 0 : std::min(inputBusCount, outputBusCount);
  const bool delayed = useDelayLines && !extraChannelDelayLines.IsEmpty();
  std::int32_t line = 0;
  for (std::int32_t bus = 0; bus < buses; ++bus) {
    for (std::int32_t c = first; c < last; ++c, ++line) {
      const std::int32_t slot = bus * channelStride + c;
      if (inputs[slot] == nullptr || outputs[slot] == nullptr) continue;
      if (delayed && line < extraChannelDelayLines.GetCount()) {
        extraChannelDelayLines[line]->Process(inputs[slot], outputs[slot], n);
      } else {
        CopySamples(inputs[slot], outputs[slot], n);
      }
    }
  }
  // Null inputs leave buses at 0, so the extra channels of every output bus are silenced.
  for (std::int32_t bus = std::max(buses, 0); bus < outputBusCount; ++bus) {
    if (bus < inputBusCount && inputs != nullptr) continue;
    for (std::int32_t c = first; c < last; ++c) ZeroSamples(outputs[bus * channelStride + c], n);
  }
}
