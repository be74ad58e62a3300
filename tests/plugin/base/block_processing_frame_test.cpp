/*
 * Exercises what happens around the signal code of a block: the pending set-up, the cuts at event
 * times, gain buffers, counters, analysis slots, features and editor updates. Blocks go through
 * ProcessSubBlocks, which splits them at scheduled events and runs the processing once per piece.
 * The test plug-in records these pieces, and small recording classes take the place of the
 * analysis host and the features. Storage is made by ReserveProcessingStorage before processing; a
 * block itself only uses what is there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/system/AudioThreadGuard.h"
#include "foundation/threads/YCriticalSection.h"
#include "plugin/base/YAnalysisHost.h"
#include "plugin/base/YPluginFeature.h"
#include "support/PluginFixtures.h"
#include "support/SubBlockPlugin.h"

namespace {

// The bytes are a MIDI note-on for note 60 with velocity 100. The tests need only its time, which
// cuts a block in two.
void Event(YAudioPlugin& plugin, std::int32_t time) {
  const std::uint8_t message[4] = {0x90, 60, 100, 0};
  plugin.ScheduleMIDIEvent(time, message);
}

// Analyzers in some slots; records what it is fed and what it repaints.
class RecordingAnalysisHost final : public YAnalysisHost {
 public:
  YLockable& GetLock() override { return lock; }
  bool IsActive() const override { return active; }
  // One feature object serves all slots; the flags decide only whether a slot reports it or null.
  YPluginFeature* GetAnalyzer(std::int32_t slot) override { return analyzers[slot] ? &feature : nullptr; }
  YPluginFeature* GetTuner(std::int32_t slot) override { return tuners[slot] ? &feature : nullptr; }
  void FeedSlot(std::int32_t slot, const float* const* channels, std::int32_t channelCount,
                std::int32_t samples) override {
    // Reads the first sample of the first channel, so a slot may be fed only with at least one
    // channel and one sample.
    fed.push_back("slot " + std::to_string(slot) + ": " + std::to_string(channelCount) + " x " + std::to_string(samples) +
                  " from " + std::to_string(channels[0][0]));
  }
  void InvalidateSlotDisplays(std::int32_t slot) override { invalidated.push_back(slot); }

  YCriticalSection lock;
  bool active = true;
  bool analyzers[kSlotCount] = {};
  bool tuners[kSlotCount] = {};
  YPluginFeature feature;
  std::vector<std::string> fed;
  std::vector<std::int32_t> invalidated;
};

// A feature that counts its calls.
class CountingFeature final : public YPluginFeature {
 public:
  void ProcessBlock(std::int32_t samples) override { blocks.push_back(samples); }
  void ProcessUpdate() override { ++updates; }
  bool IsRunning() const override { return true; }
  std::vector<std::int32_t> blocks;
  int updates = 0;
};

class EditorCountingPlugin : public SubBlockPlugin {
 public:
  using SubBlockPlugin::SubBlockPlugin;
  void RefreshEditor() override { ++refreshes; }
  void RelayoutEditor() override { ++relayouts; }
  int refreshes = 0;
  int relayouts = 0;
};

class BlockProcessingFrame : public ::testing::Test {
 protected:
  void Process(std::int32_t samples) {
    std::vector<float> left(static_cast<std::size_t>(samples)), right(left);
    // Inputs and outputs are the same silent buffers, so the block is processed in place.
    float* outputs[2] = {left.data(), right.data()};
    float* inputs[2] = {left.data(), right.data()};
    plugin.ProcessSubBlocks(inputs, outputs, samples);
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  EditorCountingPlugin plugin{CreationInfoFor(module)};
};

TEST_F(BlockProcessingFrame, ASetUpIsAppliedOnceBeforeTheFirstSubBlock) {
  plugin.SetSetupFlag(YAudioPluginCore::SetupPending, true);
  // The events cut the first 512 samples into 100, 100 and 312; the second block has no events and
  // stays whole, which makes four pieces.
  Event(plugin, 100);
  Event(plugin, 200);
  Process(512);
  Process(512);
  EXPECT_EQ(plugin.subBlocks.size(), 4u);
  EXPECT_EQ(plugin.setupsApplied, 1);
  EXPECT_TRUE(plugin.setupAppliedBeforeFirst);
}

TEST_F(BlockProcessingFrame, GainBuffersOnlyWhenThePlugInProducesThem) {
  plugin.SetProcessChannelCount(2);
  plugin.GetFeatures().noteRangeSettings[3] = 8;
  // While this setting is 0 no gain buffers are made, even though the set-up below runs; 0x10
  // turns them on later.
  plugin.GetFeatures().midiSettings[1] = 0;
  plugin.ReserveProcessingStorage(256);
  Process(256);
  EXPECT_EQ(plugin.GetGainBuffers().GetCount(), 0);
  EXPECT_EQ(plugin.GetGainBufferPointers().GetCount(), 0);
  EXPECT_EQ(plugin.GetGainChannelCount(), 0);

  plugin.GetFeatures().midiSettings[1] = 0x10;
  // Made by the set-up, not by a block.
  Process(256);
  EXPECT_EQ(plugin.GetGainBuffers().GetCount(), 0);
  EXPECT_EQ(plugin.GetGainChannelCount(), 0);
  plugin.ReserveProcessingStorage(256);
  Process(256);
  ASSERT_EQ(plugin.GetGainBuffers().GetCount(), 2);
  ASSERT_EQ(plugin.GetGainBufferPointers().GetCount(), 2);
  EXPECT_EQ(plugin.GetGainChannelCount(), 2);
  (*plugin.GetGainBuffers()[1])[200] = 0.5f;
  // A shorter block must not shrink the buffers or clear them: the 0.5 written at index 200 lies
  // beyond these 64 samples and is still expected below.
  Process(64);
  for (std::int32_t c = 0; c < 2; ++c) {
    EXPECT_EQ(plugin.GetGainBuffers()[c]->GetCount(), 256);
    // The pointer list has to follow the buffers, whose storage can move when they grow.
    EXPECT_EQ(plugin.GetGainBufferPointers()[c], plugin.GetGainBuffers()[c]->GetItems());
  }
  EXPECT_EQ((*plugin.GetGainBuffers()[1])[200], 0.5f);
  // A longer sub-block than the set-up prepared for grows nothing.
  Process(300);
  EXPECT_EQ(plugin.GetGainBuffers()[0]->GetCount(), 256);
  plugin.ReserveProcessingStorage(300);
  EXPECT_EQ(plugin.GetGainBuffers()[0]->GetCount(), 300);
  // Growing from 256 to 300 takes 512 places; the new samples are zero and the old ones, such as
  // index 200, are kept.
  EXPECT_EQ(plugin.GetGainBuffers()[0]->GetCapacity(), 512);
  EXPECT_EQ((*plugin.GetGainBuffers()[1])[299], 0.0f);
  EXPECT_EQ((*plugin.GetGainBuffers()[1])[200], 0.5f);
  // The fewer of the gain-channel limit and the processed channels.
  plugin.GetFeatures().noteRangeSettings[3] = 1;
  // A lower limit takes effect with the next block, without a new set-up: the lesser of 1 and 2 is
  // 1.
  Process(64);
  EXPECT_EQ(plugin.GetGainChannelCount(), 1);
}

TEST_F(BlockProcessingFrame, AModuleSharingItsContainersRecordLeavesTheCountersToIt) {
  EditorCountingPlugin container(CreationInfoFor(module));
  YPluginContextRecord::CounterEntry& counter = container.GetContextRecord().counters[2];
  // Sets a running counter below its limit, 5 of 10, with values that all differ from those after
  // a reset.
  auto arm = [&] {
    counter.flag = 1;
    counter.count = 5;
    counter.limit = 10;
    counter.value = 3.0;
    counter.startValue = 1.0;
    counter.total = 99;
  };
  plugin.SetParentPlugin(&container);
  // From here both plug-ins see the same record. Only the container may reset the counter;
  // otherwise it would be handled once by each of them within one block.
  plugin.GetSharedContexts()[0] = &container.GetContextRecord();
  arm();
  Process(64);
  EXPECT_EQ(counter.count, 5);
  EXPECT_EQ(counter.total, 99);
  // The counter is handled even without audio buffers: the count and total return to 0, the flag
  // is cleared and the value goes back to its start of 1.
  container.ProcessAudio(nullptr, nullptr, 64);
  EXPECT_EQ(counter.flag, 0);
  EXPECT_EQ(counter.count, 0);
  EXPECT_EQ(counter.total, 0);
  EXPECT_EQ(counter.value, 1.0);
  // A count at its limit keeps the flag.
  arm();
  counter.count = 10;
  container.ProcessAudio(nullptr, nullptr, 64);
  EXPECT_EQ(counter.flag, 1);
  // The container dies at the end of this test, before the fixture's plug-in, so both links to it
  // have to be undone first.
  plugin.SetParentPlugin(nullptr);
  plugin.GetSharedContexts()[0] = &plugin.GetContextRecord();
}

TEST_F(BlockProcessingFrame, AnalysisSlotsAreFedAndEmptiedAndABusyHostIsSkipped) {
  RecordingAnalysisHost host;
  plugin.SetAnalysisHost(&host);
  plugin.SetProcessChannelCount(2);
  host.analyzers[2] = true;
  host.tuners[5] = true;
  plugin.GetContextRecord().captures = std::make_unique<YPluginContextRecord::CaptureRecord[]>(16);
  YPluginContextRecord::CaptureRecord* captures = plugin.GetContextRecord().captures.get();
  const float one[4] = {1, 1, 1, 1};
  const float* channels[4] = {one, one, one, one};
  // Slot 2 has an analyzer but no samples and no channels, so it must not be fed; the recording
  // host would read through the null pointer.
  captures[2] = {0, nullptr, 0};
  captures[3] = {4, channels, 4};
  captures[5] = {3, channels, 4};
  {
    // While the lock is held the plug-in skips feeding and leaves the count at 3, so the samples
    // are still there for the next call.
    LockHolder busy(host.lock);
    plugin.FeedAnalyzers();
  }
  EXPECT_TRUE(host.fed.empty());
  EXPECT_EQ(captures[5].sampleCount, 3);

  plugin.FeedAnalyzers();
  // Never more channels than the record holds or the plug-in processes.
  EXPECT_EQ(host.fed, (std::vector<std::string>{"slot 5: 2 x 3 from 1.000000"}));
  EXPECT_EQ(captures[5].sampleCount, 0);
  // A slot with neither analyzer nor tuner is left alone.
  EXPECT_EQ(captures[3].sampleCount, 4);
  // Feeding sets the count to 0, so the record is filled again; its single channel is now fewer
  // than the two processed.
  captures[5] = {3, channels, 1};
  plugin.FeedAnalyzers();
  EXPECT_EQ(host.fed.back(), "slot 5: 1 x 3 from 1.000000");
  // An inactive host is not fed, and the captured samples are kept as with a busy one.
  host.active = false;
  captures[5] = {3, channels, 1};
  plugin.FeedAnalyzers();
  EXPECT_EQ(captures[5].sampleCount, 3);
  // The host is local to this test while the plug-in lives on in the fixture, so it is detached
  // before it goes away.
  plugin.SetAnalysisHost(nullptr);
}

TEST_F(BlockProcessingFrame, TheFeaturesRunInEverySubBlock) {
  auto* lfo = new CountingFeature;
  auto* arpeggiator = new CountingFeature;
  plugin.GetLfos().Append(lfo);
  plugin.SetLfosEnabled(1);
  // The plug-in owns the arpeggiator from here; the raw pointer is valid only until it is replaced
  // by null at the end, after the last check.
  plugin.SetArpeggiator(std::unique_ptr<YPluginFeature>(arpeggiator));
  plugin.UpdateSubBlockSizes();
  // Above the block length of 512, so the event at 100 makes the only cut and the pieces are 100
  // and 412.
  plugin.SetSubBlockMaximum(1024);
  Event(plugin, 100);
  Process(512);
  EXPECT_EQ(lfo->blocks, (std::vector<std::int32_t>{100, 412}));
  EXPECT_EQ(arpeggiator->blocks, (std::vector<std::int32_t>{100, 412}));
  plugin.SetArpeggiator(nullptr);
}

TEST_F(BlockProcessingFrame, TheEditorUpdateRelayoutsInPlaceOfARefresh) {
  struct Row {
    std::uint8_t pending;
    int relayouts;
    int refreshes;
  };
  // Bit 1 asks for a refresh and bit 2 for a relayout. With both set, as in 3, only the relayout
  // runs, and the pending work is cleared in each case.
  for (const Row& row : {Row{3, 1, 0}, Row{1, 0, 1}, Row{2, 1, 0}, Row{0, 0, 0}}) {
    SCOPED_TRACE(static_cast<int>(row.pending));
    plugin.relayouts = plugin.refreshes = 0;
    plugin.SetPendingGUIWork(row.pending);
    plugin.ProcessUpdate();
    EXPECT_EQ(plugin.relayouts, row.relayouts);
    EXPECT_EQ(plugin.refreshes, row.refreshes);
    EXPECT_EQ(plugin.GetPendingGUIWork(), 0);
  }
}

TEST_F(BlockProcessingFrame, AnythingRaisedInTheFrameIsCountedAndTheLoopGoesOn) {
  struct Throwing : EditorCountingPlugin {
    using EditorCountingPlugin::EditorCountingPlugin;
    void ProcessSignal(float** inputs, float** outputs, std::int32_t samples) override {
      // The base call records the sub-block before the throw, so a piece that fails is still
      // counted.
      EditorCountingPlugin::ProcessSignal(inputs, outputs, samples);
      // An int is not derived from std::exception, so only a handler that catches everything stops
      // it.
      throw 1;
    }
  } throwing(CreationInfoFor(module));
  // The count is kept by name outside this plug-in, so the test compares the increase and not the
  // total.
  const std::int32_t before = GetAudioThreadFailureCount("YAudioPlugin::ProcessAudio");
  Event(throwing, 100);
  std::vector<float> left(512), right(512);
  float* outputs[2] = {left.data(), right.data()};
  throwing.ProcessSubBlocks(outputs, outputs, 512);
  // Two pieces and two failures show that the second ran after the first had thrown.
  EXPECT_EQ(throwing.subBlocks.size(), 2u);
  EXPECT_EQ(GetAudioThreadFailureCount("YAudioPlugin::ProcessAudio"), before + 2);
}

}  // namespace
