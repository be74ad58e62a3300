/*
 * Converts between a stored decimal logarithm and the plain number that is shown or typed, leaving
 * formatting and number parsing to YDoubleValue.
 */
#include "modulation/modulators/YLogDoubleParameter.h"

#include <cmath>

#include "plugin/parameters/YFormattedParameterMembers.h"

template class YFormattedParameterOf<YLogDoubleValue>;

YLogDoubleValue::YLogDoubleValue(double& variable, double min, double max) : YDoubleValue(variable) {
  Min = min;
  Max = max;
  Default = variable;
  UpdateSteps();
}

YString YLogDoubleValue::TextOf(double value) const { return YDoubleValue::TextOf(std::pow(10.0, value)); }

bool YLogDoubleValue::ParseFormatted(const YString& text, double& value) const {
  double typed = 0.0;
  // The negated comparison refuses a NaN as well as zero and negatives, before a logarithm is
  // taken.
  if (!YDoubleValue::ParseFormatted(text, typed) || !(typed > 0.0)) return false;
  value = std::log10(typed);
  return std::isfinite(value);
}

YLogDoubleParameter::~YLogDoubleParameter() = default;
