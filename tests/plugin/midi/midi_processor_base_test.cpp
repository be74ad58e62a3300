/*
 * Checks how a processor passes MIDI messages on to attached children: the gates in front of a
 * child (enabled flag, channel mask, filter, key range), the order of parent and child calls, the
 * values controllers store, and the release of the lock when a child throws. Recorders write their
 * calls to one shared log, and most of their overrides then go on to the base class, which stores
 * and forwards. Tests that read the log attach the children, clear it, send a message to the
 * parent and compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "foundation/system/YException.h"
#include "foundation/threads/YCriticalSection.h"
#include "plugin/midi/YMIDIFilter.h"
#include "plugin/midi/YMIDIProcessorBase.h"

namespace {

// Shared by all Recorders, so the order of entries shows the order of calls across parent and
// children. It outlives each test and must be cleared just before the message being examined, or
// older entries stay in it.
std::vector<std::string> calls;

class Recorder : public YMIDIProcessorBase {
 public:
  explicit Recorder(std::string name) : name(std::move(name)) {}
  void Reset() override {
    calls.push_back(name + " reset");
    YMIDIProcessorBase::Reset();
  }
  // Unlike the other overrides here, this one does not go on to the base class.
  void ProcessNote(YMIDINoteEvent&) override { calls.push_back(name + " note"); }
  void ProcessProgramChange(std::int32_t offset, double position, std::int32_t channel, std::uint8_t program) override {
    calls.push_back(name + " program");
    // Thrown after the log entry and before the base class runs, so the exception leaves through
    // the parent's dispatch while that is still under way.
    if (throws) throw YException(YString("child failed"));
    YMIDIProcessorBase::ProcessProgramChange(offset, position, channel, program);
  }
  void ProcessVolume(std::int32_t offset, double position, std::int32_t channel, double value) override {
    calls.push_back(name + " volume");
    YMIDIProcessorBase::ProcessVolume(offset, position, channel, value);
  }
  void ProcessAllNotesOff(std::int32_t offset, double position) override {
    calls.push_back(name + " all notes off");
    YMIDIProcessorBase::ProcessAllNotesOff(offset, position);
  }
  std::string name;
  bool throws = false;
};

class Filter final : public YMIDIFilter {
 public:
  bool AcceptNote(const YMIDINoteEvent&) override { return answer; }
  bool AcceptController(std::int32_t, double, std::int32_t, std::uint8_t, double) override { return answer; }
  bool AcceptSustain(std::int32_t, double, std::int32_t, bool, double) override { return answer; }
  bool AcceptSostenuto(std::int32_t, double, std::int32_t, bool, double) override { return answer; }
  bool AcceptMonoModeOn(std::int32_t, double, std::int32_t) override { return answer; }
  bool AcceptAftertouch(const YMIDINoteEvent&) override { return answer; }
  bool AcceptProgramChange(std::int32_t, double, std::int32_t, std::uint8_t) override { return answer; }
  bool AcceptVolume(std::int32_t, double, std::int32_t, double) override { return answer; }
  bool AcceptPan(std::int32_t, double, std::int32_t, double) override { return answer; }
  bool AcceptPitchBend(std::int32_t, double, std::int32_t, double) override { return answer; }
  bool answer = true;
};

TEST(MIDIProcessorBase, AChildGetsAChannelMessageOnlyWhenEnabledMaskedInAndAccepted) {
  struct Row {
    bool enabled;
    std::uint32_t mask;
    int filter;  // 0 none, 1 accepts, 2 refuses
    bool called;
  };
  // The message goes out on channel 3, so bit 3 of the mask decides: 1u << 2 is 4 and lacks it, 1u
  // << 3 is 8 and has it.
  const Row rows[] = {{true, 0xFFFFFFFF, 0, true}, {false, 0xFFFFFFFF, 0, false}, {true, 1u << 2, 0, false},
                      {true, 1u << 3, 0, true},    {true, 0xFFFFFFFF, 1, true},  {true, 0xFFFFFFFF, 2, false}};
  for (const Row& row : rows) {
    Recorder parent("parent");
    Recorder child("child");
    Filter filter;
    filter.answer = row.filter == 1;
    child.Enabled = row.enabled;
    child.ChannelMask = row.mask;
    if (row.filter != 0) child.Filter = &filter;
    parent.AttachProcessor(&child);
    calls.clear();
    parent.ProcessVolume(0, 0.0, 3, 0.75);
    const bool called = std::find(calls.begin(), calls.end(), "child volume") != calls.end();
    EXPECT_EQ(called, row.called) << row.enabled << " " << row.mask << " " << row.filter;
    EXPECT_EQ(parent.Volume, 0.75);
    // A child that is held back keeps its initial 0.5, because the base class call that stores the
    // volume is not reached.
    EXPECT_EQ(child.Volume, row.called ? 0.75 : 0.5);
  }
}

TEST(MIDIProcessorBase, ChildrenAreServedBeforeTheProcessorItself) {
  Recorder parent("parent");
  Recorder first("first");
  Recorder second("second");
  parent.AttachProcessor(&first);
  parent.AttachProcessor(&second);
  calls.clear();
  parent.ProcessAllNotesOff(0, 0.0);
  // Each child finishes its own all notes off, reset included, before the parent resets. The
  // parent's reset then reaches the children again, which is why each child logs two resets.
  EXPECT_EQ(calls, (std::vector<std::string>{"parent all notes off", "first all notes off", "first reset",
                                             "second all notes off", "second reset", "parent reset", "first reset",
                                             "second reset"}));
}

TEST(MIDIProcessorBase, ControllersOfTheProcessorAnswerTrueAndStoreTheirValues) {
  Recorder processor("p");
  EXPECT_TRUE(processor.ProcessMIDIController(0, 0.0, 0, 7, 0.25));
  EXPECT_EQ(processor.Volume, 0.25);
  EXPECT_TRUE(processor.ProcessMIDIController(0, 0.0, 0, 10, 1.0));
  EXPECT_EQ(processor.Pan, 1.0);
  // The pedal switches at exactly 0.5: this value counts as down, 0.4999 below as up.
  EXPECT_TRUE(processor.ProcessMIDIController(0, 0.0, 0, 64, 0.5));
  EXPECT_TRUE(processor.SustainDown);
  EXPECT_TRUE(processor.ProcessMIDIController(0, 0.0, 0, 64, 0.4999));
  EXPECT_FALSE(processor.SustainDown);
  EXPECT_FALSE(processor.ProcessMIDIController(0, 0.0, 0, 20, 0.5));
  processor.ProcessPitchBend(0, 0.0, 0, -0.5);
  EXPECT_EQ(processor.PitchBend, -0.5);
}

TEST(MIDIProcessorBase, AThrowingChildReleasesTheLock) {
  YCriticalSection lock;
  Recorder parent("parent");
  Recorder child("child");
  child.throws = true;
  parent.Lock = &lock;
  parent.AttachProcessor(&child);
  EXPECT_THROW(parent.ProcessProgramChange(0, 0.0, 0, 5), YException);
  bool taken = false;
  // Tried from a second thread without waiting, because a lock its holder may enter again would
  // let this thread in even if it were still held.
  std::thread other([&] {
    taken = lock.Lock(false, true);
    if (taken) lock.Unlock(true);
  });
  other.join();
  EXPECT_TRUE(taken);
}

TEST(MIDIProcessorBase, NotesRespectTheKeyRangeAndReachTheProcessor) {
  Recorder parent("parent");
  Recorder child("child");
  child.LowestKey = 60;
  child.HighestKey = 72;
  parent.AttachProcessor(&child);
  for (std::int8_t key : {59, 60, 72, 73}) {
    calls.clear();
    YMIDINoteEvent note;
    note.key = key;
    note.kind = YMIDINoteEvent::NoteOn;
    parent.ProcessNoteEvent(note, true);
    // Two entries mean child and parent, one means the parent alone. Both ends of the range belong
    // to it: 60 and 72 reach the child, 59 and 73 do not.
    const bool childCalled = calls.size() == 2;
    EXPECT_EQ(childCalled, key >= 60 && key <= 72) << int(key);
    EXPECT_EQ(calls.back(), "parent note");
  }
}

}  // namespace
