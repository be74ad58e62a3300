#pragma once

#include "plugin/parameters/YIntParameter.h"
#include "values/YPowerOfTwoValue.h"

extern template class YIntParameterOf<YPowerOfTwoValue>;

// The pitch mode's "FFT size": an exponent e shown as 2^e ("2048" for 11). A typed number N above
// 1 gives the exponent floor(log2 N) ("3000" gives 11); a number of 1 or less is taken as the
// exponent itself.
class YPowerOfTwoParameter : public YIntParameterOf<YPowerOfTwoValue> {
 public:
  using YIntParameterOf::YIntParameterOf;

  double ParseNormalized(const YString& text) const override;
};
