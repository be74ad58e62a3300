/*
 * Converts a corner frequency between the hertz held in memory and the log10 stored in settings,
 * so 1000 Hz is stored as 3. Loading also pulls frequencies at or beyond an end onto that end.
 */
#include "plugin/parameters/YFrequencyParameterOffAt.h"

#include <cmath>

#include "plugin/parameters/YFormattedParameterMembers.h"

namespace {

// In hertz, whatever the size of the end: with a minimum of 20, a loaded 20.00005 becomes 20 and
// 20.0002 stays.
constexpr double kSnapToEnd = 1e-4;

}  // namespace

template <class ValueType>
double YFrequencyParameterOffAtOf<ValueType>::ToStoredValue(double value) const {
  return std::log10(value);
}

template <class ValueType>
double YFrequencyParameterOffAtOf<ValueType>::FromStoredValue(double stored) const {
  // A number that is not finite stays so, and the store then loads the default.
  const double hertz = std::pow(10.0, stored);
  if (hertz < this->Value.Min + kSnapToEnd) return this->Value.Min;
  if (hertz > this->Value.Max - kSnapToEnd) return this->Value.Max;
  return hertz;
}

template class YFormattedParameterOf<YLogarithmicValueWithLowText>;
template class YFormattedParameterOf<YLogarithmicValueWithHighText>;
template class YFrequencyParameterOffAtOf<YLogarithmicValueWithLowText>;
template class YFrequencyParameterOffAtOf<YLogarithmicValueWithHighText>;
