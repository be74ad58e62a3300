/*
 * Sends note events through the adapter's process call and checks that a recorder attached to the
 * plug-in receives them in order and at their sample offsets.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "../vst2/VSTTestHost.h"
#include "VST3TestHost.h"
#include "host/vst3/YAudioPluginVST3Adapter.h"
#include "plugin/midi/OffsetRecorder.h"

namespace {

TEST(VST3MIDIInput, AnEventListReachesAProcessorAttachedToThePlugInAtItsOffsets) {
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeHostContext host;
  auto* plugin = new VSTTestPlugin(CreationInfoFor(module));
  plugin->SetMIDI(true, false);
  plugin->Add("Gain");
  OffsetRecorder recorder(*plugin);
  plugin->AttachProcessor(&recorder);
  // The raw pointer stays in use beside the owning one, since the checks below read the plug-in
  // directly.
  std::unique_ptr<YAudioPlugin> owned(plugin);
  auto* adapter = new YAudioPluginVST3Adapter(owned);
  adapter->initialize(host.AsUnknown());
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 512, 48000.0};
  adapter->setupProcessing(&setup);
  adapter->setActive(1);
  adapter->setProcessing(1);

  FakeEventList events;
  vst3::Event on{};
  on.type = vst3::Event::kNoteOnEvent;
  on.sampleOffset = 7;
  on.noteOn = {2, 60, 0.0f, 1.0f, 0, -1};
  vst3::Event off{};
  off.type = vst3::Event::kNoteOffEvent;
  off.sampleOffset = 33;
  off.noteOff = {2, 60, 0.0f, -1, 0.0f};
  // Copies the first note, so only offset and pitch differ; the channel stays 2.
  vst3::Event second = on;
  second.sampleOffset = 50;
  second.noteOn.pitch = 72;
  events.events = {on, off, second};
  StereoBlock block(64);
  block.data.inputEvents = &events;
  EXPECT_EQ(adapter->process(&block.data), vst3::kResultOk);

  EXPECT_EQ(recorder.offsets, (std::vector<std::int32_t>{7, 33, 50}));
  EXPECT_EQ(recorder.keys, (std::vector<int>{60, 60, 72}));
  EXPECT_EQ(recorder.kinds, (std::vector<int>{1, 0, 1}));
  // Key 60 went down and up again and key 72 is still down: 1 - 1 + 1 leaves one held note.
  EXPECT_EQ(plugin->ChannelHeldCounts[2], 1);
  // The recorder is a local object, so it is detached while the plug-in still exists.
  plugin->DetachProcessor(&recorder);
  adapter->setProcessing(0);
  adapter->setActive(0);
  adapter->terminate();
  EXPECT_EQ(adapter->release(), 0u);
}

}  // namespace
