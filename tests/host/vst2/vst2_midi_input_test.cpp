/*
 * Sends three timed MIDI messages from a fake host through the adapter and checks that a processor
 * attached to the plug-in sees them in order and at the right frames. The events are handed over
 * first, and the recorder is read after the 64-frame block that follows.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "VSTTestHost.h"
#include "plugin/midi/OffsetRecorder.h"

namespace {

TEST(VST2MIDIInput, HostEventsReachAProcessorAttachedToThePlugInAtTheirFrames) {
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeHost host;
  auto* plugin = new VSTTestPlugin(CreationInfoFor(module));
  plugin->SetMIDI(true, false);
  OffsetRecorder recorder(*plugin);
  plugin->AttachProcessor(&recorder);
  RecordingVSTAdapter* adapter = MakeRecordingAdapter(plugin);
  adapter->setSampleRate(48000.0f);
  Dispatch(adapter, vst2::kMainsChanged, 0, 1);

  vst2::MidiEvent notes[3]{};
  const std::uint8_t bytes[3][3] = {{0x90, 60, 100}, {0x91, 64, 90}, {0x80, 60, 0}};
  const std::int32_t frames[3] = {5, 20, 47};
  // Same layout as the host's event list, but with room for three pointers.
  struct {
    std::int32_t numEvents;
    std::intptr_t reserved;
    vst2::Event* events[3];
  } list{3, 0, {}};
  for (int i = 0; i < 3; ++i) {
    notes[i].type = vst2::kMidiType;
    notes[i].byteSize = sizeof(vst2::MidiEvent);
    notes[i].deltaFrames = frames[i];
    for (int b = 0; b < 3; ++b) notes[i].midiData[b] = bytes[i][b];
    list.events[i] = reinterpret_cast<vst2::Event*>(&notes[i]);
  }
  EXPECT_EQ(Dispatch(adapter, vst2::kProcessEvents, 0, 0, &list), 1);
  float channels[4][64] = {};
  float* inputs[2] = {channels[0], channels[1]};
  float* outputs[2] = {channels[2], channels[3]};
  vst2::Effect* effect = adapter->getAeffect();
  effect->processReplacing(effect, inputs, outputs, 64);

  EXPECT_EQ(recorder.offsets, (std::vector<std::int32_t>{5, 20, 47}));
  EXPECT_EQ(recorder.keys, (std::vector<int>{60, 64, 60}));
  EXPECT_EQ(recorder.kinds, (std::vector<int>{1, 1, 0}));
  // Key 64 on channel 1 is never released, while key 60 on channel 0 goes on at frame 5 and off at
  // 47.
  EXPECT_EQ(plugin->ChannelHeldCounts[1], 1);
  // The recorder lives on this stack, so it is detached before the close ends the plug-in.
  plugin->DetachProcessor(&recorder);
  Dispatch(adapter, vst2::kClose);
}

}  // namespace
