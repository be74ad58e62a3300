#pragma once

#include <cstdint>

#include "dsp/filters/YFilterSection.h"
#include "foundation/text/YString.h"

// The dynamic equalizer's high-pass and low-pass filters: one design for the processing, the
// response view and the curves. A slope type t is "Off" (0, no sections), the first-order "6" (1)
// or, from 2 on, one Butterworth group of 2 (t − 1) poles: t − 1 second-order sections, 12 dB per
// octave each, so the largest type 11 is 120 dB per octave.
struct PassFilter {
  static constexpr std::int32_t SectionCapacity = 10;
  static constexpr std::int32_t TypeCount = 12;

  enum Side : std::int32_t { HighPass = 0, LowPass = 1 };

  // The type's name: "Off", "HP 6", "HP 12", "HP 24" … "HP 120" (or "LP …"); empty outside the types.
  static YString GetTypeName(Side side, std::int32_t type);

  // Designs the filter of a side at 10^log10Frequency Hz. A high-pass below 21 Hz or above
  // 0.499 × sampleRate, a low-pass above 19999 Hz or above 0.499 × sampleRate, and any filter at a
  // rate below 1 or a frequency that is not a number switch off and leave their sections as they
  // are. A type outside 0 to 11 is limited to them.
  void Design(Side side, double log10Frequency, std::int32_t type, double sampleRate);

  bool On = false;
  YFilterSectionDesign Sections[SectionCapacity];
  std::int32_t Count = SectionCapacity;
};
