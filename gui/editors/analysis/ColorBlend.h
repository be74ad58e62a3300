#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/math/Rounding.h"

// Two colours mixed by a weight t of 0 … 255 for the second, byte by byte with the alpha, each
// byte (hi × t + lo × (255 − t)) >> 8; t = 0 and t = 255 give the colours themselves. The
// level-colour palettes and the rainbow mix their neighbouring colours so.
inline std::uint32_t BlendColors(std::uint32_t lo, std::uint32_t hi, std::uint32_t t) {
  if (t >= 255) return hi;
  if (t == 0) return lo;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t a = (lo >> shift) & 0xFF, b = (hi >> shift) & 0xFF;
    out |= ((b * t + a * (255 - t)) >> 8) << shift;
  }
  return out;
}

// The colour at s on a ramp of Last + 1 colours: colours k and k + 1 around s mixed by BlendColors
// at the weight of s's fraction, rounded to 0 … 255; s outside 0 … Last reads the nearest end.
// Every mix of two neighbours is made once, for a painter that reads the ramp at every pixel
// column of every frame.
template <std::int32_t Last>
class YColorRampTable {
 public:
  YColorRampTable() = default;
  explicit YColorRampTable(const std::uint32_t (&colors)[Last + 1]) { Make(colors); }
  // The mixes of these Last + 1 colours from here on.
  void Make(const std::uint32_t* colors) {
    for (std::int32_t k = 0; k < Last; ++k) {
      for (std::uint32_t t = 0; t < 256; ++t) mixes[k * 256 + t] = BlendColors(colors[k], colors[k + 1], t);
    }
  }
  std::uint32_t At(double s) const {
    s = std::clamp(s, 0.0, static_cast<double>(Last));
    const std::int32_t k = std::min(static_cast<std::int32_t>(s), Last - 1);
    return mixes[k * 256 + RoundHalfAwayToInt32((s - k) * 255.0)];
  }
  // Colours k and k + 1 mixed at weight t, at index k × 256 + t (below Last × 256).
  std::uint32_t Mix(std::uint32_t index) const { return mixes[index]; }

 private:
  std::uint32_t mixes[Last * 256] = {};
};
