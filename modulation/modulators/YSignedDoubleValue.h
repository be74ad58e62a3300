#pragma once

#include "values/YDoubleValue.h"

// A signed continuous value drawn from the centre: "+0.50" with an explicit sign and two decimals,
// and exactly "0" within 1e-10 of zero.
class YSignedDoubleValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YSignedDoubleValue)
  // Binds the variable over [a, b] (not reordered). The variable's value is the default; it is then
  // clamped into the range, which sets Changed when it moves.
  YSignedDoubleValue(double& variable, double a, double b);

 protected:
  YString TextOf(double value) const override;
};
