#pragma once

#include <cstdint>
#include <iterator>

#include "foundation/text/YKeywordTable.h"
#include "product/pellary/FilterKind.h"

// The filter type of an equalizer band. The value is what a band holds; its row of
// kPellaryBandTypes says what it is stored as and designed as.
enum class PellaryBandType : std::int32_t {
  Peak = 0,
  PeakAnalog = 1,
  BandShelfHO = 2,
  BandShelfOrderHO = 3,
  LowShelfHO = 4,
  HighShelfHO = 5,
  LowShelf = 6,
  HighShelf = 7,
  LowSlope = 8,
  HighSlope = 9,
  BandPass = 10,
  Notch = 11,
  LowPass = 12,
  HighPass = 13,
  AllPass = 14,
};

// One band type: the enum value, the keyword a band's "type" is stored as (the spelling and the
// order belong to the stored form: never reorder or respell), the kind of filter cascade it is
// designed as, and whether the band's gain shapes it.
struct PellaryBandTypeRow {
  PellaryBandType type;
  const char* keyword;
  FilterKind kind;
  bool followsGain;
};

// Every band type, in the order of the enum and of the stored keywords.
inline constexpr PellaryBandTypeRow kPellaryBandTypes[] = {
    {PellaryBandType::Peak, "Peak", FilterKind::Peak, true},
    {PellaryBandType::PeakAnalog, "PeakAnalog", FilterKind::PeakAnalog, true},
    {PellaryBandType::BandShelfHO, "BandShelfHO", FilterKind::BandShelfHO, true},
    {PellaryBandType::BandShelfOrderHO, "BandShelfOrderHO", FilterKind::BandShelfOrderHO, true},
    {PellaryBandType::LowShelfHO, "LowShelfHO", FilterKind::LowShelfHO, true},
    {PellaryBandType::HighShelfHO, "HighShelfHO", FilterKind::HighShelfHO, true},
    {PellaryBandType::LowShelf, "LowShelf", FilterKind::LowShelf, true},
    {PellaryBandType::HighShelf, "HighShelf", FilterKind::HighShelf, true},
    {PellaryBandType::LowSlope, "LowSlope", FilterKind::LowSlope, true},
    {PellaryBandType::HighSlope, "HighSlope", FilterKind::HighSlope, true},
    {PellaryBandType::BandPass, "BandPass", FilterKind::BandPass, false},
    {PellaryBandType::Notch, "Notch", FilterKind::Notch, false},
    {PellaryBandType::LowPass, "LowPass", FilterKind::LowPass, false},
    {PellaryBandType::HighPass, "HighPass", FilterKind::HighPass, false},
    {PellaryBandType::AllPass, "AllPass", FilterKind::AllPass, false},
};

inline constexpr std::int32_t BandTypeCount = static_cast<std::int32_t>(std::size(kPellaryBandTypes));

namespace pellary_band_types {

constexpr bool RowsFollowTheEnum() {
  for (std::int32_t i = 0; i < BandTypeCount; ++i) {
    if (static_cast<std::int32_t>(kPellaryBandTypes[i].type) != i) return false;
  }
  return true;
}

// The keywords of the rows as the keyword table holds them.
struct Keywords {
  const char* words[BandTypeCount];
};
inline constexpr Keywords kKeywords = [] {
  Keywords keywords{};
  for (std::int32_t i = 0; i < BandTypeCount; ++i) keywords.words[i] = kPellaryBandTypes[i].keyword;
  return keywords;
}();

}  // namespace pellary_band_types

static_assert(pellary_band_types::RowsFollowTheEnum(), "a row of kPellaryBandTypes out of the enum's order");

// "type" of an equalizer band: the index is the band's PellaryBandType.
extern YKeywordTable<BandTypeCount> PellaryBandTypeKeywords;

// The kind of a band type index; an index outside the types gives a kind that designs nothing.
constexpr FilterKind KindOfBandType(std::int32_t typeIndex) {
  if (typeIndex < 0 || typeIndex >= BandTypeCount) return static_cast<FilterKind>(FilterKindCount);
  return kPellaryBandTypes[typeIndex].kind;
}

// One bit per kind whose band has no gain of its own: the kinds of the band types that do not
// follow the gain, and the three pass kinds the analysis-based equalizer designs with.
inline constexpr std::uint32_t GainlessKindMask = [] {
  std::uint32_t mask = 0;
  for (const FilterKind kind : {FilterKind::LowPassHO, FilterKind::HighPassHO, FilterKind::BandPassHO}) {
    mask |= 1u << static_cast<std::int32_t>(kind);
  }
  for (const PellaryBandTypeRow& row : kPellaryBandTypes) {
    if (!row.followsGain) mask |= 1u << static_cast<std::int32_t>(row.kind);
  }
  return mask;
}();

// Whether a band of this kind carries gain, so its level can move dynamically; kinds outside the
// list design nothing and carry none.
constexpr bool KindCarriesGain(FilterKind kind) {
  const auto k = static_cast<std::int32_t>(kind);
  return k >= 0 && k < FilterKindCount && ((GainlessKindMask >> k) & 1u) == 0;
}
