/*
 * Feeds blocks of constant level through the host adapter and checks when the plug-in stops
 * processing and what wakes it. Sound refills a countdown, silence uses it up, and the sleep tail
 * is added before the plug-in falls asleep. The number of process calls tells real processing from
 * a block that was passed over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/system/YGlobalOptions.h"
#include "support/ProcessingPlugin.h"

namespace {

class SleepOnSilence : public ::testing::Test, public ProcessingFixture {
 protected:
  // Both input channels get the same constant level, so the default of 0 makes a block of pure
  // silence.
  void Block(std::int32_t n, float value = 0.0f) {
    HostBuffers in(1, 2, 2, n);
    HostBuffers out(1, 2, 2, n);
    in.Fill(0, value);
    in.Fill(1, value);
    adapter.ProcessAudio(in.Get(), out.Get(), n);
  }
};

TEST_F(SleepOnSilence, AFreshPluginFedSilenceNeverProcesses) {
  ProcessingPlugin& p = Bind();
  for (int i = 0; i < 20; ++i) Block(512);
  // No call at all means that the plug-in is asleep from the first block and does not wait for a
  // countdown to run out.
  EXPECT_EQ(p.calls, 0);
  EXPECT_EQ(p.IsAsleep(), 1);
}

TEST_F(SleepOnSilence, AfterSoundItProcessesTwoSecondsAndTheTailOfSilenceThenSleeps) {
  ProcessingPlugin& p = Bind(48000.0);
  p.sleepTail = 5000;
  Block(1000, 0.5f);
  EXPECT_EQ(p.IsAsleep(), 0);
  // Two seconds at 48000 are 96000 samples, and the countdown is still full after the block with
  // sound.
  EXPECT_EQ(p.GetSleepCountdown(), 96000);
  const std::int64_t before = p.processedSamples;
  // Sleep is due after 96 blocks for the countdown and 5 for the tail, 101 in all. The bound of
  // 150 ends the loop if it never comes.
  for (int i = 0; i < 150 && p.IsAsleep() == 0; ++i) Block(1000);
  EXPECT_EQ(p.IsAsleep(), 1);
  EXPECT_EQ(p.processedSamples - before, 96000 + 5000);
  const int calls = p.calls;
  Block(1000);
  EXPECT_EQ(p.calls, calls);
}

TEST_F(SleepOnSilence, ASampleOfExactlyTheThresholdOrAPendingMIDIEventWakesIt) {
  ProcessingPlugin& p = Bind();
  Block(256);
  ASSERT_EQ(p.IsAsleep(), 1);
  Block(256, 1e-8f);
  EXPECT_EQ(p.IsAsleep(), 0);
  EXPECT_EQ(p.calls, 1);
  // After a set-up the first silent processed block sleeps without waiting.
  Reconfigure();
  Block(256);
  EXPECT_EQ(p.IsAsleep(), 1);
  // Just below the threshold counts as silence. The call count is 2 from the block at the
  // threshold and the one after the set-up, and this block adds none.
  Block(256, 0.9e-8f);
  EXPECT_EQ(p.calls, 2);
  p.SetPendingMIDIEventCount(1);
  Block(256);
  EXPECT_EQ(p.calls, 3);
}

TEST_F(SleepOnSilence, PermissionFollowsTheSwitchesAndTheParent) {
  ProcessingPlugin& p = Bind();
  EXPECT_TRUE(p.IsSleepPermitted());
  p.SetSleepOnSilence(0);
  EXPECT_FALSE(p.IsSleepPermitted());
  p.SetSleepOnSilence(1);
  ProcessingPlugin container(CreationInfoFor(module));
  p.SetParentPlugin(&container);
  p.GetFeatures().operationFlags &= static_cast<std::uint8_t>(~YAudioPlugin::FeatureSettings::ChildMaySleep);
  EXPECT_FALSE(p.IsSleepPermitted());
  p.GetFeatures().operationFlags |= YAudioPlugin::FeatureSettings::ChildMaySleep;
  EXPECT_TRUE(p.IsSleepPermitted());
  // The parent is removed while it still exists, and the global switch is then tested without its
  // influence.
  p.SetParentPlugin(nullptr);
  GetGlobalOptions().pluginSleepOnSilence = false;
  EXPECT_FALSE(p.IsSleepPermitted());
  // The global options are shared with other tests, so the switch is put back.
  GetGlobalOptions().pluginSleepOnSilence = true;
}

TEST_F(SleepOnSilence, TheArpeggiatorKeepsTimeWhileAsleepAtTheProcessingRate) {
  struct Arpeggiator : YPluginFeature {
    std::vector<std::int32_t>* lengths;
    void ProcessBlock(std::int32_t n) override { lengths->push_back(n); }
  };
  ProcessingPlugin& p = Bind();
  p.SetOversamplingNormalValue(3);
  Reconfigure();
  std::vector<std::int32_t> lengths;
  auto* arpeggiator = new Arpeggiator;
  arpeggiator->lengths = &lengths;
  p.SetArpeggiator(std::unique_ptr<YPluginFeature>(arpeggiator));
  Block(256);
  Block(100);
  EXPECT_EQ(p.calls, 0);
  // The arpeggiator gets the oversampled lengths, four times 256 and 100, although the plug-in
  // itself processed nothing.
  EXPECT_EQ(lengths, (std::vector<std::int32_t>{1024, 400}));
}

}  // namespace
