/*
 * Converts between the held square root of a gain and its dB text; the shared formatted-parameter
 * template is instantiated here for this value.
 */
#include "plugin/parameters/YDecibelParameter.h"

#include <cmath>

#include "foundation/math/Decibels.h"
#include "foundation/text/ValueTexts.h"
#include "plugin/parameters/YFormattedParameterMembers.h"

YDecibelValue::YDecibelValue(double& variable, double min, double max) : YDoubleValue(variable, min, max) {
  Format = YTinyString();
}

YString YDecibelValue::TextOf(double value) const { return GainToDecibelText(value * value); }

bool YDecibelValue::ParseFormatted(const YString& text, double& value) const {
  // For -12 the exponential gives a gain of about 0.251, and its root, 0.501, is held.
  const double level = std::sqrt(std::exp(StringToDouble(text) * kNepersPerDecibel));
  // A huge number overflows to infinity; it is refused and value stays untouched.
  if (!std::isfinite(level)) return false;
  value = level;
  return true;
}

template class YFormattedParameterOf<YDecibelValue>;
