#pragma once

#include "plugin/parameters/YFormattedParameter.h"
#include "values/YLogarithmicValue.h"

extern template class YFormattedParameterOf<YLogarithmicValue>;

// A frequency in Hz on a logarithmic control that keeps its decimal logarithm in stored
// settings: 1000 Hz is stored as 3. A loaded value within 1e-4 of a bound becomes that bound, so
// a rounded logarithm of 20 kHz loads as exactly 20000.
class YLogarithmicParameter : public YFormattedParameterOf<YLogarithmicValue> {
 public:
  using YFormattedParameterOf::YFormattedParameterOf;
  using YFormattedParameterOf::Store;

  double ToStoredValue(double value) const override;
  double FromStoredValue(double stored) const override;
  // Two-way store under key: nothing written within 1e-10 of defaultValue; a loaded value (or the
  // default, when the key is absent or not a finite number) is clamped into the range and becomes
  // the edited and the applied value.
  void Store(const YStoreContext& context, const YString& key, double defaultValue) {
    StoreUnderKey(context, key, defaultValue);
  }
};
