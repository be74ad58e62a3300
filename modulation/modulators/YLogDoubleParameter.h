#pragma once

#include "plugin/parameters/YFormattedParameter.h"
#include "values/YDoubleValue.h"

// A value held as its decimal logarithm (frequencies in log10 Hz) and shown and typed as 10 raised
// to it: the value 3 reads "1000.0000", and a typed 100 gives 2. A typed number that is not positive
// is refused.
class YLogDoubleValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YLogDoubleValue)
  // Over [min, max] in log10 units; the variable's value is the default, then clamped into the range.
  YLogDoubleValue(double& variable, double min, double max);

 protected:
  YString TextOf(double value) const override;
  bool ParseFormatted(const YString& text, double& value) const override;
};

extern template class YFormattedParameterOf<YLogDoubleValue>;

// The frequency parameter of the side-chain equalizer's bands, the modulators and the dynamic bands.
class YLogDoubleParameter : public YFormattedParameterOf<YLogDoubleValue> {
 public:
  YLogDoubleParameter(double& variable, double min, double max) : YFormattedParameterOf(variable, min, max) {}
  ~YLogDoubleParameter() override;
};
