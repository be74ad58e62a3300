#pragma once

#include <cstdint>

#include "gui/drawing/drawer/YColorSource.h"

// Nine colour stops from dark red through yellow, green, cyan and blue to violet, read at a
// position 0 to 1; the analyzer display and the dynamic equalizer's graph paint levels with it.
// Colours are 0xAARRGGBB.
class YEqColorRamp : public YColorSource {
 public:
  static constexpr std::int32_t kStopCount = 9;

  YEqColorRamp();

  // The drawers treat the ramp as one colour per position.
  bool IsUniform() const override { return true; }
  // a = 9x within 0 … 8, stop i = min(⌊a⌋, 7), blended by the fraction in 256ths.
  std::uint32_t GetFirstColor(float position) const override;
  std::uint32_t GetSecondColor(float) const override { return BaseColor; }
  void ScaleAlpha(float factor) override;

  std::uint32_t Stops[kStopCount];
  std::uint32_t BaseColor = 0;
};
