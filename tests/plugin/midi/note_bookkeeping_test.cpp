/*
 * Checks that the held, sustained and sostenuto note counts stay consistent while notes, pedals,
 * all notes off and resets change them. A long random stream compares the counts with an
 * independent tally of sounding notes, and shorter tests cover lock nesting, filter predicates,
 * recovery from damaged counts and the fixed storage of the note tables. Messages enter as raw
 * MIDI bytes through Send. Played notes arrive through ProcessNoteEvent and generated note-offs
 * through ProcessNote_Locked, so the two can be counted apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "foundation/threads/YCriticalSection.h"
#include "plugin/midi/MIDIRecorder.h"
#include "plugin/midi/YMIDIFilter.h"

namespace {

using Note = std::tuple<int, int, int, double>;  // channel, key, kind, velocity

// Counts what the note handling sees: every note-on sounds, every note-off that is not held back
// ends one instance. A generated note-off is one that arrives through ProcessNote_Locked.
class Counter : public YMIDIProcessor {
 public:
  void ProcessNoteEvent(YMIDINoteEvent& note, bool perform) override {
    // Recorded before the base class runs, so the entry holds the note as it arrived, whatever the
    // handling does to it later.
    received.emplace_back(note.channel, note.key, note.kind, note.velocity);
    YMIDIProcessor::ProcessNoteEvent(note, perform);
  }
  void ProcessNote_Locked(YMIDINoteEvent& note) override {
    ++generated;
    YMIDIProcessor::ProcessNote_Locked(note);
  }
  void ProcessNote(YMIDINoteEvent& note) override {
    if (note.kind == YMIDINoteEvent::NoteOn) ++sounding[note.channel][note.key];
    // A note-off with the pedal flag set is held back, so the note goes on sounding. The later
    // generated note-off arrives without the flag and lowers the tally then.
    if (note.kind == YMIDINoteEvent::NoteOff && !note.pedal) --sounding[note.channel][note.key];
  }
  bool Send(std::uint8_t status, std::uint8_t first, std::uint8_t second) {
    const std::uint8_t message[4] = {status, first, second, 0};
    return ProcessMIDIEvent(0, message);
  }

  std::vector<Note> received;
  std::int64_t generated = 0;
  std::int32_t sounding[16][128] = {};
};

// Every count of channels 0 to 3 is non-negative, the key counts add up to the channel's count
// and agree with what the note handling saw sounding. The stream plays keys 46 to 59 only: the
// other keys are looked at now and then.
::testing::AssertionResult CountsAgree(const Counter& p, bool allKeys) {
  for (std::int32_t c = 0; c < 4; ++c) {
    std::int32_t sum = 0;
    // The narrow range keeps the check cheap enough to run after each message of the stream; the
    // full range would also show a count that landed on a wrong key.
    for (std::int32_t k = allKeys ? 0 : 46; k < (allKeys ? 128 : 60); ++k) {
      const std::int32_t held = p.GetNoteCount(YMIDIProcessorBase::HeldNotes, c, k);
      const std::int32_t sustained = p.GetNoteCount(YMIDIProcessorBase::SustainedNotes, c, k);
      const std::int32_t sostenuto = p.GetNoteCount(YMIDIProcessorBase::SostenutoNotes, c, k);
      if (held < 0 || sustained < 0 || sostenuto < 0 || held > p.ChannelHeldCounts[c])
        return ::testing::AssertionFailure() << "channel " << c << " key " << k << ": " << held << " " << sustained
                                             << " " << sostenuto << " of " << p.ChannelHeldCounts[c];
      // The tally comes from ProcessNote alone, so it does not depend on the tables being checked.
      if (held != p.sounding[c][k])
        return ::testing::AssertionFailure() << "channel " << c << " key " << k << " held " << held << ", sounding "
                                             << p.sounding[c][k];
      sum += held;
    }
    if (sum != p.ChannelHeldCounts[c])
      return ::testing::AssertionFailure() << "channel " << c << ": keys " << sum << ", channel "
                                           << p.ChannelHeldCounts[c];
  }
  return ::testing::AssertionSuccess();
}

TEST(NoteBookkeeping, ARandomStreamKeepsEveryCountConsistentAndAllNotesOffEndsEveryInstance) {
  Counter parent;
  Counter child;
  // The child takes channels 1 and 3 and keys 50 to 56, a part of what the stream plays, so its
  // counts must stay right while the parent handles notes the child never gets.
  child.ChannelMask = (1u << 1) | (1u << 3);
  child.LowestKey = 50;
  child.HighestKey = 56;
  parent.AttachProcessor(&child);
  // The fixed seed makes a failing message index repeatable. The draws use a plain remainder
  // because the library's distributions may give different numbers on different implementations.
  std::mt19937 random(20261219);
  auto draw = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::vector<Note> sent;
  for (std::int32_t i = 0; i < 100000; ++i) {
    const std::uint8_t channel = static_cast<std::uint8_t>(draw(4));
    const int roll = draw(1000);
    // Out of 1000 rolls, 450 are note-ons, 350 note-offs, 90 sustain, 80 sostenuto, 5 all notes
    // off and 25 pitch bends. Keys are drawn independently, so keys are struck again while held
    // and note-offs arrive for keys that are not held.
    if (roll < 450) {
      const std::uint8_t key = static_cast<std::uint8_t>(46 + draw(14));
      const std::uint8_t velocity = static_cast<std::uint8_t>(draw(128));
      parent.Send(0x90 | channel, key, velocity);
      // A note-on with velocity 0 counts as a note-off: it is expected as kind 0 with velocity
      // 0.0. The velocity must be formed by the same division by 127.0, since the comparison at
      // the end is exact.
      sent.emplace_back(channel, key, velocity != 0 ? 1 : 0, velocity / 127.0);
    } else if (roll < 800) {
      const std::uint8_t key = static_cast<std::uint8_t>(46 + draw(14));
      parent.Send(0x80 | channel, key, 64);
      sent.emplace_back(channel, key, 0, 64 / 127.0);
    } else if (roll < 890) {
      parent.Send(0xB0 | channel, 64, draw(2) != 0 ? 127 : 0);
    } else if (roll < 970) {
      parent.Send(0xB0 | channel, 66, draw(2) != 0 ? 127 : 0);
    } else if (roll < 975) {
      parent.Send(0xB0 | channel, 123, 0);
    } else {
      parent.Send(0xE0 | channel, 0, static_cast<std::uint8_t>(draw(128)));
    }
    ASSERT_TRUE(CountsAgree(parent, i % 1000 == 0)) << "after message " << i;
    ASSERT_TRUE(CountsAgree(child, i % 1000 == 0)) << "after message " << i;
  }
  std::int64_t outstanding = 0;
  for (std::int32_t c = 0; c < 4; ++c) outstanding += parent.ChannelHeldCounts[c];
  // Without notes still held, the all notes off below would have nothing to end and the test would
  // prove nothing.
  ASSERT_GT(outstanding, 0);
  const std::int64_t before = parent.generated;
  // Sent on channel 2, yet it ends the notes of all channels: the number of generated note-offs
  // must equal the held counts summed over channels 0 to 3.
  parent.Send(0xB2, 123, 0);
  EXPECT_EQ(parent.generated - before, outstanding);
  EXPECT_TRUE(CountsAgree(parent, true));
  for (std::int32_t c = 0; c < 16; ++c) {
    EXPECT_EQ(parent.ChannelHeldCounts[c], 0);
    EXPECT_EQ(child.ChannelHeldCounts[c], 0);
    EXPECT_FALSE(parent.IsChannelInUse(c));
  }
  std::vector<Note> filtered;
  for (const Note& note : sent) {
    const int channel = std::get<0>(note);
    const int key = std::get<1>(note);
    if ((channel == 1 || channel == 3) && key >= 50 && key <= 56) filtered.push_back(note);
  }
  // Equality also shows that generated note-offs do not pass through ProcessNoteEvent, since they
  // are not in the sent list.
  EXPECT_EQ(parent.received, sent);
  EXPECT_EQ(child.received, filtered);
}

// A recursive lock that counts its acquisitions and releases.
class CountingLock final : public YLockable {
 public:
  bool Lock(bool wait, bool exclusive) override {
    // A failed attempt returns before anything is counted, so locks and unlocks can balance.
    if (!inner.Lock(wait, exclusive)) return false;
    ++locks;
    maxDepth = std::max(maxDepth, ++depth);
    return true;
  }
  void Unlock(bool exclusive) override {
    // The counters change before inner is released, while this thread still holds it.
    ++unlocks;
    --depth;
    inner.Unlock(exclusive);
  }
  YCriticalSection inner;
  std::int32_t locks = 0;
  std::int32_t unlocks = 0;
  std::int32_t depth = 0;
  std::int32_t maxDepth = 0;
};

TEST(NoteBookkeeping, APedalReleaseEntersTheLockAgainAndLeavesItAsOftenAsItTookIt) {
  CountingLock lock;
  MIDIRecorder recorder;
  recorder.Lock = &lock;
  for (std::uint8_t key : {60, 64}) recorder.Send(0x90, key, 100);
  recorder.Send(0xB0, 64, 127);
  for (std::uint8_t key : {60, 64}) recorder.Send(0x80, key, 0);
  // Taken after both note-offs were held back by the pedal, so the comparison below sees just the
  // acquisitions made by the release.
  const std::int32_t before = lock.locks;
  recorder.Send(0xB0, 64, 0);
  EXPECT_EQ(recorder.log.back(), "note 0 64 off 0 0/0 0");
  EXPECT_GT(lock.locks, before);
  // The dispatch, the controller, the pedal event, then the generated note-off inside them.
  EXPECT_GE(lock.maxDepth, 4);
  EXPECT_EQ(lock.locks, lock.unlocks);
  EXPECT_EQ(lock.depth, 0);
  bool free = false;
  std::thread other([&] {
    // Goes to inner directly so that the probe does not alter the counters, and from another
    // thread because the lock is recursive.
    free = lock.inner.Lock(false, true);
    if (free) lock.inner.Unlock(true);
  });
  other.join();
  EXPECT_TRUE(free);
}

// Refuses the one predicate it is given.
class RefusingFilter final : public YMIDIFilter {
 public:
  explicit RefusingFilter(int refused) : refused(refused) {}
  bool AcceptNote(const YMIDINoteEvent&) override { return refused != 0; }
  bool AcceptController(std::int32_t, double, std::int32_t, std::uint8_t, double) override { return refused != 1; }
  bool AcceptSustain(std::int32_t, double, std::int32_t, bool, double) override { return refused != 2; }
  bool AcceptSostenuto(std::int32_t, double, std::int32_t, bool, double) override { return refused != 3; }
  bool AcceptMonoModeOn(std::int32_t, double, std::int32_t) override { return refused != 4; }
  bool AcceptAftertouch(const YMIDINoteEvent&) override { return refused != 5; }
  bool AcceptProgramChange(std::int32_t, double, std::int32_t, std::uint8_t) override { return refused != 6; }
  bool AcceptVolume(std::int32_t, double, std::int32_t, double) override { return refused != 7; }
  bool AcceptPan(std::int32_t, double, std::int32_t, double) override { return refused != 8; }
  bool AcceptPitchBend(std::int32_t, double, std::int32_t, double) override { return refused != 9; }
  int refused;
};

TEST(NoteBookkeeping, EachFilterPredicateHoldsBackItsOwnKindOfMessageOnly) {
  struct Row {
    std::array<std::uint8_t, 3> message;
    int predicate;
    const char* call;
  };
  // Each row pairs a message on channel 2 with the number of the predicate that guards it and the
  // log entry it causes. Key pressure and channel pressure share predicate 5; channel pressure has
  // no key and is logged with -1.
  const Row rows[] = {
      {{0x92, 60, 100}, 0, "note 2 60 on 100 1/1 0"},
      {{0xB2, 20, 64}, 1, "cc 2 20"},
      {{0xA2, 60, 10}, 5, "pressure 2 60"},
      {{0xD2, 10, 0}, 5, "pressure 2 -1"},
      {{0xC2, 3, 0}, 6, "program 2 3"},
      {{0xE2, 0, 0x50}, 9, "bend 2 0"},
  };
  for (const Row& row : rows) {
    // All ten predicates are tried against each message, so a message that also consulted a wrong
    // predicate would be missing from the child's log. The filter belongs to the child, so the
    // parent logs the call each time.
    for (int refused = 0; refused < 10; ++refused) {
      MIDIRecorder parent;
      MIDIRecorder child;
      RefusingFilter filter(refused);
      child.Filter = &filter;
      parent.AttachProcessor(&child);
      parent.Send(row.message[0], row.message[1], row.message[2]);
      const std::vector<std::string> expected =
          refused == row.predicate ? std::vector<std::string>{} : std::vector<std::string>{row.call};
      EXPECT_EQ(child.log, expected) << row.call << ", refusing " << refused;
      ASSERT_FALSE(parent.log.empty());
      EXPECT_EQ(parent.log[0], row.call);
    }
  }
}

TEST(NoteBookkeeping, CountsThatNoLongerAgreeResetTheProcessorWithoutNoteOffs) {
  MIDIRecorder recorder;
  recorder.Send(0x90, 60, 100);
  recorder.Send(0x90, 62, 100);
  // Damaged from outside: the channel claims fewer notes than one key holds.
  recorder.ChannelHeldCounts[0] = 0;
  recorder.Send(0x90, 60, 100);
  // Key 60 still holds one note while its channel claims none. The next note-on finds this, clears
  // the state and is not performed itself, so the log stays at two entries.
  EXPECT_EQ(recorder.log.size(), 2u);
  EXPECT_FALSE(recorder.IsChannelInUse(0));
  recorder.Send(0xB0, 123, 0);
  // The all notes off finds nothing held after the reset and adds its controller entry without any
  // note-off.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"note 0 60 on 100 1/1 0", "note 0 62 on 100 1/2 0", "cc 0 123"}));
}

}  // namespace

namespace {

// The audio thread must not allocate: every table exists from construction on and keeps its
// storage through notes on fresh channels, all notes off and resets.
TEST(NoteBookkeeping, TheTablesKeepTheStorageTheConstructorMade) {
  MIDIRecorder recorder;
  std::vector<const std::int32_t*> storage;
  for (const YMIDINoteTableBlock& block : recorder.NoteTables)
    for (const YMIDINoteTable& table : block) storage.push_back(table.entries);
  for (const std::int32_t* entries : storage) ASSERT_NE(entries, nullptr);
  // Strikes the even channels, leaving the odd ones unused until the notes on 15 and 1 below.
  // Those come after the all notes off and the reset, where a table made on demand would show up
  // as a new pointer.
  for (std::uint8_t c = 0; c < 16; c += 2) recorder.Send(0x90 | c, 60, 100);
  recorder.Send(0xB0, 66, 127);
  recorder.Send(0xB0, 123, 0);
  recorder.Send(0x9F, 61, 100);
  recorder.Send(0xB5, 126, 0);
  recorder.ResetAll();
  recorder.Send(0x91, 62, 100);
  std::size_t i = 0;
  // Must walk the tables in the same order as the loop that filled storage, since they are matched
  // by position.
  for (const YMIDINoteTableBlock& block : recorder.NoteTables)
    for (const YMIDINoteTable& table : block) EXPECT_EQ(table.entries, storage[i++]);
  EXPECT_TRUE(recorder.IsChannelInUse(1));
  // Channel 15 was struck before ResetAll and channel 1 after it, so just the latter is still in
  // use.
  EXPECT_FALSE(recorder.IsChannelInUse(15));
}

}  // namespace
