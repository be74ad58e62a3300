/*
 * Tests a note event against the settings in a chain of early returns that ends in OnMIDIReset,
 * and stores those settings.
 */
#include "modulation/midi/YMIDITrigger.h"

#include "foundation/threads/YLocker.h"
#include "storage/store/StoredFields.h"

namespace {

constexpr double kVelocityTolerance = 1e-10;

}  // namespace

YMIDITrigger::YMIDITrigger() { Name = YString("MIDI reset - (Re)Trigger"); }

void YMIDITrigger::ProcessNote(YMIDINoteEvent& note) {
  {
    YLocker locker(Lock);
  }
  if (!TriggerEnabled) return;
  if (note.kind == YMIDINoteEvent::NoteOn) {
    // The count includes this note: a first key gives 1 and passes, a second one held gives 2 and
    // is refused.
    if (!NoteOn || (NoteOnOnlyFirst && note.channelHeldCount > 1)) return;
  } else if (note.kind == YMIDINoteEvent::NoteOff) {
    if (!NoteOff || (NoteOffOnlyLast && note.channelHeldCount > 0)) return;
  } else {
    return;
  }
  if (note.key < MinNote || note.key > MaxNote) return;
  // The setting counts from 1, the event from 0: Channel 10 matches note.channel 9.
  if (Channel > 0 && Channel != note.channel + 1) return;
  if (MinVelocity - kVelocityTolerance > note.velocity || note.velocity - kVelocityTolerance > MaxVelocity) return;
  OnMIDIReset();
}

void YMIDITrigger::Store(const YStoreContext& context) {
  using T = YMIDITrigger;
  // The third entry is the default and must equal the member's initialiser, since an absent
  // attribute loads as that default.
  static constexpr YStoredField<T> kFields[] = {
      {"Enabled", &T::TriggerEnabled, false},
      {"NoteOn", &T::NoteOn, true},
      {"NoteOnOnlyFirst", &T::NoteOnOnlyFirst, false},
      {"NoteOff", &T::NoteOff, false},
      {"NoteOffOnlyLast", &T::NoteOffOnlyLast, false},
      {"MinVelocity", &T::MinVelocity, 0.0},
      {"MaxVelocity", &T::MaxVelocity, 1.0},
      {"Channel", &T::Channel, 0},
      {"MinNote", &T::MinNote, 0},
      {"MaxNote", &T::MaxNote, 127},
      {"Phase", &T::Phase, 0.0},
      {"SingleShot", &T::SingleShot, false},
      {"SingleShotReset", &T::SingleShotReset, true},
  };
  StoreFields(context, *this, kFields);
}
