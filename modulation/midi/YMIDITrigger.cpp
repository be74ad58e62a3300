#include "modulation/midi/YMIDITrigger.h"

#include "foundation/threads/YLocker.h"
#include "storage/store/StoreSettings.h"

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
    if (!NoteOn || (NoteOnOnlyFirst && note.channelHeldCount > 1)) return;
  } else if (note.kind == YMIDINoteEvent::NoteOff) {
    if (!NoteOff || (NoteOffOnlyLast && note.channelHeldCount > 0)) return;
  } else {
    return;
  }
  if (note.key < MinNote || note.key > MaxNote) return;
  if (Channel > 0 && Channel != note.channel + 1) return;
  if (MinVelocity - kVelocityTolerance > note.velocity || note.velocity - kVelocityTolerance > MaxVelocity) return;
  OnMIDIReset();
}

void YMIDITrigger::Store(const YStoreContext& context) {
  StoreBool(context, YString("Enabled"), TriggerEnabled, false);
  StoreBool(context, YString("NoteOn"), NoteOn, true);
  StoreBool(context, YString("NoteOnOnlyFirst"), NoteOnOnlyFirst, false);
  StoreBool(context, YString("NoteOff"), NoteOff, false);
  StoreBool(context, YString("NoteOffOnlyLast"), NoteOffOnlyLast, false);
  StoreDouble(context, YString("MinVelocity"), MinVelocity, 0.0);
  StoreDouble(context, YString("MaxVelocity"), MaxVelocity, 1.0);
  StoreInt32(context, YString("Channel"), Channel, 0);
  StoreInt32(context, YString("MinNote"), MinNote, 0);
  StoreInt32(context, YString("MaxNote"), MaxNote, 127);
  StoreDouble(context, YString("Phase"), Phase, 0.0);
  StoreBool(context, YString("SingleShot"), SingleShot, false);
  StoreBool(context, YString("SingleShotReset"), SingleShotReset, true);
}
