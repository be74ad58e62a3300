#pragma once

#include <cstdint>

// Where the MIDI-producing parts of a plug-in (the arpeggiator, MIDI thru) send their messages:
// the plug-in hands them to its host.
class YMIDIOutput {
 public:
  // A 4-byte message at a sample offset from the start of the sub-block in progress.
  virtual void SendMIDIOutput(std::int32_t time, const std::uint8_t* message) = 0;

 protected:
  ~YMIDIOutput() = default;
};
