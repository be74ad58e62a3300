#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "plugin/modular/YModularProcessor.h"
#include "support/PluginFixtures.h"

// A module plug-in with one simple, exactly known job on every processed channel: add a constant,
// delay by d samples (and report d as its latency), write a constant, or write a constant into
// the first half of channel 0 and then throw.
class ChainModule : public YAudioPlugin {
 public:
  enum class Job { Add, Delay, Constant, Throw };

  ChainModule(const YPluginCreationInfo& info, Job job, float value, std::int32_t delay)
      : YAudioPlugin(info), job(job), value(value), delay(delay) {}

  std::int32_t GetLatency() override { return job == Job::Delay ? delay : 0; }

  void ProcessSignal(float** inputs, float** outputs, std::int32_t n) override {
    ++blocks;
    const std::int32_t channels = std::min(processChannelCount, channelStride);
    lastOutputs.assign(outputs, outputs + channels);
    if (rings.size() < static_cast<std::size_t>(channels)) rings.resize(channels, std::vector<float>(std::max(delay, 1)));
    for (std::int32_t c = 0; c < channels; ++c) {
      const float* in = inputs != nullptr ? inputs[c] : nullptr;
      float* out = outputs[c];
      for (std::int32_t i = 0; i < n; ++i) {
        const float x = in != nullptr ? in[i] : 0.0f;
        switch (job) {
          case Job::Add: out[i] = x + value; break;
          case Job::Delay: {
            float& slot = rings[c][(position + i) % delay];
            out[i] = slot;
            slot = x;
            break;
          }
          case Job::Constant: out[i] = value; break;
          case Job::Throw:
            if (c == 0 && i == n / 2) throw std::runtime_error("the module failed mid-block");
            out[i] = value;
            break;
        }
      }
    }
    if (job == Job::Delay) position = (position + n) % delay;
  }

  Job job;
  float value;
  std::int32_t delay;
  std::int32_t blocks = 0;
  std::vector<float*> lastOutputs;

 private:
  std::vector<std::vector<float>> rings;
  std::int32_t position = 0;
};

// A module kind of one job: module count, inputs, outputs and the channels its module needs.
struct ChainModuleKind {
  ChainModuleKind(const char* name, ChainModule::Job job, float value, std::int32_t delay, std::int32_t inputs = 1,
                  std::int32_t minimumChannels = 1) {
    descriptor = std::make_unique<YModuleDescriptor>(
        YString::FromLatin1(name), YString::FromLatin1(name), YString::FromLatin1(name), YString("Utility"),
        [this, job, value, delay, minimumChannels](const YPluginCreationInfo& info) -> YAudioPlugin* {
          auto* module = new ChainModule(info, job, value, delay);
          module->features.minimumChannelCount = minimumChannels;
          made.push_back(module);
          return module;
        },
        YString(), inputs, 1, 0);
  }
  std::unique_ptr<YModuleDescriptor> descriptor;
  std::vector<ChainModule*> made;
};
