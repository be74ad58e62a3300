#pragma once

#include "plugin/parameters/YFormattedParameter.h"
#include "values/YLogarithmicValue.h"

extern template class YFormattedParameterOf<YLogarithmicValueWithLowText>;
extern template class YFormattedParameterOf<YLogarithmicValueWithHighText>;

// A logarithmic frequency parameter whose end means "off" (a filter that does nothing there). It
// is stored as log10 Hz; a stored number whose frequency lands within 1e-4 of an end loads as
// exactly that end, so "off" survives the round trip through the decimal text.
template <class ValueType>
class YFrequencyParameterOffAtOf : public YFormattedParameterOf<ValueType> {
 public:
  using YFormattedParameterOf<ValueType>::YFormattedParameterOf;

  double ToStoredValue(double value) const override;
  double FromStoredValue(double stored) const override;
};

extern template class YFrequencyParameterOffAtOf<YLogarithmicValueWithLowText>;
extern template class YFrequencyParameterOffAtOf<YLogarithmicValueWithHighText>;

// Off at its minimum (a high-pass corner).
class YFrequencyParameterOffAtMin : public YFrequencyParameterOffAtOf<YLogarithmicValueWithLowText> {
 public:
  using YFrequencyParameterOffAtOf::YFrequencyParameterOffAtOf;
};

// Off at its maximum (a low-pass corner).
class YFrequencyParameterOffAtMax : public YFrequencyParameterOffAtOf<YLogarithmicValueWithHighText> {
 public:
  using YFrequencyParameterOffAtOf::YFrequencyParameterOffAtOf;
};
