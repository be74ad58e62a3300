#pragma once

#include <cstdint>

#include "foundation/graphics/YRect.h"

class YDrawer;

// How a level bar paints one band of values along itself: solid, or in segments of a pitch
// (LED-like), each segment shaded towards the shade colour.
struct YLevelBand {
  enum Orientation : std::int32_t { kAutomatic = 0, kHorizontal = 1, kVertical = 2 };

  YRect bar;
  std::int32_t orientation = kAutomatic;
  // Pixels per segment before scaling; 0 or less takes the style metric.
  std::int32_t pitch = 0;
  double minimum = 0.0;
  double maximum = 1.0;

  // Paints the values a..b in color (0xAARRGGBB; its alpha is adjusted in place). An empty or
  // outside band, or an empty range, paints nothing.
  void Paint(YDrawer& drawer, double a, double b, std::uint32_t& color) const;
  bool IsHorizontal() const;

  // The colour a segment fades to: channels scaled so the largest moves 32 towards the middle;
  // black becomes 32 each. Alpha stays.
  static std::uint32_t ShadeColor(std::uint32_t color);
  // Style metrics the bar reads.
  static constexpr std::int32_t kPitchMetric = 29;
  static constexpr std::int32_t kBandAlphaMetric = 30;
  static constexpr std::int32_t kBackgroundAlphaMetric = 31;
};
