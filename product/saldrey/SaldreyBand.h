#pragma once

#include <cstdint>

#include "dsp/filters/BandWidth.h"
#include "foundation/math/LogFrequencyRange.h"
#include "gui/editors/equalizer/EqGraphPoint.h"

// One band of the auto-equalizer as the equalizer graph keeps it: a point (log10 Hz, dB), its
// section type, width, channels and harmonic series. Processing designs from the applied copies,
// which the parameters' processing values and the stores move.
struct SaldreyBand : EqGraphPoint {
  static constexpr std::int32_t kHarmonicCount = 16;
  // The graph's frequency axis, 20 Hz to 20 kHz.
  static constexpr double kMinimumX = kLogFrequencyLow;
  static constexpr double kMaximumX = kLogFrequencyHigh;
  static constexpr double kMinimumY = -24.0;
  static constexpr double kMaximumY = 24.0;

  SaldreyBand();

  // Every field but the position back to its default (Peak, Q 1/√2, both channels, no harmonics).
  void ResetToDefaults();
  // The applied copies take the set values, so the next design jumps instead of gliding.
  void RefreshProcessingValues();
  // Two-way store into the band's own item ("point"): the position, "q" as the band's Q, "type"
  // as a section type name, "Order", the harmonics, "L", "R", "Mute" and the child "Harmonics".
  // Loading limits the width to [0, 1], the type to the ten section types a band offers and
  // gives values that are not finite their defaults.
  void Store(const YStoreContext& context);

  double Width = DefaultBandWidth;
  std::int32_t Type = 0;  // YFilterSection::Type
  std::int32_t Order = 0;
  bool L = true;  // side 0: channels 0, 2, ...
  bool R = true;  // side 1: channels 1, 3, ...
  bool Mute = false;
  double HarmonicsDepth = 0.0;
  std::int32_t HarmonicsMaxCount = kHarmonicCount;
  double HarmonicsSemitones = 12.0;
  bool HarmonicSwitches[kHarmonicCount];
  bool HarmonicsLinear = false;
  double AppliedX = 0.0;
  double AppliedY = 0.0;
  double AppliedWidth = DefaultBandWidth;
};
