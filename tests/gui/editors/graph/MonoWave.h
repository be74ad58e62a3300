#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A mono 16-bit PCM WAV file of the given samples, written byte by byte.
inline std::string MonoWave(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
  std::string bytes;
  const auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(char((value >> (8 * i)) & 0xFF));
  };
  const std::uint32_t data = std::uint32_t(samples.size() * 2);
  bytes += "RIFF";
  put(36 + data, 4);
  bytes += "WAVEfmt ";
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  bytes += "data";
  put(data, 4);
  for (std::int16_t sample : samples) put(std::uint16_t(sample), 2);
  return bytes;
}
