#include "values/YFloatValue.h"

#include <cmath>

#include "foundation/math/Rounding.h"
#include "foundation/text/YFormatter.h"
#include "values/TypedNumber.h"

YString YFloatValue::GetText() const { return FormatDouble(Get(), 8); }

double YFloatValue::GetSteppedNormalized() const {
  const double x = GetNormalized();
  if (Steps < 2) return x;
  return NearestOfSteps(x, Steps);
}

float YFloatValue::FromNormalized(double x) const { return Min + (Max - Min) * static_cast<float>(FromCurve(x)); }

bool YFloatValue::ParseFormatted(const YString& text, float& value) const {
  if (!Format.IsEmpty()) return YNumericValue::ParseFormatted(text, value);
  double read = 0.0;
  if (!ReadTypedNumber(text, read) || !std::isfinite(static_cast<float>(read))) return false;
  value = static_cast<float>(read);
  return true;
}
