#pragma once

#include <cstdint>

// One note or pressure message as it travels down a tree of MIDI processors. The producer fills
// the first six fields; the note bookkeeping of each processor writes the counts and the pedal flag.
struct YMIDINoteEvent {
  enum Kind : std::uint8_t { NoteOff = 0, NoteOn = 1, Pressure = 2 };

  std::int32_t offset = 0;
  double position = 0.0;
  std::int8_t channel = 0;
  // -1 for channel pressure.
  std::int8_t key = 0;
  std::uint8_t kind = NoteOff;
  double velocity = 0.0;
  std::int32_t keyHeldCount = 0;
  std::int32_t channelHeldCount = 0;
  bool pedal = false;
};
