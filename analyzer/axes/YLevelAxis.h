#pragma once

#include <cstdint>

#include "analyzer/axes/YGraphAxis.h"

// A signal-level axis: "silence" at 0, then every whole dB from −120 dB up to maxDb at
// √(10^((dB − maxDb) / 20)), so that the axis is linear in the square root of the amplitude.
// Major marks every 6 dB, level 1 at the 3 dB between them.
class YLevelAxis : public YGraphAxis {
 public:
  explicit YLevelAxis(std::int32_t maxDb);
};
