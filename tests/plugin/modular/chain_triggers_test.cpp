/*
 * Checks how a chain processor's triggers and filters treat MIDI events, with time and chance
 * under the test's control. The fixture replaces the millisecond clock by a variable, and tests
 * preset the shared random state so that the next draw is known. Most tests ask a processor's
 * trigger method directly: its answer says whether the event passes, while notes the trigger makes
 * itself land in the module's list. The last two go through the plug-in, whose steps and routing
 * have to be built before it can filter or deliver a note.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "ChainModules.h"
#include "foundation/math/SharedRandomState.h"
#include "platform/PlatformClock.h"
#include "plugin/modular/YModularProcessor.h"

namespace {

using Processor = YAudioPluginModular::Processor;

// The millisecond clock the triggers read, set by each test.
std::uint32_t now = 0;
// A plain function, since the clock source is set by function pointer; it reads now at each call,
// so a test moves time by assignment.
std::uint32_t TestClock() { return now; }

// Installs the test clock for one test. The setter returns the source it replaces, and the
// destructor puts that back so later tests do not read a stopped clock.
class ChainTriggers : public ChainFixture {
 public:
  ChainTriggers() : previousClock(platform::SetMillisecondSource(&TestClock)) {}
  ~ChainTriggers() override { platform::SetMillisecondSource(previousClock); }

  // Key and channel are narrowed to signed bytes, which leaves room for a key of -1. Channels
  // count from 0 here, while a processor's midiChannel setting counts from 1.
  static YMIDINoteEvent Note(std::uint8_t kind, std::int32_t key, double velocity, std::int32_t channel = 0) {
    YMIDINoteEvent note;
    note.kind = kind;
    note.key = static_cast<std::int8_t>(key);
    note.velocity = velocity;
    note.channel = static_cast<std::int8_t>(channel);
    return note;
  }
  // The generator state whose next draw is draw (the state's bits 16 to 47).
  static std::uint64_t StateBefore(std::uint32_t draw) {
    // The generator steps a 48-bit state as next = state * a + 0xB. To choose the draw, this runs
    // the step backwards: subtract 0xB, then multiply by the inverse of a, which exists because a
    // is odd.
    constexpr std::uint64_t a = 0x5DEECE66Dull;
    std::uint64_t inverse = a;  // Newton's iteration for a^-1 mod 2^64
    // An odd number is its own inverse in the lowest 3 bits, and each round doubles the correct
    // bits: 3, 6, 12, 24, 48, 96. Five rounds thus cover 64 bits and the sixth changes nothing.
    // Unsigned overflow supplies the modulus.
    for (int i = 0; i < 6; ++i) inverse *= 2 - a * inverse;
    const std::uint64_t next = std::uint64_t{draw} << 16;
    // An inverse modulo 2^64 also holds modulo 2^48, so masking the product gives the wanted
    // state. The new state's low 16 bits are chosen as 0, as the draw does not include them.
    return ((next - 0xB) * inverse) & 0xFFFFFFFFFFFFull;
  }

  platform::MillisecondSource previousClock;
};

// A note passes when its draw does not exceed the probability. A certain note must leave the
// random state untouched, so that other users of the shared generator see the same sequence.
TEST_F(ChainTriggers, TheNoteProbabilityDrawsOnlyBelowCertainty) {
  Processor& processor = Add(addHalf, 0, 0);
  const YMIDINoteEvent on = Note(YMIDINoteEvent::NoteOn, 60, 0.5);
  SharedRandomState.store(12345);
  processor.triggerProbability = 1.0;
  EXPECT_TRUE(processor.TriggerFromNote(on));
  EXPECT_EQ(SharedRandomState.load(), 12345u);  // no draw at all
  processor.triggerProbability = 0.0;
  SharedRandomState.store(StateBefore(1));
  EXPECT_FALSE(processor.TriggerFromNote(on));
  // The state has moved on, which proves that the refusal came from a draw.
  EXPECT_NE(SharedRandomState.load(), StateBefore(1));
  // Only a draw of exactly 0 lets a note through at probability 0; the largest draw counts as 0.
  SharedRandomState.store(StateBefore(0));
  EXPECT_TRUE(processor.TriggerFromNote(on));
  SharedRandomState.store(StateBefore(0xFFFFFFFFu));
  EXPECT_TRUE(processor.TriggerFromNote(on));
  // The two draws lie just above and just below half of the 32-bit range, so they pin the
  // comparison at 0.5 from both sides.
  processor.triggerProbability = 0.5;
  SharedRandomState.store(StateBefore(0x80000001u));
  EXPECT_FALSE(processor.TriggerFromNote(on));
  SharedRandomState.store(StateBefore(0x7FFFFFFFu));
  EXPECT_TRUE(processor.TriggerFromNote(on));
}

// With triggerNoteOff set, a released key starts a note. Its velocity is the note-off's own if
// that is not 0 and no override is set, otherwise the one from the chosen source.
TEST_F(ChainTriggers, ANoteOffTriggersANoteWhoseVelocityFollowsTheSource) {
  struct Row {
    const char* name;
    std::int32_t source;
    bool override;
    std::uint32_t onTime;
    std::uint32_t offTime;
    double offVelocity;
    double expected;
  };
  // By length, velocity falls from 1 by 0.1 a second: 6000 - 5000 = 1000 ms gives 0.9. In the
  // wrapped row, 0xFFFFFE0C is 500 ms before the counter returns to 0, so unsigned subtraction
  // gives 1000 ms again. After 15 s the formula would give -0.5, which is held at 0.
  const Row rows[] = {
      {"Length, -0.1 a second, after 1000 ms", Processor::LengthVelocity, false, 5000, 6000, 0.0, 0.9},
      {"Length across the clock's wrap", Processor::LengthVelocity, false, 0xFFFFFE0Cu, 500, 0.0, 0.9},
      {"Length after 15 s stays at 0", Processor::LengthVelocity, false, 0, 15000, 0.0, 0.0},
      {"the note-on's velocity", Processor::NoteOnVelocity, false, 0, 10, 0.0, 0.75},
      {"constant", Processor::ConstantVelocity, false, 0, 10, 0.0, 1.0},
      {"the note-off's own velocity", Processor::ConstantVelocity, false, 0, 10, 0.25, 0.25},
      {"overridden", Processor::ConstantVelocity, true, 0, 10, 0.25, 1.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh processor for each row brings back default switches and an empty note list.
    plugin.ClearChain();
    Processor& processor = Add(addHalf, 0, 0);
    ChainModule& module = ModuleOf(processor);
    processor.triggerNoteOff = 1;
    processor.triggerVelocitySource = row.source;
    processor.triggerVelocityOverride = row.override ? 1 : 0;
    now = row.onTime;
    // The note-on passes and is remembered by key, with its time and velocity for the later
    // note-off. TriggerFromNote only answers here; it does not deliver the note, so the list stays
    // empty.
    EXPECT_TRUE(processor.TriggerFromNote(Note(YMIDINoteEvent::NoteOn, 64, 0.75, 3)));
    now = row.offTime;
    // The answer is false because the trigger has already given the module a note-on in place of
    // this note-off.
    EXPECT_FALSE(processor.TriggerFromNote(Note(YMIDINoteEvent::NoteOff, 64, row.offVelocity, 3)));
    ASSERT_EQ(module.notes.size(), 1u);
    EXPECT_EQ(module.notes[0].kind, YMIDINoteEvent::NoteOn);
    EXPECT_EQ(module.notes[0].key, 64);
    EXPECT_NEAR(module.notes[0].velocity, row.expected, 1e-12);
    ASSERT_EQ(module.GetPendingMIDIEventCount(), 1);
    const std::uint8_t* message = module.GetMidiQueue().GetItems()[0].message;
    // A matching note-off is left in the module's queue: status 0x80 joined with channel 3 gives
    // 0x83. The velocity is scaled to 127 and rounded, so 0.9 becomes 114.
    EXPECT_EQ(message[0], 0x83);
    EXPECT_EQ(message[1], 64);
    EXPECT_EQ(message[2], std::lrint(row.expected * 127.0));
    EXPECT_EQ(message[3], 1);
  }
}

TEST_F(ChainTriggers, NotesPassAsTheirSwitchesSay) {
  Processor& processor = Add(addHalf, 0, 0);
  ChainModule& module = ModuleOf(processor);
  const YMIDINoteEvent on = Note(YMIDINoteEvent::NoteOn, 61, 0.5);
  const YMIDINoteEvent off = Note(YMIDINoteEvent::NoteOff, 61, 0.0);
  now = 777;
  EXPECT_TRUE(processor.TriggerFromNote(on));
  // Velocity and time are stored in the plug-in under the key even though triggerNoteOff is not
  // set.
  EXPECT_EQ(plugin.noteVelocities[61], 0.5f);
  EXPECT_EQ(plugin.noteOnTimes[61], 777u);
  EXPECT_TRUE(processor.TriggerFromNote(off));  // TNoteOff off: delivered as usual
  processor.triggerNoteOn = 0;
  // A refused note-on is just dropped: nothing is handed to the module and nothing is queued.
  EXPECT_FALSE(processor.TriggerFromNote(on));
  EXPECT_TRUE(module.notes.empty());
  EXPECT_EQ(module.GetPendingMIDIEventCount(), 0);
}

// Runs the same table through the controller and the sustain pedal, as both share one rule.
// Crossing the middle upwards with the on switch starts note 60 and crossing back ends it; the off
// switch does the reverse.
TEST_F(ChainTriggers, ControllerAndPedalChangesToggleNote60) {
  struct Row {
    const char* name;
    bool on;
    bool off;
    std::vector<std::uint8_t> kinds;  // of the notes handed over by: 0.7, 0.8 (no change), 0.2
  };
  const Row rows[] = {
      {"on", true, false, {YMIDINoteEvent::NoteOn, YMIDINoteEvent::NoteOff}},
      {"off", false, true, {YMIDINoteEvent::NoteOff, YMIDINoteEvent::NoteOn}},
      {"both",
       true,
       true,
       {YMIDINoteEvent::NoteOn, YMIDINoteEvent::NoteOff, YMIDINoteEvent::NoteOff, YMIDINoteEvent::NoteOn}},
      {"neither", false, false, {}},
  };
  for (const bool pedal : {false, true}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(pedal ? "pedal " : "controller ") + row.name);
      // The new processor also starts with its controller low, so 0.7 counts as a change in each
      // row.
      plugin.ClearChain();
      Processor& processor = Add(addHalf, 0, 0);
      ChainModule& module = ModuleOf(processor);
      (pedal ? processor.triggerSustainOn : processor.triggerControllerOn) = row.on ? 1 : 0;
      (pedal ? processor.triggerSustainOff : processor.triggerControllerOff) = row.off ? 1 : 0;
      // 0.7 goes up, 0.8 stays up and adds nothing, 0.2 comes down. With both switches each
      // crossing gives two notes, the on switch's first: on, off, then off, on.
      for (const double value : {0.7, 0.8, 0.2}) {
        const bool answer = pedal ? processor.TriggerFromSustain(5, 1.5, 2, value >= 0.5)
                                  : processor.TriggerFromController(5, 1.5, 2, 66, value);
        // The event itself passes whatever notes it caused.
        EXPECT_TRUE(answer);
      }
      // Another controller changes nothing.
      EXPECT_TRUE(processor.TriggerFromController(5, 1.5, 2, 7, 1.0));
      ASSERT_EQ(module.notes.size(), row.kinds.size());
      for (std::size_t i = 0; i < row.kinds.size(); ++i) {
        EXPECT_EQ(module.notes[i].kind, row.kinds[i]) << i;
        // Key and velocity are fixed, while channel 2 and offset 5 come from the event.
        EXPECT_EQ(module.notes[i].key, 60);
        EXPECT_EQ(module.notes[i].velocity, 1.0);
        EXPECT_EQ(module.notes[i].channel, 2);
        EXPECT_EQ(module.notes[i].offset, 5);
      }
    }
  }
}

TEST_F(ChainTriggers, TheOtherEventKindsAlwaysPass) {
  Processor& processor = Add(addHalf, 0, 0);
  // The calls go through the filter base, the way a caller that knows just the interface would
  // make them.
  YMIDIFilter& filter = processor;
  YMIDINoteEvent pressure = Note(YMIDINoteEvent::Pressure, -1, 0.5);
  EXPECT_TRUE(filter.AcceptSostenuto(0, 0.0, 0, true, 1.0));
  EXPECT_TRUE(filter.AcceptMonoModeOn(0, 0.0, 0));
  EXPECT_TRUE(filter.AcceptAftertouch(pressure));
  EXPECT_TRUE(filter.AcceptProgramChange(0, 0.0, 0, 3));
  EXPECT_TRUE(filter.AcceptVolume(0, 0.0, 0, 0.5));
  EXPECT_TRUE(filter.AcceptPan(0, 0.0, 0, 0.5));
  EXPECT_TRUE(filter.AcceptPitchBend(0, 0.0, 0, 0.5));
}

// Changes one setting per row and asks the step's filter about one note. Range and velocity limits
// are inclusive, velocity limits are in units of 1/127, and a midiChannel of 6 means channel 5
// counted from 0.
TEST_F(ChainTriggers, TheNoteFilterOfAStep) {
  struct Row {
    const char* name;
    std::function<void(Processor&, YAudioPluginModular&)> change;
    YMIDINoteEvent note;
    bool accepted;
  };
  const auto note = [](std::int32_t channel, std::int32_t key, double velocity) {
    return Note(YMIDINoteEvent::NoteOn, key, velocity, channel);
  };
  const auto none = [](Processor&, YAudioPluginModular&) {};
  const Row rows[] = {
      {"defaults", none, note(5, 60, 0.5), true},
      {"its MIDI channel", [](Processor& p, YAudioPluginModular&) { p.midiChannel = 6; }, note(5, 60, 0.5), true},
      {"another MIDI channel", [](Processor& p, YAudioPluginModular&) { p.midiChannel = 5; }, note(5, 60, 0.5), false},
      {"below the note range", [](Processor& p, YAudioPluginModular&) { p.noteMin = 61; }, note(0, 60, 0.5), false},
      {"above the note range", [](Processor& p, YAudioPluginModular&) { p.noteMax = 59; }, note(0, 60, 0.5), false},
      {"pedal up refused",
       [](Processor& p, YAudioPluginModular&) { p.passWhileSustainUp = 0; },
       note(0, 60, 0.5),
       false},
      {"pedal down passes",
       [](Processor& p, YAudioPluginModular& owner) {
         p.passWhileSustainUp = 0;
         owner.SustainDown = true;
       },
       note(0, 60, 0.5),
       true},
      {"velocity at the lower limit",
       [](Processor& p, YAudioPluginModular&) { p.velocityMin = 64; },
       note(0, 60, 64.0 / 127.0),
       true},
      {"velocity below the lower limit",
       [](Processor& p, YAudioPluginModular&) { p.velocityMin = 64; },
       note(0, 60, 63.0 / 127.0),
       false},
      {"velocity above the upper limit",
       [](Processor& p, YAudioPluginModular&) { p.velocityMax = 100; },
       note(0, 60, 101.0 / 127.0),
       false},
      {"bypassed module", [](Processor& p, YAudioPluginModular&) { p.GetPlugin()->SetBypassValue(true); }, note(0, 60, 0.5),
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    plugin.ClearChain();
    // SustainDown belongs to the plug-in, so clearing the chain is not relied on to reset it;
    // otherwise the pedal row could affect later ones.
    plugin.SustainDown = false;
    Processor& processor = Add(addHalf, 0, 0);
    SetUp(2);
    ASSERT_EQ(plugin.GetStepCount(), 1);
    // The change comes after SetUp and without a rebuild, so the filter has to read these settings
    // at the time of the call.
    row.change(processor, plugin);
    EXPECT_EQ(plugin.AcceptsNote(0, row.note), row.accepted);
  }
  EXPECT_FALSE(plugin.AcceptsNote(7, note(0, 60, 0.5)));  // no such step
}

// Follows a note through the plug-in's delivery, where the module's MIDI input switch, its trigger
// and its channel can each stop it. The routing is rebuilt after changes to the input switch and
// the channel.
TEST_F(ChainTriggers, TheMIDIDeliveryAsksTheTriggersOfModulesWhoseInputIsOn) {
  Processor& processor = Add(addHalf, 0, 0);
  ChainModule& module = ModuleOf(processor);
  SetUp(2);
  YMIDINoteEvent on = Note(YMIDINoteEvent::NoteOn, 62, 0.5);
  plugin.ProcessNoteEvent(on, true);
  EXPECT_TRUE(module.notes.empty());  // the module's MIDI input is off
  processor.enableMIDIInput = 1;
  plugin.BuildRouting(false);
  plugin.ProcessNoteEvent(on, true);
  ASSERT_EQ(module.notes.size(), 1u);
  processor.triggerProbability = 0.0;
  // At probability 0 a draw of 7 refuses the note. No rebuild comes before this delivery, so the
  // probability is read when the note arrives.
  SharedRandomState.store(StateBefore(7));
  plugin.ProcessNoteEvent(on, true);
  EXPECT_EQ(module.notes.size(), 1u);  // dropped by the trigger
  // The trigger is certain again, so it cannot be what stops the next note: the channel is.
  processor.triggerProbability = 1.0;
  processor.midiChannel = 2;  // channel 1 only
  plugin.BuildRouting(false);
  plugin.ProcessNoteEvent(on, true);
  EXPECT_EQ(module.notes.size(), 1u);
}

}  // namespace
