#pragma once

#include <algorithm>
#include <cmath>

// The width of an equalizer band is a normalised w from 0 (narrowest, Q 20) to 1 (widest, Q 0.05):
// Q = 20 − 19.95 × w^(1/4). Bands hold and store widths this way, the filters are designed from Q.

// Q = 1/√2.
inline constexpr double DefaultBandWidth = 0.8746168546108438;
inline constexpr double DefaultBandQ = 0.7071067811865476;

inline double BandWidthToQ(double width) { return 20.0 - 19.95 * std::pow(width, 0.25); }

// The inverse, ((Q − 20) / 19.95)^4, clamped to [0, 1]: the fourth power discards the sign, so a
// Q above 20 gives the width of the Q as far below 20.
inline double BandQToWidth(double q) {
  const double root = q * 0.050125313283208024 - 1.0025062656641606;
  const double square = root * root;
  return std::clamp(square * square, 0.0, 1.0);
}
