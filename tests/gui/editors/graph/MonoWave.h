#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/files/audio/AudioFixtures.h"

// A mono 16-bit PCM WAV file of the given samples.
inline std::string MonoWave(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
  std::string data;
  for (std::int16_t sample : samples) data += Little16(std::uint16_t(sample));
  return PcmWave(1, 16, data, rate);
}
