#pragma once

#include <cstdint>

#include "analyzer/axes/YGraphAxis.h"

// A logarithmic frequency axis from low to high Hz over the 77 round frequencies from 1 Hz to
// 20 kHz ("1", "1.5", … "950", "1k", … "9.5k", "10k", "12k", "15k", "18k", "20k"): major marks at
// 1, 2 and 5 of every decade, level 1 at the other whole multiples, level 2 at the halves. A range
// that is not positive and increasing gives no marks. With units the labels read "20 Hz" and
// "1 kHz".
class YFrequencyAxis : public YGraphAxis {
 public:
  YFrequencyAxis(std::int32_t low, std::int32_t high, bool withUnits = false);
};

// The axis from 20 Hz to 20 kHz without units, made once for the process and never changed after:
// every analyzer's graphs read this one.
const YFrequencyAxis& AudibleFrequencyAxis();
