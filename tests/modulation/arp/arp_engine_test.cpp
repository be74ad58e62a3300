/*
 * Presses keys on an arpeggiator, plays samples through it and compares the notes that come out
 * with a step grid worked out in integers. The ArpEngine fixture sets the tempo and rate that
 * StepStart assumes; a test then edits settings or the matrices of bank 1, presses keys, plays,
 * and reads the result through Timeline, NoteOnKeys or the plug-in's event list. Tests that run
 * tables of cases build a new ArpFixture per run, so that position, held keys and random state do
 * not carry over. Other tests cover what outlives a block: held counts, pending note-offs and the
 * reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "modulation/arp/ArpFixtures.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/midi/MIDIRecorder.h"

namespace {

// 44.1 kHz at 127 bpm and four steps a beat: a step lasts 661500 / 127 samples, so no step falls on
// a whole sample and no rounding of the running position can move one.
constexpr std::int64_t kStepNumerator = 661500;
constexpr std::int64_t kStepDenominator = 127;
// The product comes before the division, so only the final result is cut to a whole sample: step 1
// starts at 5208 and step 2 at 10417, not at twice 5208.
std::int64_t StepStart(std::int64_t k) { return k * kStepNumerator / kStepDenominator; }

class ArpEngine : public ::testing::Test, public ArpFixture {
 protected:
  ArpEngine() {
    // These values give the 661500 / 127 grid: 44100 * 60 / 127 samples a beat, in four steps. A
    // test that builds its own ArpFixture does not get them and has to repeat them, or StepStart
    // would not match its notes.
    plugin.sampleRate = 44100.0;
    plugin.transportRecord.tempo = 127.0;
    arp.RateValue = 4;
    arp.OctavesValue = 2;
  }
  void PressChord() {
    // The keys are pressed out of order on purpose: the expected notes come in pitch order, not in
    // the order of the presses.
    for (std::int32_t key : {64, 60, 67}) Press(key);
  }
  // Stops one sample short of the given step, so RunSteps(7) plays steps 0 to 6. A further call
  // goes on from there: RunSteps(1) and RunSteps(2) make 5207 + 10416 = 15623 samples, still short
  // of step 3 at 15625.
  void RunSteps(std::int32_t steps) { Play(StepStart(steps) - 1); }
};

TEST_F(ArpEngine, UpPlaysEachHeldNoteThenTheOctaveAboveOnTheStepGrid) {
  arp.StepsValue = 8;
  PressChord();
  RunSteps(7);
  const std::int32_t keys[] = {60, 64, 67, 72, 76, 79, 60};
  std::vector<ArpEvent> expected;
  for (std::int64_t k = 0; k < 7; ++k) {
    const std::uint8_t key = static_cast<std::uint8_t>(keys[k]);
    // Without a release, three held keys over two octaves give six notes, so the seventh step is
    // back at 60.
    expected.push_back({StepStart(k), 0x90, key, 127});
    // A full-length note ends two samples before the next step: trunc(step) - 2.
    expected.push_back({StepStart(k) + 5208 - 2, 0x80, key, 127});
  }
  EXPECT_EQ(Timeline(), expected);
}

// Each row plays 12 steps with only 8 columns in use. The order runs on past column 8, while a
// sequence length of 4 or 5 cuts it short and starts it again.
TEST_F(ArpEngine, GeneratorsWalkTheirOwnOrderWhateverTheStepCount) {
  struct Row {
    std::int32_t noteRow, sequenceLength;
    std::vector<std::int32_t> keys;
  };
  // The walked list is 60 64 67 72 76 79. Row 19 takes its 1st, 3rd and 5th notes and then the
  // others, and row 21 does so from the top. Row 22 turns round without repeating the end notes, a
  // cycle of 10, while row 23 plays them twice, a cycle of 12.
  const Row rows[] = {
      {18, 32, {60, 64, 67, 72, 76, 79, 60, 64, 67, 72, 76, 79}},
      {18, 4, {60, 64, 67, 72, 60, 64, 67, 72, 60, 64, 67, 72}},
      {19, 32, {60, 67, 76, 64, 72, 79, 60, 67, 76, 64, 72, 79}},
      {20, 32, {79, 76, 72, 67, 64, 60, 79, 76, 72, 67, 64, 60}},
      {21, 32, {79, 72, 64, 76, 67, 60, 79, 72, 64, 76, 67, 60}},
      {22, 32, {60, 64, 67, 72, 76, 79, 76, 72, 67, 64, 60, 64}},
      {23, 32, {60, 64, 67, 72, 76, 79, 79, 76, 72, 67, 64, 60}},
      {20, 5, {79, 76, 72, 67, 64, 79, 76, 72, 67, 64, 79, 76}},
  };
  for (const Row& row : rows) {
    ArpFixture run;
    run.plugin.sampleRate = 44100.0;
    run.plugin.transportRecord.tempo = 127.0;
    run.arp.RateValue = 4;
    run.arp.OctavesValue = 2;
    run.arp.StepsValue = 8;
    run.arp.SequenceLengthValue = row.sequenceLength;
    run.OnlyNoteRow(row.noteRow);
    for (std::int32_t key : {64, 60, 67}) run.Press(key);
    run.Play(StepStart(12) - 1);
    EXPECT_EQ(run.NoteOnKeys(), row.keys) << "row " << row.noteRow << " length " << row.sequenceLength;
  }
}

TEST_F(ArpEngine, FixedRowsPickSemitonesAboveTheLowestNoteOrAHeldNoteByPlace) {
  // Step j plays only row j: rows 0 to 12 are the lowest note plus 12 - j semitones, rows 13 to 16
  // the 2nd to 5th held note, counted round the chord.
  arp.StepsValue = 17;
  arp.OctavesValue = 1;
  YArpMatrices& bank = *arp.GetOrCreateBank(1);
  // Clears the default note row first; left set, it would add its own note to the steps.
  OnlyRow(bank.Notes, -1);
  for (std::int32_t j = 0; j < 17; ++j) bank.Notes[j][j] = 1;
  Press(64);
  Press(60);
  RunSteps(17);
  // With two keys held the places wrap: row 13 takes the 2nd note, 64, row 14 the 3rd, which is 60
  // again, row 15 gives 64 and row 16 gives 60.
  EXPECT_EQ(NoteOnKeys(), (std::vector<std::int32_t>{72, 71, 70, 69, 68, 67, 66, 65, 64, 63, 62, 61, 60, 64, 60, 64, 60}));
}

TEST_F(ArpEngine, TheAllNotesRowPlaysTheChordAtOneOffsetAndMoreRowsAddTheirNotes) {
  arp.OctavesValue = 1;
  YArpMatrices& bank = *arp.GetOrCreateBank(1);
  OnlyRow(bank.Notes, 24);
  bank.Notes[0][1] = 1;  // step 1 also plays the octave above the lowest note
  PressChord();
  RunSteps(2);
  const std::vector<ArpEvent> events = Timeline();
  std::vector<ArpEvent> ons;
  for (const ArpEvent& e : events) {
    if (e.status == 0x90) ons.push_back(e);
  }
  // The comparison depends on order: at step 1 the note of row 0 comes before the chord of row 24.
  EXPECT_EQ(ons, (std::vector<ArpEvent>{{0, 0x90, 60, 127},
                                        {0, 0x90, 64, 127},
                                        {0, 0x90, 67, 127},
                                        {StepStart(1), 0x90, 72, 127},
                                        {StepStart(1), 0x90, 60, 127},
                                        {StepStart(1), 0x90, 64, 127},
                                        {StepStart(1), 0x90, 67, 127}}));
}

TEST_F(ArpEngine, OctaveRowsShiftEachNoteAndAKeyOutsideMIDIIsSkippedForThatShiftOnly) {
  arp.OctavesValue = 1;
  YArpMatrices& bank = *arp.GetOrCreateBank(1);
  OnlyRow(bank.Octaves, 0);
  // Row 0 stays set, so a step plays two shifts of its note. Key 60 gives 84 and 48; key 110 would
  // give 134, above 127, and leaves only 98.
  for (auto& cell : bank.Octaves[3]) cell = 1;  // +2 and -1 octaves
  Press(110);
  Press(60);
  RunSteps(4);
  EXPECT_EQ(NoteOnKeys(), (std::vector<std::int32_t>{84, 48, 98, 84, 48, 98}));
}

TEST_F(ArpEngine, LengthVelocityAndChannelComeFromTheColumnAndTheSettings) {
  struct Row {
    std::int32_t lengthRow, velocityRow, channel;
    bool ignoreVelocity, noteLength8;
    std::int64_t length;
    std::uint8_t velocity, status;
  };
  // A step is 5208.66 samples. Length row 0 keeps all of it, row 2 half and row 3 a quarter, each
  // cut to a whole sample less two. NoteLength8 makes the quarter eight times longer: 10417.
  // Velocity row 1 is three quarters, so 127 becomes 95. Channel 0 sends on the same status as
  // channel 1, and a note without a velocity row is still sent, with velocity 0.
  const Row rows[] = {
      {0, 0, 0, true, false, 5206, 127, 0x90},
      // No length row: the note ends one sample after it began.
      {-1, 0, 0, true, false, 1, 127, 0x90},
      {2, 0, 1, true, false, 2604 - 2, 127, 0x90},
      {3, 1, 16, true, false, 1302 - 2, 95, 0x9F},
      // The held velocity 100 times 0.75.
      {0, 1, 5, false, false, 5206, 75, 0x94},
      {-1, -1, 0, true, false, 1, 0, 0x90},
      {3, 0, 0, true, true, 10417 - 2, 127, 0x90},
  };
  for (const Row& row : rows) {
    ArpFixture run;
    run.plugin.sampleRate = 44100.0;
    run.plugin.transportRecord.tempo = 127.0;
    run.arp.RateValue = 4;
    run.arp.ChannelValue = row.channel;
    run.arp.IgnoreVelocity = row.ignoreVelocity;
    run.arp.NoteLength8 = row.noteLength8;
    YArpMatrices& bank = *run.arp.GetOrCreateBank(1);
    OnlyRow(bank.Lengths, row.lengthRow);
    OnlyRow(bank.Velocities, row.velocityRow);
    run.Press(60, 100.0 / 127.0);
    run.Play(StepStart(4) - 1);
    const std::vector<ArpEvent> events = run.Timeline();
    ASSERT_GE(events.size(), 2u);
    const std::uint8_t off = static_cast<std::uint8_t>(0x80 | (row.status & 15));
    EXPECT_EQ(events[0], (ArpEvent{0, row.status, 60, row.velocity})) << row.lengthRow << " " << row.channel;
    // The status of a note-off lies below 0x90 on every channel. The first one belongs to the
    // first note, even when eightfold length lets the next step begin before it.
    const auto firstOff = std::find_if(events.begin(), events.end(), [](const ArpEvent& e) { return e.status < 0x90; });
    ASSERT_NE(firstOff, events.end());
    EXPECT_EQ(*firstOff, (ArpEvent{row.length, off, 60, row.velocity})) << row.lengthRow << " " << row.channel;
  }
}

TEST_F(ArpEngine, OneBlockSixtyFourSampleBlocksAndRandomBlocksGiveOneTimeline) {
  struct Setting {
    bool playing, autoReset;
    double shuffle;
  };
  const Setting settings[] = {{false, true, 0.0}, {true, false, 0.0}, {true, true, 1.3}, {false, true, 0.6}};
  for (const Setting& setting : settings) {
    std::vector<std::vector<ArpEvent>> timelines;
    for (std::int32_t split = 0; split < 3; ++split) {
      ArpFixture run;
      run.plugin.sampleRate = 44100.0;
      run.plugin.transportRecord.tempo = 127.0;
      run.plugin.transportRecord.position = 3.3;
      run.Playing(setting.playing);
      run.arp.RateValue = 5;
      run.arp.OctavesValue = 3;
      run.arp.StepsValue = 7;
      run.arp.AutoReset = setting.autoReset;
      run.arp.Shuffle.Value.Assign(setting.shuffle);
      run.arp.Shuffle.SyncApplied();
      run.arp.NoteLength8 = true;
      YArpMatrices& bank = *run.arp.GetOrCreateBank(1);
      // The cells are added to the default content, so steps can play several rows at once with
      // differing lengths, chances and octaves. That makes the run sensitive to the order in which
      // random numbers are drawn.
      for (std::int32_t step = 0; step < 32; ++step) {
        bank.Notes[17 + step % 8][step] = 1;
        bank.Lengths[step % 4][step] = 1;
        bank.Probabilities[step % 4][step] = 1;
        bank.Octaves[step % 5][step] = 1;
      }
      // Seeded anew for each run, so a failure with random blocks comes back the same way.
      std::mt19937 random(7);
      std::uniform_int_distribution<std::int32_t> length(1, 700);
      const std::function<std::int32_t()> blocks[] = {[] { return 8192; }, [] { return 64; },
                                                      [&] { return length(random); }};
      for (std::int32_t key : {60, 63, 67, 70}) run.Press(key, 0.5);
      run.Play(60000, blocks[split]);
      // The keys change between two Play calls, at sample 60000 in each of the three runs; a
      // change inside a block would depend on the split.
      run.Release(63);
      run.Press(72);
      run.Play(60000, blocks[split]);
      timelines.push_back(run.Timeline());
    }
    // Keeps three empty or nearly empty timelines from passing as equal.
    ASSERT_GT(timelines[0].size(), 40u);
    for (std::size_t split = 1; split < 3; ++split) {
      const auto& a = timelines[0];
      const auto& b = timelines[split];
      // This form of mismatch stops at the end of the shorter list. Both iterators have to be at
      // their ends for the lists to be equal, and the message below checks for the end before it
      // reads an event.
      const auto first = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
      EXPECT_TRUE(first.first == a.end() && first.second == b.end())
          << "split " << split << " playing " << setting.playing << " auto reset " << setting.autoReset
          << " shuffle " << setting.shuffle << ": " << (first.first != a.end() ? *first.first : ArpEvent{})
          << " against " << (first.second != b.end() ? *first.second : ArpEvent{});
    }
  }
}

TEST_F(ArpEngine, WithoutAProbabilityRowOneNoteInFiveDrawnFromTheSeededGeneratorPlays) {
  // 48 kHz, 3200 bpm and 24 steps a beat: 37.5 samples a step.
  plugin.sampleRate = 48000.0;
  SetTempo(3200.0);
  arp.RateValue = 9;
  arp.OctavesValue = 1;
  OnlyRow(arp.GetOrCreateBank(1)->Probabilities, -1);
  Press(60);
  constexpr std::int32_t kSteps = 10000;
  // The last step begins at 9999 * 37.5 = 374962.5 and the next would begin at 375000. Stopping at
  // 374990 gives exactly 10000 draws.
  Play(kSteps * 75 / 2 - 10);
  // The same draws, one a step, from an independent loop.
  std::uint64_t state = 235342;
  std::int32_t expected = 0;
  for (std::int32_t i = 0; i < kSteps; ++i) {
    // The product may overflow 64 bits. Unsigned arithmetic wraps at 2^64, a multiple of 2^48, so
    // the remainder is still exact.
    state = (state * 25214903917ull + 11) % (1ull << 48);
    if ((state >> 16) % 5 == 0) ++expected;
  }
  const std::size_t played = NoteOnKeys().size();
  EXPECT_EQ(played, static_cast<std::size_t>(expected));
  // About 2000 of 10000 are due. The bounds catch a wrong share that the engine and the loop above
  // would have in common.
  EXPECT_GT(played, 1800u);
  EXPECT_LT(played, 2200u);
}

TEST_F(ArpEngine, WithNoNotesHeldTheStepsStillAdvance) {
  arp.StepsValue = 8;
  arp.OctavesValue = 1;
  YArpMatrices& bank = *arp.GetOrCreateBank(1);
  OnlyRow(bank.Notes, -1);
  for (std::int32_t step = 0; step < 8; ++step) bank.Notes[step][step] = 1;  // step j: 12 - j above
  Press(60);
  RunSteps(1);
  Release(60);
  RunSteps(2);
  Press(60);
  // AutoReset restarts the sequence on the current step: step 0 again.
  RunSteps(1);
  EXPECT_EQ(NoteOnKeys(), (std::vector<std::int32_t>{72, 72}));
  arp.AutoReset = false;
  Release(60);
  RunSteps(3);
  Press(60);
  RunSteps(1);
  // The restart put step 0 on the fourth grid point. Steps 1 to 3 pass in silence while no key is
  // held, and the next press finds step 4, which plays 12 - 4 = 8 semitones above 60.
  EXPECT_EQ(NoteOnKeys().back(), 72 - 4) << "step 4 of the running sequence";
}

TEST_F(ArpEngine, HoldLatchesOnNoteOnsAndIgnoresNoteOffs) {
  arp.HoldValue = true;
  arp.OctavesValue = 1;
  Press(60);
  Release(60);
  Press(64);
  EXPECT_EQ(arp.HeldCounts[60], 1);
  EXPECT_EQ(arp.HeldCounts[64], 1);
  Press(60);  // a second press releases the key
  EXPECT_EQ(arp.HeldCounts[60], 0);
  RunSteps(3);
  EXPECT_EQ(NoteOnKeys(), (std::vector<std::int32_t>{64, 64, 64}));

  // Without Hold the presses count and a release takes one away, down to 0.
  arp.HoldValue = false;
  Press(62);
  Press(62);
  Release(62);
  EXPECT_EQ(arp.HeldCounts[62], 1);
  // Cleared by hand, so that the check below sees only what the releases do. The second of them
  // finds the count at 0 and has to leave it there.
  arp.HeldChanged = false;
  Release(62);
  Release(62);
  EXPECT_EQ(arp.HeldCounts[62], 0);
  EXPECT_FALSE(arp.HeldChanged) << "a release does not restart the sequence";
}

TEST_F(ArpEngine, ResetDeliversThePendingNoteOffsAndRewindsTheEngine) {
  MIDIRecorder attached;
  plugin.AttachProcessor(&attached);
  Press(60);
  // A full-length note ends at sample 5206, so after 1000 samples its note-off still waits in the
  // list.
  Play(1000);  // the first note is sounding; its end is pending
  ASSERT_EQ(plugin.events.size(), 1u);
  ASSERT_EQ(attached.log.size(), 1u);
  ASSERT_EQ(plugin.ChannelHeldCounts[0], 1);
  arp.Reset();
  // Outside a block the host output is left alone; the processors and the plug-in end the note.
  EXPECT_EQ(plugin.events.size(), 1u);
  EXPECT_EQ(attached.log.back(), "note 0 60 off 127 0/0 0");
  EXPECT_EQ(plugin.ChannelHeldCounts[0], 0);
  EXPECT_EQ(arp.HeldCounts[60], 0);
  EXPECT_EQ(arp.StoredPosition, -10.0);
  EXPECT_EQ(arp.RandomState, YArp::kRandomSeed);

  Press(60);
  Play(1000);
  {
    // While this scope lives the thread counts as being inside a block, and the note-off goes to
    // the host output stamped with the block start, 5000.
    YAudioThreadScope block;
    plugin.blockStart = 5000;
    arp.Reset();
  }
  EXPECT_EQ(plugin.events.back(), (ArpEvent{5000, 0x80, 60, 127})) << "inside a block it reaches the host at once";
  Play(20000);
  // Two note-ons and one note-off. Reset also dropped the held key, so the further samples start
  // no note.
  EXPECT_EQ(plugin.events.size(), 3u) << "nothing pending is sent twice";
  // The recorder is a local and is destroyed before the fixture's plug-in, which must not keep a
  // pointer to it.
  plugin.DetachProcessor(&attached);
}

TEST_F(ArpEngine, SwitchedOffWithANoteSoundingTheNextBlockEndsIt) {
  Press(60);
  Play(1000);
  ASSERT_EQ(plugin.events.size(), 1u);
  arp.EnabledValue = false;
  Play(64);
  EXPECT_EQ(plugin.events.back(), (ArpEvent{1000, 0x80, 60, 127})) << "at the start of the block";
  Play(20000);
  // Key 60 is still held here, yet no new note begins while the arpeggiator is off.
  EXPECT_EQ(plugin.events.size(), 2u);
}

TEST_F(ArpEngine, AFullPendingListEndsNotesEarlyUntilTheUpdateStepGivesItMoreRoom) {
  // Every note row over a hundred held keys in five octaves, each note eight steps long: more
  // note-offs in flight than the first room holds.
  plugin.sampleRate = 48000.0;
  plugin.transportRecord.tempo = 120.0;
  arp.OctavesValue = 1;
  arp.NoteLength8 = true;
  YArpMatrices& bank = *arp.GetOrCreateBank(1);
  // All rows and columns are set, so one step asks for hundreds of notes, and notes of eight steps
  // overlap those of the seven steps before.
  for (auto& row : bank.Notes) std::fill(std::begin(row), std::end(row), 1);
  for (auto& row : bank.Octaves) std::fill(std::begin(row), std::end(row), 1);
  for (std::int32_t key = 14; key < 114; ++key) Press(key);
  const auto earlyEnds = [this](std::int64_t from) {
    std::int32_t early = 0;
    for (const ArpEvent& e : plugin.events) {
      // A step is 6000 samples here, so a regular end falls at 5998 within a step. An early end is
      // told by its time: the last sample before a multiple of 64.
      if (e.time >= from && e.status == 0x80 && (e.time + 1) % 64 == 0 && e.time % 6000 != 5998) ++early;
    }
    return early;
  };
  Play(16 * 6000);
  EXPECT_GT(earlyEnds(0), 0);
  EXPECT_EQ(arp.GetPendingCapacity(), static_cast<std::size_t>(YArp::kPendingCapacity));
  // The list grows only here, in the update step; playing 16 steps with a full list left its
  // capacity as it was.
  arp.ProcessUpdate();
  EXPECT_EQ(arp.GetPendingCapacity(), static_cast<std::size_t>(2 * YArp::kPendingCapacity));
  const std::int64_t grown = now;
  Play(16 * 6000);
  EXPECT_EQ(earlyEnds(grown), 0);
  // However it ended, every note that began has ended or waits in the list.
  std::int64_t sounding = 0;
  // All notes are on the first channel, so a status other than 0x90 is a note-off.
  for (const ArpEvent& e : plugin.events) sounding += e.status == 0x90 ? 1 : -1;
  arp.Reset();
  EXPECT_GE(sounding, 0);
}

TEST_F(ArpEngine, EveryPassOverTheFirstStepResetsTheModulators) {
  auto* lfo = new FakeLFO;
  plugin.GetLfos().Append(lfo);
  arp.StepsValue = 4;
  Press(60);
  RunSteps(9);  // steps 0, 4 and 8 are first steps
  EXPECT_GE(lfo->resets, 3);
  const std::int32_t before = lfo->resets;
  // Plays on to one sample before step 10, so step 9 is the only step in this stretch.
  Play(StepStart(10) - StepStart(9));
  EXPECT_EQ(lfo->resets, before) << "step 9 is no first step";
}

}  // namespace
