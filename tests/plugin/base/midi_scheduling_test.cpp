/*
 * Drives a plug-in's MIDI queue from scheduling to dispatch. Events go in through
 * ScheduleMIDIEvent, wait with a time in samples, and are handed out when ProcessSubBlocks cuts
 * the block at those times; what is still queued afterwards is carried into the next block. The
 * tests read three things back: the sub-block lengths, the event ids seen in each sub-block, and
 * the queue itself. They cover ordering, the two size limits, thru output, failing handlers and
 * how the storage grows and shrinks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/system/AudioThreadGuard.h"
#include "plugin/base/YAudioThreadScope.h"
#include "support/AllocationCounter.h"
#include "support/PluginFixtures.h"
#include "support/SubBlockPlugin.h"

namespace {

// The id travels as the first data byte, which is what Events() reports, so a test can tell events
// apart. The second data byte is 100, not 0, so the default status 0x90 makes a real note-on
// rather than a note-off in disguise.
void Event(YAudioPlugin& plugin, std::int32_t time, int id, std::uint8_t status = 0x90) {
  const std::uint8_t message[4] = {status, static_cast<std::uint8_t>(id), 100, 0};
  plugin.ScheduleMIDIEvent(time, message);
}

class MIDIScheduling : public ::testing::Test {
 protected:
  // Inputs and outputs are the same buffers, so the block is processed in place, on silence.
  void Process(std::int32_t samples) {
    std::vector<float> left(static_cast<std::size_t>(samples)), right(left);
    float* outputs[2] = {left.data(), right.data()};
    float* inputs[2] = {left.data(), right.data()};
    plugin.ProcessSubBlocks(inputs, outputs, samples);
  }
  // Reads only the pending events: the storage behind GetItems() can hold more slots than there
  // are events waiting.
  std::vector<std::int32_t> QueuedTimes() const {
    std::vector<std::int32_t> times;
    for (std::int32_t i = 0; i < plugin.GetPendingMIDIEventCount(); ++i) times.push_back(plugin.GetMidiQueue().GetItems()[i].time);
    return times;
  }

  // Members are built in this order and destroyed in reverse, so the timers, dialogs and module
  // exist for the plug-in's whole life.
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  SubBlockPlugin plugin{CreationInfoFor(module)};
};

TEST_F(MIDIScheduling, EventsAreDispatchedInTimeOrderAndEqualTimesInTheOrderScheduled) {
  Event(plugin, 50, 1);
  Event(plugin, 10, 2);
  Event(plugin, 10, 3);
  Process(512);
  // The block is cut at 10 and at 50: 10 samples before the first events, 50 - 10 = 40 up to the
  // next, and 512 - 50 = 462 to the end. Nothing is due at 0, so the first sub-block has no
  // events.
  EXPECT_EQ(plugin.Lengths(), (std::vector<std::int32_t>{10, 40, 462}));
  EXPECT_EQ(plugin.Events(), (std::vector<std::vector<int>>{{}, {2, 3}, {1}}));
  EXPECT_EQ(plugin.GetPendingMIDIEventCount(), 0);
}

TEST_F(MIDIScheduling, AFullQueueTakesOnlyWhatEndsNotesUpToItsSecondLimit) {
  // The mask keeps the id a valid 7-bit data byte while the times run on to 1023.
  for (int i = 0; i < 1024; ++i) Event(plugin, i, i & 0x7F);
  ASSERT_EQ(plugin.GetPendingMIDIEventCount(), 1024);
  // What begins something is dropped; note-offs (either form) and controller values of 0 go in.
  const std::uint8_t dropped[][4] = {{0x90, 1, 100, 0}, {0xB0, 64, 127, 0}, {0xE0, 0, 64, 0}};
  for (const auto& message : dropped) plugin.ScheduleMIDIEvent(5, message);
  EXPECT_EQ(plugin.GetPendingMIDIEventCount(), 1024);
  const std::uint8_t kept[][4] = {{0x80, 1, 0, 0}, {0x91, 2, 0, 0}, {0xB3, 20, 0, 1}};
  for (const auto& message : kept) plugin.ScheduleMIDIEvent(7, message);
  ASSERT_EQ(plugin.GetPendingMIDIEventCount(), 1027);
  // The last event accepted sits in the last slot although its time, 7, is earlier than many
  // before it: the queue holds events as they arrive, and time order is made at dispatch.
  EXPECT_EQ(plugin.GetMidiQueue().GetItems()[1026].message[0], 0xB3);
  EXPECT_EQ(plugin.GetMidiQueue().GetItems()[1026].time, 7);
  // Offers 1973 more note-offs, of which 1021 fit: 1027 + 1021 = 2048. Beyond that even a note-off
  // is refused.
  for (int i = 1027; i < 3000; ++i) Event(plugin, 9, 3, 0x80);
  EXPECT_EQ(plugin.GetPendingMIDIEventCount(), 2048);
}

// Emptying the queue once 1025 events wait, as first written (the waiting events dropped before the
// next goes in), loses a note-off that waited among them: its note hangs. A flood of controller
// moves behind a note-off leaves the note-off in the queue, and the block plays it.
TEST_F(MIDIScheduling, AFloodBehindANoteOffKeepsTheNoteOff) {
  std::vector<std::uint8_t> emptiedQueue;  // the status bytes the rule as first written keeps
  const auto schedule = [&](std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    const std::uint8_t message[4] = {status, data1, data2, 0};
    plugin.ScheduleMIDIEvent(0, message);
    // The note-off and 1024 controller moves make 1025 entries, so the last move empties this list
    // and the note-off goes with it.
    if (emptiedQueue.size() >= 1025) emptiedQueue.clear();
    emptiedQueue.push_back(status);
  };
  schedule(0x80, 60, 0);
  for (int i = 0; i < 1025; ++i) schedule(0xB0, 7, 100);
  EXPECT_EQ(std::count(emptiedQueue.begin(), emptiedQueue.end(), 0x80), 0) << "the note-off is lost";
  std::int32_t noteOffs = 0;
  // The mask strips the channel, so a note-off on any channel counts.
  plugin.onEvent = [&](const std::uint8_t* message) { noteOffs += (message[0] & 0xF0) == 0x80 ? 1 : 0; };
  Process(64);
  EXPECT_EQ(noteOffs, 1);
}

TEST_F(MIDIScheduling, TimesFollowTheOversampledTimeline) {
  plugin.SetEventTimeFactor(4);
  Event(plugin, 10, 1);
  Event(plugin, -3, 2);
  // Times are multiplied by the factor, negative ones too: 10 * 4 = 40 and -3 * 4 = -12. The
  // earlier time stays second because the queue is not sorted on entry.
  EXPECT_EQ(QueuedTimes(), (std::vector<std::int32_t>{40, -12}));
}

TEST_F(MIDIScheduling, MIDIThruReachesTheHostAtTheBlockOffsetAndIsStillProcessed) {
  MockInterface host;
  plugin.SetInterface(&host);
  plugin.SetMidiThru(1);
  plugin.SetSubBlockOffset(100);
  Event(plugin, 64, 1);
  // The thru copy goes out while the event is being scheduled, before any processing: offset 100 +
  // time 64 = 164, and 144 is the status 0x90 in decimal.
  EXPECT_EQ(host.log, (std::vector<std::string>{"midi 164 144"}));
  plugin.SetMidiThru(0);
  Event(plugin, 80, 2);
  EXPECT_EQ(host.log.size(), 1u);
  Process(512);
  // The cuts use the queued times 64 and 80 without the offset of 100, giving 64, 80 - 64 = 16 and
  // 512 - 80 = 432. Both events are dispatched, whether thru was on or off when they were
  // scheduled.
  EXPECT_EQ(plugin.Lengths(), (std::vector<std::int32_t>{64, 16, 432}));
  EXPECT_EQ(plugin.Events(), (std::vector<std::vector<int>>{{}, {1}, {2}}));
  // Output from inside the block is timed from the block start.
  const std::uint8_t note[4] = {0x80, 1, 0, 0};
  plugin.SetSubBlockOffset(80);
  plugin.SendMIDIEvent(5, note);
  EXPECT_EQ(host.log.back(), "midi 85 128");
  // The host is local to this test and the plug-in outlives it, so it is detached here. Sending
  // without an interface must then leave the log at its two entries.
  plugin.SetInterface(nullptr);
  plugin.SendMIDIEvent(5, note);
  EXPECT_EQ(host.log.size(), 2u);
}

TEST_F(MIDIScheduling, AFailingEventIsCountedAndDroppedAndTheBlockGoesOn) {
  plugin.onEvent = [](const std::uint8_t* message) {
    if (message[1] == 1) throw 1;
  };
  // The failure count is kept by name outside this plug-in, so the test compares against the value
  // before instead of expecting 1.
  const std::int32_t before = GetAudioThreadFailureCount("YMIDIProcessor::ProcessMIDIEvent");
  Event(plugin, 0, 1);
  Event(plugin, 100, 2);
  Process(512);
  // An event at time 0 opens the first sub-block directly, with no empty one before it. The
  // throwing event still shows up in Events(), and the second one is reached as usual.
  EXPECT_EQ(plugin.Lengths(), (std::vector<std::int32_t>{100, 412}));
  EXPECT_EQ(plugin.Events(), (std::vector<std::vector<int>>{{1}, {2}}));
  EXPECT_EQ(plugin.GetPendingMIDIEventCount(), 0);
  EXPECT_EQ(GetAudioThreadFailureCount("YMIDIProcessor::ProcessMIDIEvent"), before + 1);
}

TEST_F(MIDIScheduling, AnEventQueuedByADispatchedOneIsDueAtOnceInTheNextBlock) {
  // The handler queues id 2 while id 1 is being dispatched, that is, in the middle of the block.
  plugin.onEvent = [this](const std::uint8_t* message) {
    if (message[1] == 1) Event(plugin, 50, 2);
  };
  Event(plugin, 0, 1);
  Process(512);
  EXPECT_EQ(plugin.Lengths(), (std::vector<std::int32_t>{512}));
  // The new event is not played in the running block, though 50 lies inside it. At the end the
  // block length is taken off its time: 50 - 512 = -462, and a negative time is due at the start
  // of the next block.
  EXPECT_EQ(QueuedTimes(), (std::vector<std::int32_t>{-462}));
  // Forgets what the first block recorded, so the list below holds the second block alone.
  plugin.Clear();
  Process(512);
  EXPECT_EQ(plugin.Events(), (std::vector<std::vector<int>>{{2}}));
}

TEST_F(MIDIScheduling, RemovingEventsShrinksTheStorageButNotBelowTheReserve) {
  struct Row {
    const char* what;
    std::int32_t events;
    std::int32_t first;
    std::int32_t last;
    bool shrink;
    bool reserved;
    std::vector<std::int32_t> left;
    std::int32_t capacity;
  };
  // The range is inclusive at both ends. With shrinking, the storage falls to the smallest power
  // of two that holds what is left: three events keep 4 slots, two keep 2, none keep 0. An invalid
  // range removes nothing and leaves the 8 slots as they were.
  const Row rows[] = {
      {"the first two", 5, 0, 1, true, false, {2, 3, 4}, 4},
      {"all, storage freed", 3, 0, 2, true, false, {}, 0},
      {"two left", 5, 1, 3, true, false, {0, 4}, 2},
      {"last cut to the queue", 5, 3, 100, true, false, {0, 1, 2}, 4},
      {"last before first", 5, 3, 2, true, false, {0, 1, 2, 3, 4}, 8},
      {"a negative first", 5, -1, 2, true, false, {0, 1, 2, 3, 4}, 8},
      {"without shrink", 5, 0, 3, false, false, {4}, 8},
      {"the reserve stays", 5, 0, 4, true, true, {}, 2048},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row starts from an empty queue without a reserve and with a known slot count, as the
    // rows share one plug-in.
    plugin.ClearMIDIQueue();
    plugin.SetMidiQueueReserve(0);
    plugin.GetMidiQueue().SetCount(row.reserved ? 0 : 8);
    if (row.reserved) plugin.ReserveProcessingStorage(512);
    for (int i = 0; i < row.events; ++i) Event(plugin, i, i);
    plugin.RemoveQueuedEvents(row.first, row.last, row.shrink);
    EXPECT_EQ(QueuedTimes(), row.left);
    EXPECT_EQ(plugin.GetMidiQueue().GetCount(), row.capacity);
  }
}

TEST_F(MIDIScheduling, TheQueueGrowsInPowersOfTwoUntilTheSetUpReservesIt) {
  std::vector<std::int32_t> capacities;
  plugin.GetMidiQueue().SetCount(0);
  for (int i = 0; i < 17; ++i) {
    Event(plugin, i, i);
    // Notes a capacity only when it changes; the 17th event no longer fits 16 slots and brings the
    // 32.
    if (capacities.empty() || capacities.back() != plugin.GetMidiQueue().GetCount()) {
      capacities.push_back(plugin.GetMidiQueue().GetCount());
    }
  }
  EXPECT_EQ(capacities, (std::vector<std::int32_t>{1, 2, 4, 8, 16, 32}));
  plugin.ReserveProcessingStorage(512);
  EXPECT_EQ(plugin.GetMidiQueue().GetCount(), 2048);
  EXPECT_EQ(QueuedTimes().size(), 17u);
}

TEST_F(MIDIScheduling, ABlockDropsWhatDoesNotFitAQueueTheSetUpHasNotReserved) {
  // Room for four events, with no reserve made.
  plugin.GetMidiQueue().SetCount(4);
  {
    // While this mark is set the queue may not allocate, so events 4 and 5 are dropped instead of
    // growing it.
    const YAudioThreadScope audioThread;
    AllocationCounter counter;
    for (int i = 0; i < 6; ++i) Event(plugin, i, i);
    if (AllocationCounter::kAvailable) {
      EXPECT_EQ(counter.GetCount(), 0);
    }
  }
  EXPECT_EQ(QueuedTimes(), (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(plugin.GetMidiQueue().GetCount(), 4);
  // Off the audio thread the queue grows as before.
  Event(plugin, 9, 9);
  // The fifth waiting event does not fit 4 slots, so they double.
  EXPECT_EQ(plugin.GetMidiQueue().GetCount(), 8);
  EXPECT_EQ(plugin.GetPendingMIDIEventCount(), 5);
}

}  // namespace
