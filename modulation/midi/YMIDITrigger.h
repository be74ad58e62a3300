#pragma once

#include <cstdint>

#include "plugin/midi/YMIDIProcessorBase.h"

struct YStoreContext;

// The MIDI reset of a modulator: attached to the plug-in's MIDI processor, it sees the notes its
// channel mask and key range let through and decides which of them restart its owner. It also
// carries the single-shot settings the owner's block processing reads. Settings whose minimum
// lies above their maximum simply let nothing through.
class YMIDITrigger : public YMIDIProcessorBase {
 public:
  YMIDITrigger();

  // Restarts the owner (OnMIDIReset) when the note passes every setting. The counts in the record
  // are the trigger's own, so a note the sustain pedal holds still counts as held.
  void ProcessNote(YMIDINoteEvent& note) override;
  // Where the owner restarts; every owner supplies it.
  virtual void OnMIDIReset() = 0;

  // The end of a single shot's phase: 1 returns to the start of the shape, 8191/8192 holds its end.
  double GetSingleShotEnd() const { return SingleShotReset ? 1.0 : 0.9998779296875; }
  // The thirteen settings as attributes of the context's item; only values that differ from their
  // defaults are written, and an absent one loads as its default. Loaded values are not checked.
  void Store(const YStoreContext& context);

  bool NoteOn = true;
  bool NoteOnOnlyFirst = false;
  bool NoteOff = false;
  bool NoteOffOnlyLast = false;
  double MinVelocity = 0.0;
  double MaxVelocity = 1.0;
  std::int32_t MinNote = 0;
  std::int32_t MaxNote = 127;
  // 0 any channel, 1 to 16 that channel only.
  std::int32_t Channel = 0;
  double Phase = 0.0;
  bool TriggerEnabled = false;
  bool SingleShot = false;
  bool SingleShotReset = true;

 protected:
  ~YMIDITrigger() override = default;
};
