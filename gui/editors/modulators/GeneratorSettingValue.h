#pragma once

#include <algorithm>

// A value of kind Value over one of a signal generator's settings, with steps from its range (a
// 4000th of it, ten times that at once); the setting is brought into the range.
template <class Value>
Value* MakeSettingValue(double& setting, double min, double max, double defaultValue) {
  auto* value = new Value(setting, min, max);
  const double span = max - min;
  value->Inc = span > 0.0 ? span * 0.00025 : 1.0;
  value->MaxInc = 10.0 * value->Inc;
  value->Default = defaultValue;
  value->Assign(std::clamp(value->Get(), min, max));
  return value;
}
