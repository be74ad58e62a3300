// MIDI comes from the host byte by byte: whatever the bytes, dispatching them through a processor
// tree with triggers must keep every note count consistent, every channel value in its range,
// and all notes off must end every note.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "modulation/midi/YMIDITrigger.h"
#include "plugin/midi/YMIDIProcessor.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

class Trigger final : public YMIDITrigger {
 public:
  void OnMIDIReset() override { ++resets; }
  ~Trigger() override = default;
  long resets = 0;
};

// Adds up the held notes of all keys and compares the sum with the count the processor keeps per
// channel. With key 60 held twice and key 64 once, that count must be 3.
void CheckCounts(const YMIDIProcessorBase& p) {
  for (std::int32_t c = 0; c < YMIDIProcessorBase::kChannelCount; ++c) {
    std::int32_t sum = 0;
    for (std::int32_t k = 0; k < YMIDIProcessorBase::kNotesPerTable; ++k) {
      const std::int32_t held = p.GetNoteCount(YMIDIProcessorBase::HeldNotes, c, k);
      FuzzCheck(held >= 0 && p.GetNoteCount(YMIDIProcessorBase::SustainedNotes, c, k) >= 0 &&
                p.GetNoteCount(YMIDIProcessorBase::SostenutoNotes, c, k) >= 0);
      sum += held;
    }
    FuzzCheck(sum == p.ChannelHeldCounts[c]);
  }
  FuzzCheck(p.Volume >= 0.0 && p.Volume <= 1.0 && p.Pan >= -1.0 && p.Pan <= 1.0);
  // The upper end is open: a 14-bit bend centred on 8192 and divided by 8192 runs from -1 to
  // 8191/8192.
  FuzzCheck(p.PitchBend >= -1.0 && p.PitchBend < 1.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  YMIDIProcessor processor;
  Trigger first;
  Trigger second;
  // The first byte sets the options and is never part of a message. A value of 5 sets
  // NoteOnOnlyFirst on the first trigger, both note-off options on the second, and leaves
  // SustainHandling on.
  const std::uint8_t settings = data[0];
  first.TriggerEnabled = second.TriggerEnabled = true;
  first.NoteOnOnlyFirst = (settings & 1) != 0;
  first.NoteOff = (settings & 2) != 0;
  second.NoteOffOnlyLast = second.NoteOff = (settings & 4) != 0;
  second.ChannelMask = 0x00F0u;
  second.LowestKey = 40;
  second.HighestKey = 80;
  processor.SustainHandling = (settings & 8) == 0;
  processor.AttachProcessor(&first);
  processor.AttachProcessor(&second);
  // Only whole groups of three are sent. With 8 bytes, messages start at 1 and 4, and the last
  // byte is dropped.
  for (std::size_t i = 1; i + 3 <= size; i += 3) {
    const std::uint8_t message[4] = {data[i], data[i + 1], data[i + 2], 0};
    processor.ProcessMIDIEvent(static_cast<std::int32_t>(i), message);
    CheckCounts(processor);
  }
  CheckCounts(first);
  CheckCounts(second);
  // Controller 123 is all notes off. It is sent on the first channel only, yet the loop below
  // expects zero held notes on every channel of all three processors.
  const std::uint8_t allNotesOff[4] = {0xB0, 123, 0, 0};
  processor.ProcessMIDIEvent(0, allNotesOff);
  for (const YMIDIProcessorBase* p : {static_cast<const YMIDIProcessorBase*>(&processor),
                                      static_cast<const YMIDIProcessorBase*>(&first),
                                      static_cast<const YMIDIProcessorBase*>(&second)}) {
    for (std::int32_t c = 0; c < YMIDIProcessorBase::kChannelCount; ++c) FuzzCheck(p->ChannelHeldCounts[c] == 0);
  }
  // The triggers are destroyed before the processor, being declared after it, so they are detached
  // while all three still exist.
  processor.DetachProcessor(&first);
  processor.DetachProcessor(&second);
  return 0;
}
