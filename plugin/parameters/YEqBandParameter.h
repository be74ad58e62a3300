#pragma once

#include "plugin/parameters/YFormattedParameter.h"

// A continuous parameter whose host position n means min + (max - min) x curve(n), the curve and
// the texts at a position being those of its value format: the base of the parameters whose
// format spreads the range unevenly (a band's frequency, the arpeggiator's tempo).
template <class Format>
class YEqBandParameter : public YFormattedParameterOf<Format> {
 public:
  using YFormattedParameterOf<Format>::YFormattedParameterOf;
};
