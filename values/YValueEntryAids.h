#pragma once

// The aids that the dialog in which the user types a value can add beside the entry to suit the
// value's unit. The control library implements it.
class YValueEntryAids {
 public:
  // The tempo-sync control beside a time: note lengths, "Sync" and "Tap".
  virtual void AddTempoSyncControl() = 0;
  // The note keyboard beside a frequency, limited to lowestHertz to highestHertz.
  virtual void AddNoteKeyboard(double lowestHertz, double highestHertz) = 0;
  // The piano on which a MIDI note is picked, beside a note number.
  virtual void AddNoteChooser() = 0;

 protected:
  ~YValueEntryAids() = default;
};
