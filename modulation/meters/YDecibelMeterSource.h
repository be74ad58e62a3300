#pragma once

#include "modulation/meters/YMeterSource.h"

// A meter source shown in dB: 0 dB at the top of the bar, −80 dB at its bottom.
class YDecibelMeterSource : public YMeterSource {
 public:
  // 20 log10(x) / 80 + 1, values below 1e-20 taken as 1e-20.
  double ToBarPosition(double x) const override;
  // (R − 20 log10(x)) / R; 0 for a range that is not positive.
  double ToRangePosition(double x, std::int32_t range) const override;
};
