/*
 * Maps a level to a colour by blending neighbouring stops, and fades the whole ramp through its
 * alpha.
 */
#include "gui/editors/equalizer/YEqColorRamp.h"

#include <algorithm>
#include <cmath>

YEqColorRamp::YEqColorRamp()
    : Stops{0xFF500000, 0xFFFF0000, 0xFFFF7600, 0xFFFFE600, 0xFF17B82F,
            0xFF02DCF8, 0xFF1D0298, 0xFF8F2FE6, 0xFFB40AEE} {}

std::uint32_t YEqColorRamp::GetFirstColor(float position) const {
  // Written so that a position that is not a number reads the first stop.
  const double a = position > 0.0f ? std::min(9.0 * position, 8.0) : 0.0;
  // Capped at 7 so that i + 1 stays a valid stop. Position 0.5 gives a = 4.5, hence i = 4 and f =
  // 128; from 8/9 upwards the last stop is returned.
  const auto i = std::min(static_cast<std::int32_t>(a), 7);
  const auto f = static_cast<std::uint32_t>(std::lround((a - i) * 255.0));
  if (f == 0) return Stops[i];
  if (f >= 255) return Stops[i + 1];
  std::uint32_t color = 0;
  for (std::int32_t shift = 0; shift < 32; shift += 8) {
    const std::uint32_t low = (Stops[i] >> shift) & 0xFF, high = (Stops[i + 1] >> shift) & 0xFF;
    color |= (((high * f + low * (255 - f)) >> 8) & 0xFF) << shift;
  }
  return color;
}

// Changes the stops in place, so calls accumulate: 0.5 twice takes alpha 255 to 127, then 63.
// BaseColor keeps its alpha.
void YEqColorRamp::ScaleAlpha(float factor) {
  for (std::uint32_t& stop : Stops) {
    const double alpha = std::clamp((stop >> 24) * static_cast<double>(factor), 0.0, 255.0);
    stop = (static_cast<std::uint32_t>(alpha) << 24) | (stop & 0x00FFFFFF);
  }
}
