/*
 * Keeps a linear gain while its texts are in decibels.
 */
#include "values/YGainValue.h"

#include <cmath>

#include "foundation/math/Decibels.h"
#include "foundation/text/ValueTexts.h"
#include "values/TypedNumber.h"

YString YGainValue::TextOf(double value) const { return GainToDecibelText(value); }

bool YGainValue::ParseFormatted(const YString& text, double& value) const {
  double decibels = 0.0;
  if (!ReadTypedNumber(text, decibels)) return false;
  // A typed -20 gives 0.1; a number large enough to overflow the exponential is refused by the
  // next check.
  const double gain = std::exp(decibels * kNepersPerDecibel);
  if (!std::isfinite(gain)) return false;
  value = gain;
  return true;
}
