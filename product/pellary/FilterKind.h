#pragma once

#include <cstdint>

// What a band filter cascade is designed as. Kinds 8 to 10 have no band type of their own; the
// analysis-based equalizer designs with them. The band types (PellaryBandType.h) say which kind
// each of them is designed as and which kinds carry no gain.
enum class FilterKind : std::int32_t {
  Peak = 0,
  PeakAnalog = 1,
  BandShelfHO = 2,
  BandShelfOrderHO = 3,
  LowShelfHO = 4,
  HighShelfHO = 5,
  LowSlope = 6,
  HighSlope = 7,
  LowPassHO = 8,
  HighPassHO = 9,
  BandPassHO = 10,
  LowShelf = 11,
  HighShelf = 12,
  LowPass = 13,
  HighPass = 14,
  BandPass = 15,
  Notch = 16,
  AllPass = 17,
};

inline constexpr std::int32_t FilterKindCount = 18;
