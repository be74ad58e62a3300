#pragma once

#include <cstdint>
#include <vector>

#include "foundation/memory/YBuffer.h"

// The extra chunks of a WAV file that a sample buffer keeps beside its samples: every kept chunk
// as read (4-byte identifier, 32-bit size, content), and the sampler and instrument data decoded
// from "smpl" and "inst".
struct YWaveChunks {
  std::vector<YBuffer> chunks;
  bool hasInstrument = false;
  bool hasSampler = false;
  bool hasLoop = false;
  // Unshifted note, fine tune, gain, low note, high note, low velocity, high velocity.
  std::uint8_t instrument[7] = {};
  // Manufacturer, product, sample period, MIDI unity note, MIDI pitch fraction, SMPTE format,
  // SMPTE offset, number of loops, sampler data size: little-endian 32-bit words.
  std::uint8_t samplerHeader[36] = {};
  // Identifier, type, start, end, fraction, play count of the first loop.
  std::uint8_t firstLoop[24] = {};
};
