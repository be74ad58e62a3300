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
  // Until a host says otherwise: 120 bpm in 4/4 at the very start, no cycle, not playing.
  void SetAtRest() {
    SetUnknown();
    tempo = 120.0;
    position = barStart = 0.0;
    samplePosition = 0;
  }

  // The record as it stands offset samples later at the host rate: given positions advanced, the
  // bar start left to be recomputed.
  YTransportRecord Advanced(std::int32_t offset, double hostRate) const {
    YTransportRecord advanced = *this;
    if (offset <= 0) return advanced;
    if (advanced.samplePosition >= 0) advanced.samplePosition += offset;
    if (advanced.position >= 0.0 && advanced.tempo > 0.0 && hostRate >= 1.0) {
      advanced.position += offset * advanced.tempo / (60.0 * hostRate);
      advanced.barStart = -1.0;
    }
    return advanced;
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
