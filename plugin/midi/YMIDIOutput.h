#pragma once

#include <cstdint>

// Where the MIDI-producing parts of a plug-in (the arpeggiator, MIDI thru) send their messages.
// The default drops them; the plug-in hands them to its host.
class YMIDIOutput {
 public:
  // A 4-byte message at a sample offset from the start of the sub-block in progress.
  virtual void SendMIDIEvent(std::int32_t offset, const std::uint8_t* message);
  // A note-on or note-off as the framework's own producers send it: the channel's status, the key,
  // the velocity as 0 to 127 rounded to the nearest (halves to even), the marker byte 1. Channel and
  // key are kept to their 4 and 7 bits and the velocity to 0 to 1, so no value spills into another
  // byte's meaning.
  void SendNote(std::int32_t offset, std::int32_t channel, std::int32_t key, double velocity, bool on);

 protected:
  ~YMIDIOutput() = default;
};
