#pragma once

#include <cstdint>

#include "dsp/filters/YFilterSection.h"

// A high-pass or low-pass cascade of an equalizer band set, as its band model designed it.
struct YEqualizerPass {
  // The steepest slope, 120 dB per octave, takes ten second-order sections.
  static constexpr std::int32_t kMaximumSections = 10;

  YFilterSection Sections[kMaximumSections];
  std::int32_t SectionCount = 0;
  bool On = false;

  bool Runs() const { return On && SectionCount > 0; }
};

// The two cascades of a band set that has them: 16 KB, which the band sets without (the
// auto-equalizer's, the side-chain filter's) do not hold.
struct YEqualizerPasses {
  YEqualizerPass HighPass;
  YEqualizerPass LowPass;
};
