/*
 * Checks how MIDI messages move plug-in parameters through controllers and note controllers, and
 * which notes the arpeggiator keeps to itself. The controller tests aim a controller at the "Gain"
 * or "Switch" row, send raw messages through Message or call ApplyMIDIController, and read the
 * parameter back. Events that are scheduled or queued arrive only as NextSubBlockLength steps
 * through time. Channels in status bytes count from 0, while a controller's Channel setting counts
 * from 1 and uses 0 for no fixed channel.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ControllerFixtures.h"
#include "support/StringPrinting.h"

namespace {

// The 7-bit controller byte whose normalised value ((b - 1) / 126) lies nearest x.
std::uint8_t ByteFor(double x) { return static_cast<std::uint8_t>(x * 126.0 + 1.5); }

class MIDIControllerInput : public ::testing::Test, public ControllerFixture {
 protected:
  YMIDIController& AimedAtGain(std::int32_t i = 0) {
    YMIDIController& c = plugin->Controller(i);
    plugin->Aim(c, "Gain");
    return c;
  }
  double Gain() const { return plugin->gain.GetNormalized(); }
  void SetGain(double x) { plugin->gain.SetNormalized(x); }
};

TEST_F(MIDIControllerInput, RangeModesMapTheValueOntoTheTarget) {
  struct Row {
    std::int32_t mode;
    bool invert;
    double v, m, r;
    double expected[4];  // for x = 0, 0.25, 0.5, 1
  };
  // By hand, with h = R / 2: e = 2x - 1 (negated with Invert), t = e / 2 + 1 / 2.
  const Row rows[] = {
      {0, false, 0.1, 0.9, 0.4, {0.0, 0.05, 0.1, 0.2}},  // 0.1 + e * min(0.1, 0.9, 0.2)
      {0, true, 0.1, 0.9, 0.4, {0.2, 0.15, 0.1, 0.0}},
      {1, false, 0.1, 0.9, 0.4, {0.0, 0.1, 0.2, 0.4}},  // centre moved in to 0.2, +- 0.2
      {1, true, 0.1, 0.9, 0.4, {0.4, 0.3, 0.2, 0.0}},
      {2, false, 0.1, 0.9, 0.4, {0.1, 0.2, 0.3, 0.5}},  // up from 0.1 by at most 0.4
      {2, true, 0.1, 0.9, 0.4, {0.5, 0.4, 0.3, 0.1}},
      {2, false, 0.8, 0.9, 0.4, {0.8, 0.85, 0.9, 1.0}},  // limited by 1 - V
      {3, false, 0.1, 0.9, 0.4, {0.1, 0.075, 0.05, 0.0}},  // down by at most V
      {3, true, 0.1, 0.9, 0.4, {0.0, 0.025, 0.05, 0.1}},
      {4, false, 0.1, 0.9, 0.4, {0.1, 0.3, 0.5, 0.9}},
      {4, true, 0.1, 0.9, 0.4, {0.9, 0.7, 0.5, 0.1}},
      {4, true, 0.2, 0.8, 1.0, {0.8, 0.65, 0.5, 0.2}},
      {1, false, 0.3, 0.9, 1.0, {0.0, 0.25, 0.5, 1.0}},  // h = 0.5 pins the centre: x itself
      {4, false, 0.9, 0.1, 1.0, {0.9, 0.7, 0.5, 0.1}},  // MaxValue below Value runs downwards
      {7, false, 0.1, 0.9, 0.4, {0.1, 0.1, 0.1, 0.1}},  // no such mode: Value
      {-1, true, 0.6, 0.9, 0.4, {0.6, 0.6, 0.6, 0.6}},
  };
  const double xs[4] = {0.0, 0.25, 0.5, 1.0};
  YMIDIController& c = AimedAtGain();
  for (bool interpolated : {true, false}) {
    for (const Row& row : rows) {
      c.RangeMode = row.mode;
      c.Invert.SetNormalized(row.invert ? 1.0 : 0.0);
      c.Value.Value.Assign(row.v);
      c.MaxValue.Value.Assign(row.m);
      c.Range.Value.Assign(row.r);
      c.Interpolated = interpolated;
      for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("mode " + std::to_string(row.mode) + (row.invert ? " inverted" : "") + " x " +
                     std::to_string(xs[k]) + (interpolated ? " interpolated" : ""));
        // 0.123 is no row's result, so a call that leaves the target alone cannot pass.
        SetGain(0.123);
        plugin->ApplyMIDIController(c, xs[k], 0, 1);
        EXPECT_NEAR(Gain(), row.expected[k], 1e-12);
        // An interpolated move reaches the applied value through the inbox, at the next block's start.
        plugin->DrainRowChangesIfFree();
        EXPECT_NEAR(plugin->gain.GetAppliedNormalized(), row.expected[k], 1e-12);
      }
    }
  }
}

TEST_F(MIDIControllerInput, AControllerWithoutAValidTargetChangesNothing) {
  YMIDIController& c = AimedAtGain();
  SetGain(0.4);
  for (std::int32_t row : {-1, plugin->GetRowCount(), 1 << 30}) {
    c.TargetIndex = row;
    for (bool toggle : {false, true}) {
      c.Toggle = toggle;
      plugin->ApplyMIDIController(c, 1.0, 0, 1);
      plugin->ApplyMIDIController(c, 0.0, 0, 1);
    }
  }
  EXPECT_DOUBLE_EQ(Gain(), 0.4);
}

TEST_F(MIDIControllerInput, AToggleFlipsItsTargetOnEveryRisingCrossingOfTheMiddle) {
  YMIDIController& c = plugin->Controller(0);
  plugin->Aim(c, "Switch");
  c.Toggle = true;
  c.Controller.Value.Assign(20);
  std::vector<bool> states;
  // Only 0.7 and 0.6 arrive from below the middle: the first switches on, 0.9 is no new crossing,
  // 0.3 merely re-arms the toggle, and 0.6 switches off.
  for (double x : {0.2, 0.7, 0.9, 0.3, 0.6}) {
    plugin->Message(0xB0, 20, ByteFor(x));
    states.push_back(plugin->onOff.Get());
  }
  EXPECT_EQ(states, (std::vector<bool>{false, true, true, true, false}));
  // With Trigger as well, every message flips it.
  c.Trigger = true;
  states.clear();
  for (double x : {0.2, 0.7, 0.9}) {
    plugin->Message(0xB0, 20, ByteFor(x));
    states.push_back(plugin->onOff.Get());
  }
  EXPECT_EQ(states, (std::vector<bool>{true, false, true}));
}

TEST_F(MIDIControllerInput, ATriggerPressQueuesItsReleaseWhichSetsTheTargetBack) {
  YMIDIController& c = AimedAtGain();
  c.Trigger = true;
  c.Controller.Value.Assign(20);
  plugin->Message(0xB3, 20, 127);
  EXPECT_DOUBLE_EQ(Gain(), 1.0);
  ASSERT_EQ(plugin->GetPendingMIDIEventCount(), 1);
  const auto& queued = plugin->GetMidiQueue().GetItems()[0];
  EXPECT_EQ(queued.time, 1024);
  // The release repeats the status and number with value 0. Its fourth byte is 1, where Message
  // sends 0.
  EXPECT_EQ(std::vector<int>(queued.message, queued.message + 4), (std::vector<int>{0xB3, 20, 0, 1}));
  // The sub-block loop delivers it when its time comes.
  EXPECT_EQ(plugin->NextSubBlockLength(4096, false), 1024);
  // The first sub-block ends at the release's time without delivering it; the call that starts the
  // next sub-block does.
  EXPECT_DOUBLE_EQ(Gain(), 1.0);
  plugin->NextSubBlockLength(4096, false);
  EXPECT_DOUBLE_EQ(Gain(), 0.0);
  EXPECT_EQ(plugin->GetPendingMIDIEventCount(), 0);
  // A press from another source has no number to come back by: it queues nothing and stays on
  // until a value below the middle.
  c.Controller.Value.Assign(128);
  // Pressure p counts as (p - 1) / 127 in the table of sources below, so 127 alone would give
  // 126/127; a trigger press sets the full 1.0. Pressure 1 is 0 and releases.
  plugin->Message(0xD3, 127, 0);
  EXPECT_DOUBLE_EQ(Gain(), 1.0);
  EXPECT_EQ(plugin->GetPendingMIDIEventCount(), 0);
  plugin->Message(0xD3, 1, 0);
  EXPECT_DOUBLE_EQ(Gain(), 0.0);
}

TEST_F(MIDIControllerInput, TheChannelRuleFollowsTheLastNoteOnlyForControllersOnAnyChannel) {
  struct Row {
    // 0 listens on every channel, or with singleChannel on that of the last note once there has
    // been one. 1 to 16 name one channel, so setting 4 takes message channel 3. Values outside,
    // such as 17 and -1, match nothing and are not clamped.
    std::int32_t setting;
    bool singleChannel;
    std::int32_t noteChannel;  // -1: no note yet
    std::int32_t messageChannel;
    bool reacts;
  };
  const Row rows[] = {
      {0, true, -1, 5, true},  {0, true, 2, 5, false}, {0, true, 2, 2, true},  {0, false, 2, 5, true},
      {4, true, -1, 3, true},  {4, true, -1, 4, false}, {4, false, 3, 2, false}, {17, false, -1, 0, false},
      {17, true, -1, 15, false}, {-1, false, -1, 0, false},
  };
  YMIDIController& c = AimedAtGain();
  c.Controller.Value.Assign(7);
  c.RangeMode = 4;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.setting) + " single " + std::to_string(row.singleChannel) + " note " +
                 std::to_string(row.noteChannel) + " message " + std::to_string(row.messageChannel));
    c.Channel = row.setting;
    plugin->SetSingleChannelControllers(row.singleChannel ? 1 : 0);
    // Forgets the previous row's note, or its channel would decide the -1 rows too.
    plugin->SetLastNoteOnChannel(-1);
    if (row.noteChannel >= 0) {
      plugin->Message(static_cast<std::uint8_t>(0x90 | row.noteChannel), 60, 100);
      // The note is released before the message, so the channel of the last note counts even when
      // nothing is held.
      plugin->Message(static_cast<std::uint8_t>(0x80 | row.noteChannel), 60, 0);
    }
    SetGain(0.5);
    plugin->Message(static_cast<std::uint8_t>(0xB0 | row.messageChannel), 7, 127);
    EXPECT_EQ(Gain() == 1.0, row.reacts);
  }
}

TEST_F(MIDIControllerInput, SourcesStandForTheirMessages) {
  struct Row {
    const char* what;
    std::int32_t source;
    std::vector<std::vector<std::uint8_t>> messages;
    double expected;  // the target after them; 0.5 when nothing reacts
  };
  // Pitch bend 96 << 7 is 12288, which is 4096 above the centre 8192 and gives 0.75. Sources 130
  // and 133 follow the note-off that comes last, while 131 and 134 skip it and keep the note-on's
  // value. Controller values count from 1, hence (64 - 1) / 126.
  const Row rows[] = {
      {"controller 1 via Main 1", 135, {{0xB0, 1, 64}}, 63.0 / 126.0},
      {"Main 4 is no source by default", 138, {{0xB0, 1, 127}, {0xB0, 0, 127}}, 0.5},
      {"channel pressure", 128, {{0xD0, 96, 0}}, 95.0 / 127.0},
      {"polyphonic pressure", 128, {{0xA0, 60, 32}}, 31.0 / 127.0},
      {"pitch bend", 129, {{0xE0, 0, 96}}, ((96 << 7) - 8192) / 8192.0 * 0.5 + 0.5},
      {"velocity of a note-off", 130, {{0x90, 60, 100}, {0x80, 60, 64}}, 64.0 / 127.0},
      {"velocity of note-ons only", 131, {{0x90, 60, 100}, {0x80, 60, 64}}, 100.0 / 127.0},
      {"note on and off", 132, {{0x90, 60, 100}, {0x80, 60, 64}}, 0.0},
      {"note index", 133, {{0x90, 60, 100}, {0x80, 30, 0}}, 30.0 / 127.0},
      {"note index of note-ons only", 134, {{0x90, 60, 100}, {0x80, 30, 0}}, 60.0 / 127.0},
      {"another controller", 2, {{0xB0, 1, 127}}, 0.5},
  };
  YMIDIController& c = AimedAtGain();
  c.Interpolated = false;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    c.Controller.Value.Assign(row.source);
    SetGain(0.5);
    for (const auto& m : row.messages) plugin->Message(m[0], m[1], m[2]);
    EXPECT_NEAR(Gain(), row.expected, 1e-12);
  }
  // A main controller whose slot names a controller follows that one.
  plugin->GetGlobalControllers()[3] = 74;
  c.Controller.Value.Assign(138);
  plugin->Message(0xB0, 74, 127);
  EXPECT_DOUBLE_EQ(Gain(), 1.0);
}

TEST_F(MIDIControllerInput, SwitchedOffControllersLeaveTheBaseHandlingAlone) {
  YMIDIController& c = AimedAtGain();
  c.Controller.Value.Assign(7);
  SetGain(0.5);
  // With all controllers off, and later with just this one off, controller 7 still sets the
  // volume: value 1 is 0.0 and value 127 is 1.0.
  plugin->SetControllersEnabled(0);
  plugin->Message(0xB0, 7, 1);
  EXPECT_DOUBLE_EQ(Gain(), 0.5);
  EXPECT_DOUBLE_EQ(plugin->Volume, 0.0);
  plugin->SetControllersEnabled(1);
  c.Enabled.SetNormalized(0.0);
  plugin->Message(0xB0, 7, 127);
  EXPECT_DOUBLE_EQ(Gain(), 0.5);
  EXPECT_DOUBLE_EQ(plugin->Volume, 1.0);
}

class NoteControllerInput : public MIDIControllerInput {
 protected:
  YMIDINoteController& Aimed(std::int32_t mode, const char* target = "Gain") {
    YMIDINoteController& n = plugin->NoteController(0);
    plugin->Aim(n, target);
    n.Mode = mode;
    return n;
  }
};

TEST_F(NoteControllerInput, NoteModesSetTheirValues) {
  struct Step {
    std::uint8_t status, key, velocity;
    double expected;
  };
  struct Row {
    const char* what;
    std::int32_t mode;
    std::vector<Step> steps;
  };
  // Value 0.2, MaxValue 0.8, Note 50 (pitch class 2), NoteMin 40, NoteMax 70; -1: unchanged.
  const Row rows[] = {
      {"on/off", YNoteControllerFeature::OnOff, {{0x90, 50, 100, 0.8}, {0x80, 50, 0, 0.2}, {0x90, 62, 1, -1}}},
      {"on/off in all octaves",
       YNoteControllerFeature::OnOffAllOctaves,
       {{0x90, 62, 100, 0.8}, {0x80, 26, 0, 0.2}, {0x90, 51, 1, -1}}},
      {"switch", YNoteControllerFeature::Switch, {{0x90, 50, 100, 0.8}, {0x80, 50, 0, -1}, {0x90, 50, 100, 0.2}}},
      {"switch in all octaves",
       YNoteControllerFeature::SwitchAllOctaves,
       {{0x90, 2, 100, 0.8}, {0x90, 122, 100, 0.2}, {0x90, 3, 100, -1}}},
      {"velocity", YNoteControllerFeature::Velocity, {{0x90, 40, 127, 0.8}, {0x80, 70, 0, 0.2}, {0x90, 71, 127, -1}}},
      {"velocity of note-ons", YNoteControllerFeature::VelocityOn, {{0x90, 40, 127, 0.8}, {0x80, 40, 0, -1}}},
      {"velocity of note-offs", YNoteControllerFeature::VelocityOff, {{0x90, 40, 127, -1}, {0x80, 40, 127, 0.8}}},
      {"key", YNoteControllerFeature::Key, {{0x90, 55, 1, 0.2 + 0.6 * 0.5}, {0x80, 40, 0, -1}, {0x90, 39, 1, -1}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    YMIDINoteController& n = Aimed(row.mode);
    n.Value.Value.Assign(0.2);
    n.MaxValue.Value.Assign(0.8);
    n.Note = 50;
    n.NoteMin = 40;
    n.NoteMax = 70;
    SetGain(0.3);
    double last = 0.3;
    for (const Step& s : row.steps) {
      plugin->Message(s.status, s.key, s.velocity);
      if (s.expected >= 0.0) last = s.expected;
      EXPECT_NEAR(Gain(), last, 1e-12) << int(s.status) << " " << int(s.key);
    }
    // Rows can end with a note still held, such as 62 in the first, so the plug-in is reset before
    // the next.
    plugin->Reset();
  }
}

TEST_F(NoteControllerInput, PitchBendMovesThePitchModesOnlyWhileANoteIsHeld) {
  // Linear places the note by frequency rather than by key: 440 Hz is a third of the way from 220
  // to 880, although key 69 is the middle of 57 and 81.
  YMIDINoteController& n = Aimed(YNoteControllerFeature::Linear);
  n.NoteMin = 57;
  n.NoteMax = 81;
  SetGain(0.5);
  plugin->Message(0xE0, 0, 127);  // bend up, no note held
  EXPECT_DOUBLE_EQ(Gain(), 0.5);
  plugin->Message(0xE0, 0, 64);
  plugin->Message(0x90, 69, 100);  // 440 Hz between 220 and 880 Hz
  EXPECT_NEAR(Gain(), (440.0 - 220.0) / 660.0, 1e-12);
  plugin->Message(0xE0, 0x7F, 0x7F);  // just under one semitone up
  // The top of the wheel is 8191/8192 of a semitone here, so the target moves from 0.3333 to about
  // 0.373.
  const double bend = (16383 - 8192) / 8192.0;
  EXPECT_NEAR(Gain(), (440.0 * std::exp2(bend / 12.0) - 220.0) / 660.0, 1e-12);
  plugin->Message(0x80, 69, 0);
  plugin->Message(0xE0, 0, 64);
  EXPECT_NEAR(Gain(), (440.0 * std::exp2(bend / 12.0) - 220.0) / 660.0, 1e-12);
  // Note-offs of notes begun before count too: the count goes below 0 and bending waits.
  plugin->Message(0x80, 69, 0);
  EXPECT_EQ(plugin->GetHeldNoteCount(), -1);
  // This brings the count from -1 to 0. The note itself still sets its pitch, but the bend that
  // follows finds no held note and is ignored.
  plugin->Message(0x90, 69, 100);
  plugin->Message(0xE0, 0x7F, 0x7F);
  EXPECT_NEAR(Gain(), (440.0 - 220.0) / 660.0, 1e-12);
}

TEST_F(NoteControllerInput, AHugeShiftNeverSendsANumberThatIsNone) {
  YMIDINoteController& n = Aimed(YNoteControllerFeature::Linear);
  n.Shift.Value.Put(1 << 20);  // as a damaged state would leave it without the load's clamp
  // Equal ends leave a span of zero, and a frequency shifted beyond the largest double is
  // infinite; zero times infinity is no number, and the target must keep 0.25 instead.
  n.Value.Value.Assign(0.5);
  n.MaxValue.Value.Assign(0.5);
  SetGain(0.25);
  plugin->Message(0x90, 60, 100);
  EXPECT_DOUBLE_EQ(Gain(), 0.25);
}

class ArpRouting : public ::testing::Test, public ControllerFixture {
 protected:
  ArpRouting() : ControllerFixture(1, true) {
    plugin->AttachProcessor(&listener);
    plugin->Arp().EnabledValue = true;
  }
  // The listener is destroyed before the base class shuts the plug-in down, so it has to be
  // detached here.
  ~ArpRouting() override { plugin->DetachProcessor(&listener); }
  std::int32_t ArpHeld(std::int32_t key) { return plugin->Arp().HeldCounts[key]; }

  YMIDIProcessorBase listener;
};

TEST_F(ArpRouting, NotesReachThePluginBesideTheArpeggiatorOnlyWithAChannelOfItsOwn) {
  plugin->Message(0x90, 60, 100);
  EXPECT_EQ(ArpHeld(60), 1);
  // Without a channel of its own the arpeggiator takes the note for itself: neither the plug-in's
  // note handling nor the listener gets it.
  EXPECT_TRUE(plugin->notesHeard.empty());
  EXPECT_EQ(listener.GetNoteCount(YMIDIProcessorBase::HeldNotes, 0, 60), 0);
  plugin->Message(0x80, 60, 0);
  // The next note still comes in on channel 0 and still reaches the arpeggiator, so this setting
  // does not filter its input here.
  plugin->Arp().ChannelValue = 3;
  plugin->Message(0x90, 62, 100);
  EXPECT_EQ(ArpHeld(62), 1);
  EXPECT_EQ(plugin->notesHeard, (std::vector<std::string>{"on 62"}));
  EXPECT_EQ(listener.GetNoteCount(YMIDIProcessorBase::HeldNotes, 0, 62), 1);
  plugin->Arp().EnabledValue = false;
  plugin->Message(0x90, 64, 100);
  EXPECT_EQ(ArpHeld(64), 0);
  EXPECT_EQ(plugin->notesHeard.back(), "on 64");
}

TEST_F(ArpRouting, WithChannelOffTheAttachedProcessorsSeeThePedalUp) {
  plugin->Message(0xB0, 64, 127);
  EXPECT_FALSE(listener.SustainDown);
  EXPECT_TRUE(plugin->Arp().GetNoteInput().SustainDown);
  EXPECT_TRUE(plugin->SustainDown);
  plugin->Arp().ChannelValue = 2;
  plugin->Message(0xB0, 64, 127);
  EXPECT_TRUE(listener.SustainDown);
  plugin->Message(0xB0, 64, 0);
  EXPECT_FALSE(listener.SustainDown);
  EXPECT_FALSE(plugin->Arp().GetNoteInput().SustainDown);
}

TEST_F(MIDIControllerInput, AFloodOfEventsLeavesNoNoteHanging) {
  // 2500 note-ons and their note-offs queued at once: the note-ons past the limit are dropped,
  // every note-off arrives.
  for (int i = 0; i < 2500; ++i) {
    const std::uint8_t on[4] = {0x90, static_cast<std::uint8_t>(i % 128), 100, 0};
    plugin->ScheduleMIDIEvent(i, on);
  }
  for (int i = 0; i < 2500; ++i) {
    const std::uint8_t off[4] = {0x80, static_cast<std::uint8_t>(i % 128), 0, 0};
    plugin->ScheduleMIDIEvent(2500 + i, off);
  }
  // A sub-block ends where the next event is due, and that event waits for the following call.
  // Stopping at 2500 thus leaves the note-offs, which begin at that time, undelivered.
  std::int64_t played = 0;
  while (played < 2500) played += plugin->NextSubBlockLength(1 << 20, false);
  EXPECT_EQ(plugin->ChannelHeldCounts[0], 1024);
  while (plugin->GetPendingMIDIEventCount() > 0) plugin->NextSubBlockLength(1 << 20, false);
  // The 1024 note-ons that got through hold each of the 128 keys 8 times, while each key receives
  // 19 or 20 note-offs, so these counts must stop at 0 instead of going below it as
  // GetHeldNoteCount does.
  for (std::int32_t key = 0; key < 128; ++key) {
    EXPECT_EQ(plugin->GetNoteCount(YMIDIProcessorBase::HeldNotes, 0, key), 0) << key;
  }
  EXPECT_EQ(plugin->ChannelHeldCounts[0], 0);
}

}  // namespace
