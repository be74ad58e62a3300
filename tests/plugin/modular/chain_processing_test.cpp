#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ChainModules.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/base/YBlockInbox.h"
#include "plugin/modular/YModularProcessor.h"
#include "plugin/parameters/YParameter.h"
#include "support/PluginFixtures.h"

namespace chain_processing_test {

namespace {

using Processor = YAudioPluginModular::Processor;
using Job = ChainModule::Job;

constexpr std::int32_t kBlock = 48;
constexpr std::int32_t kBlocks = 4;
constexpr std::int32_t kLength = kBlock * kBlocks;

// The chain's input: an impulse of 1 on channel 0 and of 0.5 on channel 1 at sample 0.
float Impulse(std::int32_t c, std::int32_t t) { return t == 0 ? (c == 0 ? 1.0f : 0.5f) : 0.0f; }

class ChainProcessing : public ChainFixture {
 public:
  // The impulse through ProcessChain in blocks of kBlock; the outputs, channel by channel.
  std::vector<std::vector<float>> Run(std::int32_t channels) {
    std::vector<std::vector<float>> input(2, std::vector<float>(kLength, 0.0f));
    std::vector<std::vector<float>> output(2, std::vector<float>(kLength, -7.0f));
    for (std::int32_t c = 0; c < 2; ++c) {
      for (std::int32_t t = 0; t < kLength; ++t) input[c][t] = Impulse(c, t);
    }
    for (std::int32_t block = 0; block < kBlocks; ++block) {
      const std::int32_t offset = block * kBlock;
      float* in[2] = {input[0].data() + offset, input[1].data() + offset};
      float* out[2] = {output[0].data() + offset, output[1].data() + offset};
      plugin.ProcessSignal(in, out, kBlock);
    }
    output.resize(channels);
    return output;
  }
};

// The chain follows the musical time while one of its modules does, as the routing last built
// found them; the open editor reads it too.
TEST_F(ChainProcessing, TheChainReadsTheMusicalTimeWhileAModuleFollowsIt) {
  SetUp(2);
  Processor& first = Add(addHalf, 0, 0);
  Add(addQuarter, 0, 1);
  plugin.RefreshRouting();
  EXPECT_FALSE(plugin.ReadsMusicalTime());
  ModuleOf(first).followsMusicalTime = true;
  plugin.RefreshRouting();
  EXPECT_TRUE(plugin.ReadsMusicalTime());
  plugin.ClearChain();
  EXPECT_FALSE(plugin.ReadsMusicalTime());
  plugin.MarkEditorOpen(true);
  EXPECT_TRUE(plugin.ReadsMusicalTime());
}

TEST_F(ChainProcessing, AnImpulseThroughEachChainGivesItsExactOutput) {
  struct Row {
    const char* name;
    std::int32_t channels;
    std::function<void(ChainProcessing&)> build;
    std::function<float(std::int32_t c, std::int32_t t)> expected;
  };
  const auto x = [](std::int32_t c, std::int32_t t) { return t < 0 ? 0.0f : Impulse(c, t); };
  const Row rows[] = {
      {"serial chain without latency", 2,
       [](ChainProcessing& f) {
         f.Add(f.addHalf, 0, 0);
         f.Add(f.addQuarter, 0, 1);
         f.Add(f.addEighth, 0, 3);
       },
       [&](std::int32_t c, std::int32_t t) { return x(c, t) + 0.875f; }},
      // Lane 1 is delayed with lane 0's module; the untouched lanes carry only the input and
      // stay out of the output.
      {"64 samples of latency with an aligned parallel lane", 2,
       [](ChainProcessing& f) {
         f.Add(f.addHalf, 0, 0);
         f.Add(f.delay64, 0, 1);
         f.Add(f.addQuarter, 1, 0);
       },
       [&](std::int32_t c, std::int32_t t) { return t < 64 ? 0.0f : 2.0f * x(c, t - 64) + 0.75f; }},
      // Lane 1 still carries the input when a later module reads it: it is delayed with lane 0.
      {"64 samples of latency, then a module reading the input's lane", 2,
       [](ChainProcessing& f) {
         f.Add(f.delay64, 0, 0);
         f.Add(f.addQuarter, 1, 1);
       },
       [&](std::int32_t c, std::int32_t t) { return 2.0f * x(c, t - 64) + 0.25f; }},
      {"64 samples of latency, then a module reading lane 0 into lane 1", 2,
       [](ChainProcessing& f) {
         f.Add(f.delay64, 0, 0);
         f.Add(f.addQuarter, 1, 1).inputIndex[0] = 0;
       },
       [&](std::int32_t c, std::int32_t t) { return 2.0f * x(c, t - 64) + 0.25f; }},
      {"32 and 64 in parallel", 2,
       [](ChainProcessing& f) {
         f.Add(f.delay32, 0, 0);
         f.Add(f.delay64, 1, 0);
       },
       [&](std::int32_t c, std::int32_t t) { return 2.0f * x(c, t - 64); }},
      {"a muted processor", 2,
       [](ChainProcessing& f) {
         f.Add(f.addHalf, 0, 0).mute = 1;
         f.Add(f.addQuarter, 0, 1);
       },
       [](std::int32_t, std::int32_t) { return 0.25f; }},
      // The throwing module wrote the first half of channel 0 of each block; the next step runs.
      {"a throwing module", 2,
       [](ChainProcessing& f) {
         f.Add(f.failing, 0, 0);
         f.Add(f.addOne, 0, 1);
       },
       [](std::int32_t c, std::int32_t t) { return c == 0 && t % kBlock < kBlock / 2 ? 1.25f : 1.0f; }},
      {"no processors", 2, [](ChainProcessing&) {}, x},
      {"all disabled", 2,
       [](ChainProcessing& f) {
         f.Add(f.addHalf, 0, 0).enabledValue = false;
         f.Add(f.addOne, 0, 2).enabledValue = false;
       },
       x},
      {"a module without inputs", 2, [](ChainProcessing& f) { f.Add(f.constant, 0, 0); },
       [](std::int32_t, std::int32_t) { return 0.75f; }},
      {"mono into a module that needs two channels", 1,
       [](ChainProcessing& f) { f.Add(f.addHalfStereoOnly, 0, 0); },
       [&](std::int32_t c, std::int32_t t) { return x(c, t) + 0.5f; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    plugin.ClearChain();
    row.build(*this);
    SetUp(row.channels);
    const std::vector<std::vector<float>> output = Run(row.channels);
    ASSERT_EQ(static_cast<std::int32_t>(output.size()), row.channels);
    for (std::int32_t c = 0; c < row.channels; ++c) {
      for (std::int32_t t = 0; t < kLength; ++t) {
        ASSERT_EQ(output[c][t], row.expected(c, t)) << "channel " << c << ", sample " << t;
      }
    }
  }
}

TEST_F(ChainProcessing, AMonoModuleThatNeedsTwoChannelsWritesItsSecondIntoTheScratch) {
  Add(addHalfStereoOnly, 0, 0);
  SetUp(1);
  Run(1);
  ChainModule& made = *addHalfStereoOnly.made.back();
  ASSERT_EQ(made.lastOutputs.size(), 2u);
  EXPECT_EQ(made.lastOutputs[1], plugin.monoScratch.GetData());
  EXPECT_NE(made.lastOutputs[0], made.lastOutputs[1]);
}

TEST_F(ChainProcessing, ABypassedModuleIsSkippedOnlyWithDWB) {
  Processor& first = Add(addHalf, 0, 0);
  Add(addQuarter, 0, 1);
  SetUp(2);
  first.GetPlugin()->SetBypassValue(true);
  first.GetPlugin()->SetSmartBypass(0);
  // Bypassed, the module passes its input on.
  EXPECT_EQ(Run(2)[0][5], 0.25f);
  const std::int32_t blocks = addHalf.made.back()->blocks;
  first.skipWhenBypassed = 1;
  Run(2);
  EXPECT_EQ(addHalf.made.back()->blocks, blocks);
}

TEST_F(ChainProcessing, TheAnalysisSendWritesThenAddsShorterBlocks) {
  Processor& first = Add(addHalf, 0, 0);
  Processor& second = Add(addQuarter, 0, 1);
  first.feedbackChannel = 3;
  first.feedbackGain = 2.0;
  second.feedbackChannel = 3;
  SetUp(2);
  std::vector<float> in(kBlock, 0.0f);
  std::vector<float> out0(kBlock), out1(kBlock);
  float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {out0.data(), out1.data()};
  plugin.ProcessSignal(inputs, outputs, kBlock);
  const YPluginContextRecord::CaptureRecord& capture = plugin.GetSharedContexts()[0]->captures[3];
  EXPECT_EQ(capture.sampleCount, kBlock);
  EXPECT_EQ(capture.channelCount, 2);
  // Equal lengths: the second step's output (0.75) replaced the first's (0.5 × 2).
  EXPECT_EQ(capture.channels[1][kBlock - 1], 0.75f);
  // A shorter block adds to what the longer one left.
  plugin.ProcessSignal(inputs, outputs, kBlock / 2);
  EXPECT_EQ(capture.sampleCount, kBlock);
  EXPECT_EQ(capture.channels[0][0], 0.75f + 1.0f + 0.75f);
  EXPECT_EQ(capture.channels[0][kBlock - 1], 0.75f);
}

// Only the analysis channels a processor's feedback writes hold buffers; a feedback moved to
// another channel moves them with the next routing, with a set-up (a switch's rebuild) or without
// (a load's, the latency check's).
TEST_F(ChainProcessing, OnlyTheAnalysisChannelsAFeedbackWritesHoldBuffers) {
  const std::function<void(YAudioPluginModular&)> rebuilds[] = {
      [](YAudioPluginModular& chain) { chain.RefreshRouting(); },
      [](YAudioPluginModular& chain) { chain.UpdateLatency(); },
  };
  Processor& first = Add(addHalf, 0, 0);
  SetUp(2);
  const auto fedChannels = [&] {
    std::vector<std::int32_t> fed;
    for (std::int32_t slot = 0; slot < 16; ++slot) {
      if (plugin.GetAnalysisBuffer(slot, 0) != nullptr && plugin.GetAnalysisBuffer(slot, 1) != nullptr) {
        fed.push_back(slot);
      }
    }
    return fed;
  };
  EXPECT_EQ(fedChannels(), std::vector<std::int32_t>{});
  std::int32_t channel = 3;
  for (const auto& rebuild : rebuilds) {
    SCOPED_TRACE(channel);
    first.feedbackChannel = channel;
    rebuild(plugin);
    EXPECT_EQ(fedChannels(), std::vector<std::int32_t>{channel});
    std::vector<float> in(kBlock, 0.0f);
    std::vector<float> out0(kBlock), out1(kBlock);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {out0.data(), out1.data()};
    plugin.ProcessSignal(inputs, outputs, kBlock);
    const YPluginContextRecord::CaptureRecord* captures = plugin.GetSharedContexts()[0]->captures.get();
    ASSERT_EQ(captures[channel].sampleCount, kBlock);
    ASSERT_EQ(captures[channel].channelCount, 2);
    EXPECT_EQ(captures[channel].channels[1][kBlock - 1], 0.5f);
    channel += 2;
  }
}

TEST_F(ChainProcessing, ABlockLongerThanTheLaneBuffersRunsInPieces) {
  Add(delay32, 0, 0);
  SetUp(2);
  const std::int32_t length = 3000;  // the lane buffers hold 1024
  std::vector<float> ramp(length);
  for (std::int32_t t = 0; t < length; ++t) ramp[t] = static_cast<float>(t);
  std::vector<float> out0(length), out1(length);
  float* inputs[2] = {ramp.data(), ramp.data()};
  float* outputs[2] = {out0.data(), out1.data()};
  plugin.ProcessSignal(inputs, outputs, length);
  for (std::int32_t t = 0; t < length; ++t) {
    ASSERT_EQ(out0[t], t < 32 ? 0.0f : static_cast<float>(t - 32)) << t;
  }
}

TEST_F(ChainProcessing, EveryBlockOfThePlugInPassesTheChain) {
  Add(addHalf, 0, 0);
  SetUp(2);
  // Not silent, so the plug-in does not sleep through it.
  std::vector<float> in0(kBlock, 0.25f), in1(kBlock, 0.125f), out0(kBlock), out1(kBlock);
  float* inputs[2] = {in0.data(), in1.data()};
  float* outputs[2] = {out0.data(), out1.data()};
  YTransportRecord transport;
  plugin.ProcessBlock(inputs, outputs, kBlock, transport);
  EXPECT_EQ(addHalf.made.back()->blocks, 1);
  EXPECT_EQ(out0[kBlock - 1], 0.75f);
  EXPECT_EQ(out1[kBlock - 1], 0.625f);
  // An empty chain passes the audio through.
  plugin.ClearChain();
  in0[3] = 0.5f;
  plugin.ProcessBlock(inputs, outputs, kBlock, transport);
  EXPECT_EQ(out0[3], 0.5f);
  EXPECT_EQ(out1[3], 0.125f);
}

// A module enters its block frame without cutting the piece again: the container's sub-blocks are
// never longer than a module is set up for, so a host's longest block is processed whole.
TEST_F(ChainProcessing, AHostsLongestBlockReachesAModuleInPiecesItIsSetUpFor) {
  Add(addHalf, 0, 0);
  SetUp(2);
  constexpr std::int32_t kLongest = 4096;
  plugin.SetMaximumBlockLength(kLongest);
  plugin.Setup();
  std::vector<float> in0(kLongest, 0.25f), in1(kLongest, 0.125f), out0(kLongest), out1(kLongest);
  float* inputs[2] = {in0.data(), in1.data()};
  float* outputs[2] = {out0.data(), out1.data()};
  plugin.ProcessBlock(inputs, outputs, kLongest, YTransportRecord());
  const ChainModule& module = *addHalf.made.back();
  const std::int32_t piece = module.GetProcessingUnit();
  ASSERT_LT(piece, kLongest);
  EXPECT_EQ(module.blocks, kLongest / piece);
  for (std::int32_t t = 0; t < kLongest; ++t) {
    ASSERT_EQ(out0[t], 0.75f) << t;
    ASSERT_EQ(out1[t], 0.625f) << t;
  }
}

TEST_F(ChainProcessing, WithoutProcessorsMatchingBusesAreCopiedAndTheRestSilenced) {
  plugin.SetInputBusCount(1);
  plugin.SetOutputBusCount(2);
  plugin.SetBusChannelCount(2);
  plugin.SetProcessChannelCount(2);
  std::vector<float> a(8, 0.5f), b(8, 0.25f), o0(8, 9.0f), o1(8, 9.0f), o2(8, 9.0f), o3(8, 9.0f);
  float* inputs[2] = {a.data(), b.data()};
  float* outputs[4] = {o0.data(), o1.data(), o2.data(), o3.data()};
  plugin.ProcessSignal(inputs, outputs, 8);
  EXPECT_EQ(o0, a);
  EXPECT_EQ(o1, b);
  EXPECT_EQ(o2, std::vector<float>(8, 0.0f));
  EXPECT_EQ(o3, std::vector<float>(8, 0.0f));
}

// A host's set posts no display event (and no editor may drain the GUI queue for hours): the
// switch reaches the routing at the next storage step, both ways.
TEST_F(ChainProcessing, AHostsEnabledSwitchReachesTheRoutingAtTheNextStorageStep) {
  Processor& processor = Add(addHalf, 0, 0);
  SetUp(2);
  const std::vector<std::vector<float>> on = Run(2);
  std::vector<std::vector<float>> impulse(2, std::vector<float>(kLength, 0.0f));
  for (std::int32_t c = 0; c < 2; ++c) impulse[c][0] = Impulse(c, 0);
  ASSERT_NE(on, impulse);
  for (const bool enabled : {false, true}) {
    {
      const YParameterBase::PostDeferral hostCall;
      processor.enabled.SetNormalized(enabled ? 1.0 : 0.0);
    }
    plugin.PrepareStorage();
    EXPECT_EQ(Run(2), enabled ? on : impulse) << "enabled " << enabled;
  }
}

// A module's lane starts with room for its rows. One that a passed-on change found full asks
// the storage step for more, which makes it for the host's largest block with a ring's drain on
// top and hands it to a block's start, the changes it holds kept in order; before blocks run, the
// ask waits for them.
TEST_F(ChainProcessing, AModulesLaneFoundFullGrowsAtABlockStartOfTheStorageStep) {
  Processor& processor = Add(addHalf, 0, 0);
  SetUp(2);
  ChainModule& added = ModuleOf(processor);
  std::int32_t row = -1;
  for (std::int32_t i = 0; i < added.GetRowCount() && row < 0; ++i) {
    if (!added.GetRow(i)->parameter->HasFlags(YParameterBase::Stepped)) row = i;
  }
  ASSERT_GE(row, 0);
  const YAudioLane& lane = added.GetAudioLane();
  const std::int32_t first = lane.GetCapacity();
  ASSERT_EQ(first, YAudioLane::RoomForRows(added.GetRowCount()));
  std::vector<float> a(kBlock, 0.0f), b(kBlock, 0.0f), o0(kBlock), o1(kBlock);
  float* inputs[2] = {a.data(), b.data()};
  float* outputs[2] = {o0.data(), o1.data()};
  std::vector<double> held;
  std::atomic<bool> full{false};
  std::atomic<bool> play{false};
  std::atomic<bool> played{false};
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    const YAudioThreadScope scope;
    for (std::int32_t i = 0; i < first; ++i) added.SetParameterFromHost(i % kBlock, row, 0.1 + i / 1000.0);
    EXPECT_EQ(lane.GetCount(), first);
    EXPECT_FALSE(added.HasRoomForPassedChange());
    full = true;
    while (!play.load()) std::this_thread::yield();
    while (!stop.load()) {
      plugin.ProcessBlock(inputs, outputs, kBlock, YTransportRecord());
      played = true;
    }
  });
  while (!full.load()) std::this_thread::yield();
  // Before blocks run, the mark waits for them.
  for (std::int32_t step = 0; step < 3; ++step) added.PrepareStorage();
  EXPECT_EQ(lane.GetCapacity(), first);
  play = true;
  while (!played.load()) std::this_thread::yield();
  for (std::int32_t step = 0; step < 1000 && lane.GetCapacity() == first; ++step) added.PrepareStorage();
  stop = true;
  audio.join();
  EXPECT_EQ(lane.GetCapacity(), 4 * 256 + YChangeRing::kCapacity);
  EXPECT_EQ(lane.GetCount(), 0);
  EXPECT_DOUBLE_EQ(added.GetRow(row)->parameter->GetNormalized(), 0.1 + (first - 1) / 1000.0);
}

TEST_F(ChainProcessing, TheUpdateStepIsThePlugInsOwn) {
  Add(addHalf, 0, 0);
  plugin.RequestGUIWork(YAudioPlugin::RefreshPending);
  plugin.ProcessUpdate();
  EXPECT_EQ(plugin.GetPendingGUIWork() & YAudioPlugin::RefreshPending, 0);
  EXPECT_EQ(addHalf.made.back()->updates, 0);
}

TEST_F(ChainProcessing, AReplacedProcessorRunsInNoBlockBeforeTheRoutingIsRebuilt) {
  Add(addHalf, 0, 0);
  SetUp(2);
  ASSERT_EQ(plugin.GetStepCount(), 1);
  Add(addQuarter, 0, 0);
  EXPECT_EQ(plugin.GetStepCount(), 0);
  for (const std::vector<float>& channel : Run(2)) {
    for (const float sample : channel) ASSERT_EQ(sample, 0.0f);
  }
  plugin.RefreshRouting();
  const std::vector<std::vector<float>> output = Run(2);
  for (std::int32_t c = 0; c < 2; ++c) {
    for (std::int32_t t = 0; t < kLength; ++t) ASSERT_EQ(output[c][t], Impulse(c, t) + 0.25f) << c << " " << t;
  }
}

}  // namespace

}  // namespace chain_processing_test
