#pragma once

#include <cstdint>

#include "plugin/base/YTransportRecord.h"
#include "plugin/midi/YMIDIOutput.h"
#include "plugin/midi/YMIDIProcessorBase.h"

// The MIDI processor every plug-in is: the processor tree with the transport the MIDI handling
// reads (tempo, position, playing), the sample rate the offsets count in, and a MIDI output.
// ProcessMIDIEvent turns one raw channel message into the call of the matching operation.
class YMIDIProcessor : public YMIDIProcessorBase, public YMIDIOutput {
 public:
  // 120 BPM at position 0 (bar start 0), no sample position, 4/4, no cycle, stopped, 48 kHz.
  YMIDIProcessor();

  // One 4-byte message (status, two data bytes, a marker byte that is ignored) offset samples
  // into the sub-block. Only channel messages (status 0x80 to 0xEF) are handled; every data byte
  // is taken as 7 bits, so a malformed byte can neither reach another controller nor bend beyond
  // the range. Notes, pressures, controllers and pitch bend answer true, a program change and an
  // ignored message false, and so does a failure, which drops the message. Holds the lock.
  bool ProcessMIDIEvent(std::int32_t offset, const std::uint8_t* message);

  // The transport at the start of the current sub-block; the plug-in keeps it current.
  YTransportRecord transportRecord;
  double sampleRate = 48000.0;

 protected:
  // An owner that has no rate before its set-up passes 0.
  explicit YMIDIProcessor(double initialSampleRate);

 private:
  // The 14-bit join and the bank of controller 0, then ProcessMIDIController.
  bool ProcessControlChange(std::int32_t offset, double position, std::int32_t channel, std::uint8_t number,
                            std::uint8_t value);
};
