#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "plugin/base/YPerInstanceContext.h"
#include "plugin/modular/YModularProcessor.h"
#include "support/PluginFixtures.h"

// A module plug-in with one simple, exactly known job on every processed channel: add a constant,
// delay by d samples (and report d as its latency), write a constant, or write a constant into
// the first half of channel 0 and then throw. It keeps the notes it is handed, and does the same
// job for callers' contexts, each with its own delay memory.
class ChainModule : public YAudioPlugin {
 public:
  enum class Job { Add, Delay, Constant, Throw };

  // One caller's delay memory; it counts what was forwarded to it and the contexts destroyed.
  struct Context : YPerInstanceContext {
    ~Context() override { ++destroyed; }
    void Forward(std::int32_t argument) override { forwarded += argument; }
    std::vector<std::vector<float>> rings;
    std::int32_t position = 0;
    std::int32_t forwarded = 0;
    static inline std::int32_t destroyed = 0;
  };

  ChainModule(const YPluginCreationInfo& info, Job job, float value, std::int32_t delay)
      : YAudioPlugin(info), job(job), value(value), delay(std::max(delay, 1)) {}

  std::int32_t GetLatency() override { return job == Job::Delay ? delay : 0; }

  void ProcessSignal(float** inputs, float** outputs, std::int32_t n) override {
    ++blocks;
    lastOutputs.assign(outputs, outputs + std::min(processChannelCount, channelStride));
    Run(inputs, outputs, n, own);
  }

  std::int32_t GetProcessingContextSize(void* storage, std::int32_t) override {
    if (storage != nullptr) new (storage) Context();
    return static_cast<std::int32_t>(sizeof(Context));
  }
  // In place on the outputs, with the caller's memory.
  std::int32_t ProcessWithContext(void* context, float** outputs, std::int32_t n) override {
    ++contextBlocks;
    Run(outputs, outputs, n, *static_cast<Context*>(context));
    return 0;
  }

  void ProcessNote(YMIDINoteEvent& note) override { notes.push_back(note); }
  void ForwardContextOperation(std::int32_t argument) override { forwardedOperations += argument; }
  void ProcessUpdate() override { ++updates; }
  bool FollowsMusicalTime() const override { return followsMusicalTime; }
  bool followsMusicalTime = false;

  Job job;
  float value;
  std::int32_t delay;
  std::int32_t blocks = 0;
  std::int32_t contextBlocks = 0;
  std::int32_t forwardedOperations = 0;
  std::int32_t updates = 0;
  std::vector<float*> lastOutputs;
  std::vector<YMIDINoteEvent> notes;

 private:
  void Run(float** inputs, float** outputs, std::int32_t n, Context& memory) {
    const std::int32_t channels = std::min(processChannelCount, channelStride);
    if (memory.rings.size() < static_cast<std::size_t>(channels)) {
      memory.rings.resize(channels, std::vector<float>(delay, 0.0f));
    }
    for (std::int32_t c = 0; c < channels; ++c) {
      const float* in = inputs != nullptr ? inputs[c] : nullptr;
      float* out = outputs[c];
      for (std::int32_t i = 0; i < n; ++i) {
        const float x = in != nullptr ? in[i] : 0.0f;
        switch (job) {
          case Job::Add: out[i] = x + value; break;
          case Job::Delay: {
            float& slot = memory.rings[c][(memory.position + i) % delay];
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
    memory.position = (memory.position + n) % delay;
  }

  Context own;
};

// A module kind of one job: the modules it made, its input count and the channels they need.
struct ChainModuleKind {
  ChainModuleKind(const char* name, ChainModule::Job job, float value, std::int32_t delay, std::int32_t inputs = 1,
                  std::int32_t minimumChannels = 1) {
    descriptor = std::make_unique<YModuleDescriptor>(
        YString::FromLatin1(name), YString::FromLatin1(name), YString::FromLatin1(name), YString("Utility"),
        [this, job, value, delay, minimumChannels](const YPluginCreationInfo& info) -> YAudioPlugin* {
          auto* module = new ChainModule(info, job, value, delay);
          module->GetFeatures().minimumChannelCount = minimumChannels;
          made.push_back(module);
          return module;
        },
        YString(), inputs, 1, 0);
  }
  std::unique_ptr<YModuleDescriptor> descriptor;
  std::vector<ChainModule*> made;
};

// A modular plug-in with the module kinds the chain tests place.
class ChainFixture : public ::testing::Test {
 public:
  using Processor = YAudioPluginModular::Processor;
  using Job = ChainModule::Job;

  ChainFixture() {
    for (ChainModuleKind* kind : {&addHalf, &addQuarter, &addEighth, &addOne, &delay32, &delay64, &constant, &failing,
                                  &addHalfStereoOnly}) {
      plugin.modules.Append(kind->descriptor.get());
    }
  }
  ~ChainFixture() override {
    plugin.ClearChain();
    plugin.modules.Clear(true);
  }

  Processor& Add(ChainModuleKind& kind, std::int32_t lane, std::int32_t position) {
    return *plugin.SetProcessor({lane, position}, *kind.descriptor);
  }
  ChainModule& ModuleOf(Processor& processor) { return *static_cast<ChainModule*>(processor.GetPlugin()); }
  // One main bus in and out of channels channels, set up at 48 kHz, which builds the routing.
  void SetUp(std::int32_t channels) {
    plugin.SetInputBusCount(1);
    plugin.SetOutputBusCount(1);
    plugin.SetBusChannelCount(channels);
    plugin.SetHostSampleRate(48000.0);
    plugin.SetMaximumBlockLength(256);
    plugin.Setup();
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  ChainModuleKind addHalf{"Add half", Job::Add, 0.5f, 0};
  ChainModuleKind addQuarter{"Add quarter", Job::Add, 0.25f, 0};
  ChainModuleKind addEighth{"Add eighth", Job::Add, 0.125f, 0};
  ChainModuleKind addOne{"Add one", Job::Add, 1.0f, 0};
  ChainModuleKind delay32{"Delay 32", Job::Delay, 0.0f, 32};
  ChainModuleKind delay64{"Delay 64", Job::Delay, 0.0f, 64};
  ChainModuleKind constant{"Constant", Job::Constant, 0.75f, 0, 0};
  ChainModuleKind failing{"Throw", Job::Throw, 0.25f, 0};
  ChainModuleKind addHalfStereoOnly{"Add half, two channels", Job::Add, 0.5f, 0, 1, 2};
  YAudioPluginModular plugin{CreationInfoFor(module)};
};
