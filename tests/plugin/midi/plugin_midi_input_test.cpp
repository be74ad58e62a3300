/*
 * Checks that MIDI messages queued on a plug-in reach its attached processors at the right sample
 * and musical position, and that Setup clears the held notes. The fixture attaches a recorder to
 * the plug-in; tests queue messages with Schedule, and Process then runs a block that delivers
 * them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/midi/OffsetRecorder.h"
#include "support/PluginFixtures.h"
#include "support/TablePlugin.h"

namespace {

class PluginMIDIInput : public ::testing::Test {
 protected:
  PluginMIDIInput() {
    plugin.sampleRate = 48000.0;
    plugin.SetAsleep(0);
    plugin.AttachProcessor(&recorder);
  }
  // The recorder is declared after the plug-in and destroyed before it, so it must be detached
  // here while both exist.
  ~PluginMIDIInput() override { plugin.DetachProcessor(&recorder); }
  void Schedule(std::int32_t time, std::uint8_t status, std::uint8_t first, std::uint8_t second) {
    const std::uint8_t message[4] = {status, first, second, 0};
    plugin.ScheduleMIDIEvent(time, message);
  }
  void Process(std::int32_t samples) {
    std::vector<float> left(static_cast<std::size_t>(samples)), right(left);
    float* outputs[2] = {left.data(), right.data()};
    // Inputs and outputs share the same buffers, so the block is processed in place.
    float* inputs[2] = {left.data(), right.data()};
    plugin.ProcessSubBlocks(inputs, outputs, samples);
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  TablePlugin plugin{CreationInfoFor(module)};
  OffsetRecorder recorder{plugin};
};

TEST_F(PluginMIDIInput, QueuedMessagesReachTheAttachedProcessorsAtTheirSampleInTheBlock) {
  plugin.transportRecord.tempo = 120.0;
  plugin.transportRecord.position = 4.0;
  // Queued out of order on purpose: delivery must follow the sample times.
  Schedule(40, 0x80, 60, 0);
  Schedule(10, 0x90, 60, 100);
  Schedule(20, 0xB0, 64, 127);
  Schedule(30, 0x90, 62, 100);
  Schedule(50, 0x80, 62, 0);
  Schedule(60, 0xB0, 64, 0);
  Process(64);
  // The pedal holds both notes back from their note-offs at 40 and 50; its release at 60 ends them.
  EXPECT_EQ(recorder.offsets, (std::vector<std::int32_t>{10, 30, 40, 50, 60, 60}));
  EXPECT_EQ(recorder.keys, (std::vector<int>{60, 62, 60, 62, 60, 62}));
  EXPECT_EQ(recorder.kinds, (std::vector<int>{1, 1, 0, 0, 0, 0}));
  // At 120 beats per minute and 48000 samples per second a beat lasts 24000 samples, so sample 10
  // lies 10/24000 of a beat after position 4.
  EXPECT_DOUBLE_EQ(recorder.positions[0], 4.0 + 10.0 / 24000.0);
  EXPECT_DOUBLE_EQ(recorder.positions[5], 4.0 + 60.0 / 24000.0);
  // The plug-in's own processor kept count as well.
  EXPECT_TRUE(plugin.IsChannelInUse(0));
  // The channel stays in use although no note is held any more.
  EXPECT_EQ(plugin.ChannelHeldCounts[0], 0);
  EXPECT_FALSE(plugin.SustainDown);
}

TEST_F(PluginMIDIInput, ASetUpDropsTheNoteStateOfTheTree) {
  Schedule(0, 0x93, 60, 100);
  // Queuing alone changes no count; the note is handled when a block runs.
  Process(16);
  ASSERT_EQ(recorder.ChannelHeldCounts[3], 1);
  ASSERT_EQ(plugin.ChannelHeldCounts[3], 1);
  plugin.SetHostSampleRate(48000.0);
  plugin.Setup();
  EXPECT_EQ(recorder.ChannelHeldCounts[3], 0);
  EXPECT_EQ(plugin.ChannelHeldCounts[3], 0);
  EXPECT_FALSE(plugin.IsChannelInUse(3));
}

}  // namespace
