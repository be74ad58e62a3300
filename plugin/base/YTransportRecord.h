#pragma once

#include <cstdint>

// The transport of one block. Negative values (and 4/4) mean that the host gave none; adapters
// reset the record before each block and fill in what their host reports.
struct YTransportRecord {
  enum FlagBits : std::uint8_t { Playing = 1 << 0, UnknownBits = 0x07 };

  void SetUnknown() {
    tempo = position = barStart = -1.0;
    samplePosition = -1;
    numerator = denominator = 4;
    cycleStart = cycleEnd = -1.0;
    flags &= static_cast<std::uint8_t>(~UnknownBits);
  }

  double tempo = -1.0;
  // Quarter notes.
  double position = -1.0;
  double barStart = -1.0;
  std::int64_t samplePosition = -1;
  std::int32_t numerator = 4;
  std::int32_t denominator = 4;
  double cycleStart = -1.0;
  double cycleEnd = -1.0;
  std::uint8_t flags = 0;
};
