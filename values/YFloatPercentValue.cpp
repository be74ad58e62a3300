/*
 * Shows a float fraction as a percentage and scales typed percentages back by 0.01, so "150"
 * parses as 1.5.
 */
#include "values/YFloatPercentValue.h"

#include <cmath>

#include "foundation/text/ValueTexts.h"

YString YFloatPercentValue::TextOf(float value) const { return PercentToText(static_cast<double>(value)); }

bool YFloatPercentValue::ParseFormatted(const YString& text, float& value) const {
  const double fraction = StringToDouble(text) * 0.01;
  if (!std::isfinite(fraction)) return false;
  value = static_cast<float>(fraction);
  return true;
}
