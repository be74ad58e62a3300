#pragma once

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "foundation/memory/YBuffer.h"

// Byte blocks as std::string for tests: building buffers, reading them back, printing them.
inline YBuffer BufferOf(const std::string& bytes) {
  YBuffer buffer;
  buffer.SetSize(static_cast<std::int64_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(buffer.GetData(), bytes.data(), bytes.size());
  return buffer;
}

inline std::string StringOf(const YBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<std::size_t>(buffer.GetSize()));
}

// "78 DA 03 00" for the failure messages.
inline std::string Hex(const std::string& bytes) {
  std::string out;
  for (unsigned char byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, out.empty() ? "%02X" : " %02X", byte);
    out += digits;
  }
  return out;
}

// Reproducible noise that compresses badly.
inline std::string RandomBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}
