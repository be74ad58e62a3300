#pragma once

#include <cstdint>

#include "foundation/text/Vocabularies.h"
#include "product/pellary/FilterKind.h"

// The filter type of an equalizer band. The value is what a band holds, its keyword in
// Vocabularies::BandType what is stored, and BandTypeToKind what it is designed as. The first ten
// types follow the band's gain, the last five ignore it.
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

static_assert(Vocabularies::BandType.kCount == BandTypeCount);
