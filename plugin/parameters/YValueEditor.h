#pragma once

// The editor in which the user types or drags a value: the controls it can add beside the value
// to suit the value's unit. The control library implements it.
class YValueEditor {
 public:
  // The tempo-sync control beside a time: note lengths, "Sync" and "Tap".
  virtual void AddTempoSyncControl() = 0;
  // The note keyboard beside a frequency, limited to lowestHertz to highestHertz.
  virtual void AddNoteKeyboard(double lowestHertz, double highestHertz) = 0;

 protected:
  ~YValueEditor() = default;
};
