/*
 * Runs a plug-in with simple, predictable processing through the host adapter, so that tests can
 * check samples and counts against worked-out values. ProcessingFixture makes the plug-in, hands
 * it to the adapter and configures it; HostBuffers supplies channel pointers in the layout
 * ProcessSignal reads. Each processing call leaves its counts and inputs in public fields. The
 * transform can change between calls, but the delay lines take their length from latency in
 * OnSetup.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "plugin/base/YAudioPlugin.h"
#include "support/PluginFixtures.h"

// A plug-in whose processing applies a chosen transform to every processed channel and counts
// what it ran; bound to a MockInterface and set up by Bind.
class ProcessingPlugin : public YAudioPlugin {
 public:
  enum class Transform { Identity, Silence, Double, Constant, Delay };

  explicit ProcessingPlugin(const YPluginCreationInfo& info) : YAudioPlugin(info) {
    firstInputs.reserve(64);
  }

  void ProcessSignal(float** inputs, float** outputs, std::int32_t n) override {
    ++calls;
    processedSamples += n;
    lastLength = n;
    lastInputs = inputs;
    const std::int32_t stride = channelStride;
    for (std::int32_t bus = 0; bus < outputBusCount; ++bus) {
      for (std::int32_t c = 0; c < processChannelCount; ++c) {
        float* out = outputs[bus * stride + c];
        // Channels sit at bus * stride + c: with a stride of 2, the first channel of bus 1 is slot
        // 2. A null input array or a bus beyond the inputs counts as silence.
        const float* in = inputs != nullptr && bus < inputBusCount ? inputs[bus * stride + c] : nullptr;
        // Stops at the reserved capacity, so recording never reallocates during processing.
        // Entries go channel by channel within each call, first bus only.
        if (bus == 0 && firstInputs.size() < firstInputs.capacity()) firstInputs.push_back(in != nullptr ? in[0] : 0.0f);
        // A slot without a delay line falls through to the loop below, where Delay copies its
        // input.
        if (transform == Transform::Delay && bus * stride + c < static_cast<std::int32_t>(delays.size())) {
          delays[bus * stride + c].Process(in != nullptr ? in : silence.data(), out, n);
          continue;
        }
        for (std::int32_t i = 0; i < n; ++i) {
          const float x = in != nullptr ? in[i] : 0.0f;
          switch (transform) {
            case Transform::Identity: out[i] = x; break;
            case Transform::Silence: out[i] = 0.0f; break;
            case Transform::Double: out[i] = 2.0f * x; break;
            case Transform::Constant: out[i] = constant; break;
            case Transform::Delay: out[i] = x; break;
          }
        }
      }
    }
  }
  // The delay transform: one line of the latency per channel slot, at the processing rate.
  void OnSetup() override {
    YAudioPlugin::OnSetup();
    delays = std::vector<YDelayLine>(static_cast<std::size_t>(std::max(outputBusCount, 1) * channelStride));
    for (YDelayLine& line : delays) line.SetLength(latency);
    // Stands in for a missing input of a delay line, so it must cover the longest oversampled
    // block: 512 prepared samples at factor 4 need 2048 zeros.
    silence.assign(static_cast<std::size_t>(GetPreparedLength() * std::max(features.oversamplingFactor, 1)), 0.0f);
  }
  std::int32_t GetLatency() override { return latency; }
  std::int32_t GetTailLength() override { return tail; }
  std::int32_t GetSleepTail() const override { return sleepTail; }
  bool RefreshLatency() override {
    ++refreshes;
    return allowRefresh;
  }

  const YProcessingBuffers& GetProcessingBuffers() const { return buffers; }

  Transform transform = Transform::Identity;
  float constant = 0.0f;
  std::int32_t latency = 0;
  std::int32_t tail = -1;
  std::int32_t sleepTail = 0;
  bool allowRefresh = true;
  int refreshes = 0;
  int calls = 0;
  std::int64_t processedSamples = 0;
  std::int32_t lastLength = 0;
  float** lastInputs = nullptr;
  std::vector<float> firstInputs;
  std::vector<YDelayLine> delays;
  std::vector<float> silence;
};

// Host buffers of buses × channels channels at a stride, with the pointer arrays a host passes.
struct HostBuffers {
  HostBuffers(std::int32_t buses, std::int32_t channels, std::int32_t stride, std::int32_t samples)
      : stride(stride), samples(samples), data(static_cast<std::size_t>(buses * stride), std::vector<float>(samples)),
        pointers(static_cast<std::size_t>(buses * stride), nullptr) {
    // Slots past channels stay null: 2 buses of 1 channel at a stride of 2 fill slots 0 and 2. The
    // pointers lead into data, so a channel must not be resized afterwards.
    for (std::int32_t b = 0; b < buses; ++b)
      for (std::int32_t c = 0; c < channels; ++c) pointers[b * stride + c] = data[b * stride + c].data();
  }
  std::vector<float>& Channel(std::int32_t c, std::int32_t bus = 0) { return data[bus * stride + c]; }
  void Fill(std::int32_t c, float value, std::int32_t bus = 0) {
    std::fill(Channel(c, bus).begin(), Channel(c, bus).end(), value);
  }
  float** Get() { return pointers.data(); }

  std::int32_t stride;
  std::int32_t samples;
  std::vector<std::vector<float>> data;
  std::vector<float*> pointers;
};

// The fixture of the processing road: a bound ProcessingPlugin at a rate and channel counts.
class ProcessingFixture {
 public:
  ProcessingPlugin& Bind(double rate = 48000.0, std::int32_t channels = 2, std::int32_t maximumChannels = 2) {
    plugin = new ProcessingPlugin(CreationInfoFor(module));
    // Set before the adapter gets the plug-in; the configuration update comes last, when rate and
    // channel counts are in place.
    plugin->GetFeatures().maximumChannelCount = maximumChannels;
    adapter.SetPlugin(plugin, YString("VST3"));
    adapter.SetSampleRate(rate);
    adapter.SetChannelCounts(channels, channels);
    adapter.UpdateChannelConfiguration(false);
    return *plugin;
  }
  void Reconfigure(std::int32_t channels = -1) {
    // The default of -1 keeps the channel counts and just runs the update again.
    if (channels > 0) adapter.SetChannelCounts(channels, channels);
    adapter.UpdateChannelConfiguration(false);
  }

  // Declared before adapter, whose constructor starts its timer: the manual service is then
  // already in place, and it outlives the adapter on the way down.
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  MockInterface adapter;
  ProcessingPlugin* plugin = nullptr;
};
