/*
 * Follows audio blocks from the host's process call through the adapter to a recording of what the
 * plug-in side was given: channel pointers and transport, with outgoing MIDI caught at the host. A
 * block that has frames and outputs takes its time info and processing level from the fake host,
 * maps the host's channel arrays to the plug-in's buses and sends queued MIDI out. The tests
 * change the host's answers between blocks and look at the last recorded one. Make or
 * MakeSendingMIDI has to run before the first Process, as the adapter is null until then.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "VSTTestHost.h"
#include "foundation/threads/YLocker.h"
#include "foundation/threads/YTimerService.h"

namespace {

class VST2Process : public ::testing::Test {
 protected:
  ~VST2Process() override {
    if (adapter != nullptr) Dispatch(adapter, vst2::kClose);
  }

  // Sets both fixture pointers and the 48 kHz rate; without an argument it makes a default
  // plug-in. Call it once in a test, because the destructor closes only the adapter made last.
  RecordingVSTAdapter& Make(VSTTestPlugin* made = nullptr) {
    plugin = made != nullptr ? made : new VSTTestPlugin(CreationInfoFor(module));
    adapter = MakeRecordingAdapter(plugin);
    adapter->setSampleRate(48000.0f);
    return *adapter;
  }
  // A plug-in that says it sends MIDI: the adapter then makes its output queue.
  RecordingVSTAdapter& MakeSendingMIDI() {
    auto* sending = new VSTTestPlugin(CreationInfoFor(module));
    sending->SetMIDI(true, true);
    return Make(sending);
  }
  void Process(std::int32_t frames) {
    vst2::Effect* effect = adapter->getAeffect();
    effect->processReplacing(effect, inputs, outputs, frames);
  }
  // Needs at least one recorded block, since back() on an empty vector is undefined. Don't keep
  // the reference across another Process, which may grow the vector and move its records.
  const YTransportRecord& LastTransport() { return adapter->blocks.back().transport; }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeHost host;
  VSTTestPlugin* plugin = nullptr;
  RecordingVSTAdapter* adapter = nullptr;
  // 64 samples a channel, so no test may process more frames than that.
  float channels[6][64] = {};
  float* inputs[4] = {channels[0], channels[1], channels[2], channels[3]};
  float* outputs[2] = {channels[4], channels[5]};
};

TEST_F(VST2Process, NoOutputsOrNoFramesDoNothing) {
  Make();
  vst2::TimeInfo info{};
  info.flags = vst2::kTempoValid;
  info.tempo = 90.0;
  host.timeInfo = &info;
  Process(0);
  vst2::Effect* effect = adapter->getAeffect();
  effect->processReplacing(effect, inputs, nullptr, 16);
  Process(-3);
  EXPECT_TRUE(adapter->blocks.empty());
  EXPECT_EQ(host.Count(vst2::kHostGetTime), 0);
  Process(16);
  ASSERT_EQ(adapter->blocks.size(), 1u);
  EXPECT_EQ(host.lastTimeFilter, 199) << "nothing reads the musical time: the transport's state only";
  EXPECT_DOUBLE_EQ(LastTransport().tempo, 90.0) << "what the host gives all the same is taken";
}

TEST_F(VST2Process, TheMusicalTimeIsAskedForOnlyWhileSomethingReadsIt) {
  struct Row {
    const char* name;
    bool editorOpen;
    std::int32_t filter;
  };
  // The third row matters as much as the second: the filter is chosen anew for each block and
  // falls back once the editor has closed.
  const Row rows[] = {
      {"nothing reads it", false, 199},
      {"the open editor shows the tempo", true, 16071},
      {"closed again", false, 199},
  };
  Make();
  vst2::TimeInfo info{};
  host.timeInfo = &info;
  for (const Row& row : rows) {
    plugin->MarkEditorOpen(row.editorOpen);
    Process(16);
    EXPECT_EQ(host.lastTimeFilter, row.filter) << row.name;
  }
}

TEST_F(VST2Process, TransportFromTheHostsTimeInfo) {
  struct Row {
    const char* name;
    std::int32_t level;
    std::int32_t flags;
    double samplePos;
    double tempo;
    double ppq;
    std::int32_t numerator;
    std::int32_t denominator;
    double bar;
    double cycleStart;
    double cycleEnd;
    // Expected.
    std::int64_t samplePosition;
    double expectedTempo;
    double position;
    std::int32_t expectedNumerator;
    std::int32_t expectedDenominator;
    double barStart;
    double expectedCycleStart;
    bool playing;
  };
  const std::int32_t all = vst2::kTempoValid | vst2::kPpqPosValid | vst2::kTimeSigValid | vst2::kBarsValid;
  // The bar start is rounded to the nearest beat, counted in quarter notes: at 6/8 a beat is 0.5,
  // so 2.74 is 5.48 beats, becomes 5 and gives 2.5, while at 4/4 7.6 gives 8. A numerator of 0
  // drops the whole signature back to 4/4, so the same 2.74 becomes 3. A tempo of 1 is refused but
  // 1.5 is taken. Offline counts as playing without the flag, and there a zero sample position and
  // a zero musical position are both reported as -1.
  const Row rows[] = {
      {"plain", 2, all | vst2::kTransportPlaying, 1000.4, 120.0, 8.0, 4, 4, 7.6, 0, 0, 1000, 120.0, 8.0, 4, 4, 8.0, -1.0, true},
      {"6/8", 2, all, 10.0, 100.0, 3.0, 6, 8, 2.74, 0, 0, 10, 100.0, 3.0, 6, 8, 2.5, -1.0, false},
      {"tempo 1", 2, all, 0.0, 1.0, 0.0, 4, 4, 0.0, 0, 0, 0, -1.0, 0.0, 4, 4, 0.0, -1.0, false},
      {"numerator 0", 2, all, 0.0, 1.5, 0.0, 0, 8, 2.74, 0, 0, 0, 1.5, 0.0, 4, 4, 3.0, -1.0, false},
      {"offline at 0", 4, all, 0.0, 120.0, 0.0, 4, 4, 0.0, 0, 0, -1, 120.0, -1.0, 4, 4, 0.0, -1.0, true},
      {"no flags", 2, 0, 5.0, 120.0, 3.0, 3, 4, 2.0, 4.0, 8.0, 5, -1.0, -1.0, 4, 4, -1.0, 4.0, false},
      {"empty cycle", 2, 0, 5.0, 0.0, 0.0, 0, 0, 0.0, 4.0, 4.0, 5, -1.0, -1.0, 4, 4, -1.0, -1.0, false},
      {"not finite", 2, all, NAN, INFINITY, NAN, 4, 4, NAN, NAN, 8.0, -1, -1.0, -1.0, 4, 4, -1.0, -1.0, false},
  };
  Make();
  vst2::TimeInfo info{};
  host.timeInfo = &info;
  // Where a validity flag is absent the field keeps its reset value, -1 or 4/4. The sample
  // position and the cycle are taken even with no flags set, but the cycle must be finite and
  // longer than nothing: 4 to 8 gives 4, 4 to 4 gives -1.
  for (const Row& row : rows) {
    host.processLevel = row.level;
    info.flags = row.flags;
    info.samplePos = row.samplePos;
    info.tempo = row.tempo;
    info.ppqPos = row.ppq;
    info.timeSigNumerator = row.numerator;
    info.timeSigDenominator = row.denominator;
    info.barStartPos = row.bar;
    info.cycleStartPos = row.cycleStart;
    info.cycleEndPos = row.cycleEnd;
    Process(16);
    const YTransportRecord& transport = LastTransport();
    EXPECT_EQ(transport.samplePosition, row.samplePosition) << row.name;
    EXPECT_DOUBLE_EQ(transport.tempo, row.expectedTempo) << row.name;
    EXPECT_DOUBLE_EQ(transport.position, row.position) << row.name;
    EXPECT_EQ(transport.numerator, row.expectedNumerator) << row.name;
    EXPECT_EQ(transport.denominator, row.expectedDenominator) << row.name;
    EXPECT_DOUBLE_EQ(transport.barStart, row.barStart) << row.name;
    EXPECT_DOUBLE_EQ(transport.cycleStart, row.expectedCycleStart) << row.name;
    EXPECT_EQ((transport.flags & YTransportRecord::Playing) != 0, row.playing) << row.name;
  }
  host.timeInfo = nullptr;
  Process(16);
  EXPECT_DOUBLE_EQ(LastTransport().tempo, -1.0) << "no time info: the reset values";
  EXPECT_EQ(LastTransport().samplePosition, -1);
}

// A host tells the processing level only in its blocks. Going offline sets up in that block (no
// deadline offline, and a render takes its offline settings from the first sample) unless the
// message-thread lock is busy; going back to real time never sets up in a block: the timer does.
TEST_F(VST2Process, ALevelChangeInABlockSetsUpOnlyOfflineAndOtherwiseOnTheTimer) {
  struct CountingPlugin : VSTTestPlugin {
    using VSTTestPlugin::VSTTestPlugin;
    void Setup() override {
      ++setups;
      VSTTestPlugin::Setup();
    }
    int setups = 0;
  };
  auto* counting = new CountingPlugin(CreationInfoFor(module));
  Make(counting);
  struct Row {
    const char* name;
    std::int32_t level;
    bool messageBusy;
    bool offline;
    int setupsInBlock;
    int setupsOnTimer;
  };
  // The rows depend on their order, as each starts from the level the one before left. The second
  // repeats offline and so sets up nothing; in the fourth the setup misses the block because the
  // lock is taken, and falls to the timer.
  const Row rows[] = {
      {"to offline", vst2::kLevelOffline, false, true, 1, 0},
      {"offline again", vst2::kLevelOffline, false, true, 0, 0},
      {"back to real time", vst2::kLevelRealtime, false, false, 0, 1},
      {"to offline, message lock busy", vst2::kLevelOffline, true, true, 0, 1},
      {"real time, message lock busy", vst2::kLevelRealtime, true, false, 0, 1},
  };
  for (const Row& row : rows) {
    // A handshake in three steps: 1 says the other thread holds the lock, 2 tells it to let go.
    // The block therefore runs with the lock surely taken.
    std::atomic<int> stage{0};
    std::thread holder;
    if (row.messageBusy) {
      holder = std::thread([&] {
        const YLocker held(&MessageThreadLock());
        stage.store(1);
        while (stage.load() != 2) std::this_thread::yield();
      });
      while (stage.load() != 1) std::this_thread::yield();
    }
    host.processLevel = row.level;
    const int before = counting->setups;
    Process(16);
    EXPECT_EQ(counting->setups - before, row.setupsInBlock) << row.name;
    // The offline state changes within the block even when its setup has to wait.
    EXPECT_EQ(plugin->IsOffline(), row.offline) << row.name;
    // The lock is released before the timer runs, so that the postponed setup can get it.
    if (holder.joinable()) {
      stage.store(2);
      holder.join();
    }
    const int afterBlock = counting->setups;
    adapter->OnTimer();
    // The second tick must add nothing: one change leads to one setup.
    adapter->OnTimer();
    EXPECT_EQ(counting->setups - afterBlock, row.setupsOnTimer) << row.name;
  }
}

TEST_F(VST2Process, TheFastPathHandsTheHostsArraysOver) {
  Make();
  Process(16);
  ASSERT_EQ(adapter->blocks.size(), 1u);
  // Pointer equality is the point: the plug-in side sees the host's own buffers, and only the two
  // it has channels for.
  EXPECT_EQ(adapter->blocks[0].inputs, (std::vector<float*>{inputs[0], inputs[1]}));
  EXPECT_EQ(adapter->blocks[0].outputs, (std::vector<float*>{outputs[0], outputs[1]}));
}

// Two stereo input buses make four slots, main pair first. A bus the host gives nothing for gets
// null pointers, while a bus it fills in part repeats the last channel taken, as the three steps
// show with 2, 3 and 1 host inputs.
TEST_F(VST2Process, RemappingFillsMissingBusesAndChannels) {
  VSTTestPlugin* made = new VSTTestPlugin(CreationInfoFor(module));
  made->SetInputBusCount(2);
  Make(made);
  // The host gives only the main pair: the side-chain bus gets null pointers.
  vst2::SpeakerArrangement in{};
  vst2::SpeakerArrangement out{};
  in.numChannels = 2;
  out.numChannels = 2;
  ASSERT_EQ(Dispatch(adapter, vst2::kSetSpeakerArrangement, 0, reinterpret_cast<std::intptr_t>(&in), &out), 1);
  Process(16);
  EXPECT_EQ(adapter->blocks.back().inputs, (std::vector<float*>{inputs[0], inputs[1], nullptr, nullptr}));
  EXPECT_EQ(adapter->blocks.back().outputs, (std::vector<float*>{outputs[0], outputs[1]}));
  // Three host inputs: the side-chain repeats the host's last channel.
  in.numChannels = 3;
  ASSERT_EQ(Dispatch(adapter, vst2::kSetSpeakerArrangement, 0, reinterpret_cast<std::intptr_t>(&in), &out), 1);
  Process(16);
  EXPECT_EQ(adapter->blocks.back().inputs, (std::vector<float*>{inputs[0], inputs[1], inputs[2], inputs[2]}));
  // One host input on the main bus repeats it, and its spare slot repeats the last taken.
  in.numChannels = 1;
  ASSERT_EQ(Dispatch(adapter, vst2::kSetSpeakerArrangement, 0, reinterpret_cast<std::intptr_t>(&in), &out), 1);
  Process(16);
  EXPECT_EQ(adapter->blocks.back().inputs, (std::vector<float*>{inputs[0], inputs[0], nullptr, nullptr}));
}

// Unlike missing outputs, missing inputs do not stop the block; the slots are passed on as null.
TEST_F(VST2Process, RemappingWithoutInputArrays) {
  Make();
  vst2::Effect* effect = adapter->getAeffect();
  effect->processReplacing(effect, nullptr, outputs, 16);
  ASSERT_EQ(adapter->blocks.size(), 1u);
  EXPECT_EQ(adapter->blocks[0].inputs, (std::vector<float*>{nullptr, nullptr}));
}

TEST_F(VST2Process, MIDIOutputReachesTheHostInOneListInOrder) {
  MakeSendingMIDI();
  const std::uint8_t on[4] = {0x90, 60, 100, 0};
  const std::uint8_t off[4] = {0x80, 60, 0, 0};
  adapter->GenerateMIDIEvent(3, on);
  adapter->GenerateMIDIEvent(9, off);
  Process(16);
  ASSERT_EQ(host.received.size(), 1u);
  ASSERT_EQ(host.received[0].size(), 2u);
  const vst2::MidiEvent& first = host.received[0][0];
  EXPECT_EQ(first.type, vst2::kMidiType);
  EXPECT_EQ(first.byteSize, 32);
  EXPECT_EQ(first.deltaFrames, 3);
  EXPECT_EQ(first.midiData[0], 0x90);
  EXPECT_EQ(first.midiData[1], 60);
  EXPECT_EQ(first.midiData[2], 100);
  EXPECT_EQ(first.flags, 0);
  EXPECT_EQ(host.received[0][1].deltaFrames, 9);
  EXPECT_EQ(host.received[0][1].midiData[0], 0x80);
  Process(16);
  EXPECT_EQ(host.received.size(), 1u) << "nothing more to send";
}

TEST_F(VST2Process, TheOutputQueueDropsItsOldestEvents) {
  MakeSendingMIDI();
  // The frame offset doubles as a serial number. Ten events too many push out offsets 0 to 9, so
  // the first one delivered has offset 10.
  for (std::int32_t i = 0; i < YVSTMIDIQueue::kCapacity + 10; ++i) {
    // The mask keeps the data byte within the 7 bits MIDI allows.
    const std::uint8_t message[4] = {0xB0, 7, static_cast<std::uint8_t>(i & 0x7F), 0};
    adapter->GenerateMIDIEvent(i, message);
  }
  Process(16);
  ASSERT_EQ(host.received.size(), 1u);
  ASSERT_EQ(host.received[0].size(), static_cast<std::size_t>(YVSTMIDIQueue::kCapacity));
  EXPECT_EQ(host.received[0][0].deltaFrames, 10);
}

// A plug-in that tells the host it sends no MIDI has no output queue: what it generates anyway
// reaches no host.
TEST_F(VST2Process, APlugInThatSendsNoMIDIHandsTheHostNoEvents) {
  Make();
  const std::uint8_t on[4] = {0x90, 60, 100, 0};
  adapter->GenerateMIDIEvent(3, on);
  Process(16);
  EXPECT_TRUE(host.received.empty());
}

TEST_F(VST2Process, ProcessEventsKeepsMIDIOnlyAndAlwaysAnswersOne) {
  Make();
  vst2::MidiEvent note{};
  note.type = vst2::kMidiType;
  note.byteSize = 32;
  note.deltaFrames = 100;
  note.midiData[0] = 0x90;
  vst2::Event sysex{};
  sysex.type = vst2::kSysExType;
  struct {
    std::int32_t numEvents;
    std::intptr_t reserved;
    vst2::Event* events[3];
  } list{3, 0, {&sysex, reinterpret_cast<vst2::Event*>(&note), nullptr}};
  // Neither the sysex record nor the null entry beside the note changes the answer.
  EXPECT_EQ(Dispatch(adapter, vst2::kProcessEvents, 0, 0, &list), 1);
  list.numEvents = 0;
  EXPECT_EQ(Dispatch(adapter, vst2::kProcessEvents, 0, 0, &list), 1);
  // A missing list is answered with 0, where an empty one still gets 1.
  EXPECT_EQ(Dispatch(adapter, vst2::kProcessEvents, 0, 0, nullptr), 0);
}

}  // namespace
