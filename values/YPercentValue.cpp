/*
 * Formats a fraction as percent text and divides typed numbers by 100.
 */
#include "values/YPercentValue.h"

#include <cmath>

#include "foundation/text/ValueTexts.h"

YString YPercentValue::TextOf(double value) const { return PercentToText(value); }

bool YPercentValue::ParseFormatted(const YString& text, double& value) const {
  const double fraction = StringToDouble(text) / 100.0;
  // value stays untouched unless the fraction is finite.
  if (!std::isfinite(fraction)) return false;
  value = fraction;
  return true;
}
