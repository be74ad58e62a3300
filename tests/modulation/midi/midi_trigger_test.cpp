/*
 * Sends raw MIDI messages through a YMIDIProcessor to an attached YMIDITrigger and counts how
 * often it restarts its owner, then checks the single-shot end and the stored settings. Each row
 * of the message table configures a new trigger, plays its messages in order and compares the
 * total. The store tests save, load and save again, and compare the trees as text.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modulation/midi/YMIDITrigger.h"
#include "plugin/midi/YMIDIProcessor.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"

namespace {

class CountingTrigger final : public YMIDITrigger {
 public:
  void OnMIDIReset() override { ++resets; }
  ~CountingTrigger() override = default;
  std::int32_t resets = 0;
};

using Message = std::array<std::uint8_t, 3>;

TEST(MIDITrigger, NotesRestartTheOwnerAsTheSettingsSay) {
  struct Row {
    const char* name;
    std::function<void(YMIDITrigger&)> set;
    std::vector<Message> messages;
    std::int32_t resets;
  };
  auto enabled = [](YMIDITrigger& t) { t.TriggerEnabled = true; };
  std::vector<Message> everyChannel;
  // The low four bits of a note-on status byte are the channel, so this list holds one note-on for
  // each of the 16 channels.
  for (std::uint8_t c = 0; c < 16; ++c) everyChannel.push_back({static_cast<std::uint8_t>(0x90 | c), 60, 100});
  const Row rows[] = {
      {"disabled by default", [](YMIDITrigger&) {}, {{0x90, 60, 100}}, 0},
      {"defaults: note-ons on any channel, never note-offs", enabled,
       {{0x90, 60, 100}, {0x99, 61, 100}, {0x80, 60, 0}, {0x89, 61, 0}}, 2},
      {"only the first of overlapping notes on one channel",
       [](YMIDITrigger& t) {
         t.TriggerEnabled = true;
         // Note 62 starts while 60 is held and does not count; 64 starts after both are released,
         // which makes two.
         t.NoteOnOnlyFirst = true;
       },
       {{0x90, 60, 100}, {0x90, 62, 100}, {0x80, 60, 0}, {0x80, 62, 0}, {0x90, 64, 100}}, 2},
      {"only first, on different channels",
       [](YMIDITrigger& t) {
         t.TriggerEnabled = true;
         // Overlap is judged per channel, so the note on the second channel is a first one too.
         t.NoteOnOnlyFirst = true;
       },
       {{0x90, 60, 100}, {0x91, 62, 100}}, 2},
      {"note-offs", [](YMIDITrigger& t) { t.TriggerEnabled = t.NoteOff = true; t.NoteOn = false; },
       {{0x90, 60, 100}, {0x90, 62, 100}, {0x80, 60, 0}, {0x80, 62, 0}}, 2},
      {"only the last note-off, the sustain pedal releasing it",
       [](YMIDITrigger& t) {
         // Controller 64 is the sustain pedal. While it is down, releasing the key does not end
         // the note, so no last note-off has happened yet; the next row adds the pedal going up
         // and gets its one reset.
         t.TriggerEnabled = t.NoteOff = t.NoteOffOnlyLast = true;
         t.NoteOn = false;
       },
       {{0x90, 60, 100}, {0xB0, 64, 127}, {0x80, 60, 0}}, 0},
      {"only the last note-off, then the pedal goes up",
       [](YMIDITrigger& t) {
         t.TriggerEnabled = t.NoteOff = t.NoteOffOnlyLast = true;
         t.NoteOn = false;
       },
       {{0x90, 60, 100}, {0xB0, 64, 127}, {0x80, 60, 0}, {0xB0, 64, 0}}, 1},
      {"channel 1 is MIDI channel 0",
       [](YMIDITrigger& t) {
         t.TriggerEnabled = true;
         // Channel counts from 1, with 0 for all channels, so 1 matches status 0x90 and not 0x91.
         t.Channel = 1;
       },
       {{0x90, 60, 100}, {0x91, 60, 100}, {0x9F, 60, 100}}, 1},
      {"channel 0 takes all sixteen", enabled, everyChannel, 16},
      {"key range",
       [](YMIDITrigger& t) {
         t.TriggerEnabled = true;
         t.MinNote = t.MaxNote = 60;
       },
       {{0x90, 59, 100}, {0x90, 60, 100}, {0x90, 61, 100}}, 1},
      {"a velocity at the minimum and at the maximum passes",
       [](YMIDITrigger& t) {
         t.TriggerEnabled = true;
         // The limits are fractions of 127 and both are included: of the velocities 63, 64, 100
         // and 101 only the middle two pass.
         t.MinVelocity = 64 / 127.0;
         t.MaxVelocity = 100 / 127.0;
       },
       {{0x90, 63, 63}, {0x90, 64, 64}, {0x90, 65, 100}, {0x90, 66, 101}}, 2},
      {"minimum above maximum lets nothing through",
       [](YMIDITrigger& t) {
         t.TriggerEnabled = true;
         // Reversed limits are not swapped: velocity 64 is about 0.5, between the two, and still
         // fails. The note-off shows that the range holds for releases too.
         t.MinVelocity = 0.8;
         t.MaxVelocity = 0.2;
         t.NoteOff = true;
       },
       {{0x90, 60, 64}, {0x90, 61, 127}, {0x80, 60, 64}}, 0},
      {"keys the wrong way round let nothing through",
       [](YMIDITrigger& t) {
         t.TriggerEnabled = true;
         t.MinNote = 100;
         t.MaxNote = 10;
       },
       {{0x90, 60, 100}, {0x90, 100, 100}, {0x90, 10, 100}}, 0},
  };
  for (const Row& row : rows) {
    // Held notes and pedal state would change what counts as first or last, so no row may inherit
    // them from the one before.
    YMIDIProcessor plugin;
    CountingTrigger trigger;
    row.set(trigger);
    plugin.AttachProcessor(&trigger);
    for (const Message& m : row.messages) {
      const std::uint8_t message[4] = {m[0], m[1], m[2], 0};
      plugin.ProcessMIDIEvent(0, message);
    }
    EXPECT_EQ(trigger.resets, row.resets) << row.name;
    // The trigger is declared after the processor and so is destroyed before it; detaching comes
    // first so that no pointer to a dead object stays behind.
    plugin.DetachProcessor(&trigger);
  }
}

TEST(MIDITrigger, TheSingleShotEndsAtTheStartOfTheShapeOrHoldsItsEnd) {
  CountingTrigger trigger;
  EXPECT_EQ(trigger.Name, YString("MIDI reset - (Re)Trigger"));
  EXPECT_EQ(trigger.GetSingleShotEnd(), 1.0);
  trigger.SingleShotReset = false;
  EXPECT_EQ(trigger.GetSingleShotEnd(), 8191.0 / 8192.0);
}

TEST(MIDITriggerStore, DefaultsWriteNothingAndAnEmptyItemLoadsThem) {
  CountingTrigger trigger;
  YXMLItem item("MIDIReset");
  trigger.Store(Saving(item));
  EXPECT_EQ(TreeText(item), "MIDIReset");
  // Moves settings away from their defaults so that the load has to put them back: an attribute
  // missing from the item means the default, not the present value.
  trigger.TriggerEnabled = trigger.NoteOff = trigger.SingleShot = true;
  trigger.NoteOn = trigger.SingleShotReset = false;
  trigger.MinVelocity = 0.5;
  trigger.Channel = 4;
  trigger.Store(Loading(item));
  YXMLItem again("MIDIReset");
  trigger.Store(Saving(again));
  EXPECT_EQ(TreeText(again), "MIDIReset");
  EXPECT_TRUE(trigger.NoteOn);
  EXPECT_TRUE(trigger.SingleShotReset);
  EXPECT_FALSE(trigger.TriggerEnabled);
  EXPECT_EQ(trigger.Channel, 0);
}

TEST(MIDITriggerStore, EverySettingRoundTripsInItsOrderAndType) {
  CountingTrigger trigger;
  // A setting at its default would not be written, so all thirteen get another value. NoteOn and
  // SingleShotReset default to on and are therefore switched off.
  trigger.TriggerEnabled = true;
  trigger.NoteOn = false;
  trigger.NoteOnOnlyFirst = true;
  trigger.NoteOff = true;
  trigger.NoteOffOnlyLast = true;
  trigger.MinVelocity = 0.25;
  trigger.MaxVelocity = 0.75;
  trigger.Channel = 16;
  trigger.MinNote = 36;
  trigger.MaxNote = 84;
  trigger.Phase = 0.5;
  trigger.SingleShot = true;
  trigger.SingleShotReset = false;
  YXMLItem item("MIDIReset");
  trigger.Store(Saving(item));
  EXPECT_EQ(StoredAttributes(item),
            (std::vector<std::string>{"Enabled=3:1", "NoteOn=3:0", "NoteOnOnlyFirst=3:1", "NoteOff=3:1",
                                      "NoteOffOnlyLast=3:1", "MinVelocity=5:0.25", "MaxVelocity=5:0.75",
                                      "Channel=1:16", "MinNote=1:36", "MaxNote=1:84", "Phase=5:0.5",
                                      "SingleShot=3:1", "SingleShotReset=3:0"}));
  CountingTrigger loaded;
  loaded.Store(Loading(item));
  YXMLItem again("MIDIReset");
  loaded.Store(Saving(again));
  EXPECT_EQ(TreeText(again), TreeText(item));
}

}  // namespace
