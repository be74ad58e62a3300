/*
 * Writes, scales and parses a single-precision value, using the plain number reader when there is
 * no format pattern.
 */
#include "values/YFloatValue.h"

#include <cmath>

#include "foundation/text/YFormatter.h"
#include "values/TypedNumber.h"

YString YFloatValue::GetText() const { return FormatDouble(Get(), 8); }

float YFloatValue::FromNormalized(double x) const { return Min + (Max - Min) * static_cast<float>(FromCurve(x)); }

bool YFloatValue::ParseFormatted(const YString& text, float& value) const {
  if (!Format.IsEmpty()) return YNumericValue::ParseFormatted(text, value);
  double read = 0.0;
  // Finiteness is tested after narrowing: "1e39" is a finite double but too large for a float.
  if (!ReadTypedNumber(text, read) || !std::isfinite(static_cast<float>(read))) return false;
  value = static_cast<float>(read);
  return true;
}
