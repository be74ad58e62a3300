/*
 * Formats a cycle fraction as phase text and divides typed degrees by 360.
 */
#include "values/YPhaseValue.h"

#include "foundation/text/ValueTexts.h"
#include "values/TypedNumber.h"

YString YPhaseValue::TextOf(double value) const { return PhaseToText(value); }

bool YPhaseValue::ParseFormatted(const YString& text, double& value) const {
  double degrees = 0.0;
  if (!ReadTypedNumber(text, degrees)) return false;
  // Nothing wraps here: 450 gives 1.25.
  value = degrees / 360.0;
  return true;
}
