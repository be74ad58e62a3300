#pragma once

#include <cstdint>

// What a band filter cascade is designed as. Kinds 8 to 10 have no band type of their own; the
// analysis-based equalizer designs with them.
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

// The kind of each of the 15 band types, in the order their names are stored: "Peak",
// "PeakAnalog", "BandShelfHO", "BandShelfOrderHO", "LowShelfHO", "HighShelfHO", "LowShelf",
// "HighShelf", "LowSlope", "HighSlope", "BandPass", "Notch", "LowPass", "HighPass", "AllPass".
inline constexpr std::int32_t BandTypeCount = 15;
inline constexpr FilterKind BandTypeToKind[BandTypeCount] = {
    FilterKind::Peak,      FilterKind::PeakAnalog, FilterKind::BandShelfHO, FilterKind::BandShelfOrderHO,
    FilterKind::LowShelfHO, FilterKind::HighShelfHO, FilterKind::LowShelf,   FilterKind::HighShelf,
    FilterKind::LowSlope,  FilterKind::HighSlope,  FilterKind::BandPass,    FilterKind::Notch,
    FilterKind::LowPass,   FilterKind::HighPass,   FilterKind::AllPass};

// The kind of a band type index; an index outside the types gives a kind that designs nothing.
constexpr FilterKind KindOfBandType(std::int32_t typeIndex) {
  if (typeIndex < 0 || typeIndex >= BandTypeCount) return static_cast<FilterKind>(FilterKindCount);
  return BandTypeToKind[typeIndex];
}

// One bit per kind whose band has no gain of its own: 8, 9, 10, 13, 14, 15, 16 and 17.
inline constexpr std::uint32_t GainlessKindMask = 0x3e700;

// Whether a band of this kind carries gain, so its level can move dynamically; kinds outside the
// list design nothing and carry none.
constexpr bool KindCarriesGain(FilterKind kind) {
  const auto k = static_cast<std::int32_t>(kind);
  return k >= 0 && k < FilterKindCount && ((GainlessKindMask >> k) & 1u) == 0;
}
