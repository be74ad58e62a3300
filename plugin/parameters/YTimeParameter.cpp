#include "plugin/parameters/YTimeParameter.h"

#include <cmath>

#include "foundation/text/ValueTexts.h"
#include "plugin/parameters/YFormattedParameterMembers.h"

namespace {

constexpr double kSameTime = 1e-10;

template <class T>
T FourthPower(T x) {
  const T square = x * x;
  return square * square;
}

}  // namespace

YTimeValue::YTimeValue(double& variable, double min, double max, Curve curve)
    : YDoubleValue(variable, min, max), Shape(curve) {
  Format = YTinyString();
}

double YTimeValue::ToCurve(double x) const { return Shape == Curve::Quartic ? std::sqrt(std::sqrt(x)) : x; }

double YTimeValue::FromCurve(double x) const { return Shape == Curve::Quartic ? FourthPower(x) : x; }

void YTimeValue::FromCurveBlock(double* values, std::int32_t count) const {
  if (Shape != Curve::Quartic) return;
  for (std::int32_t i = 0; i < count; ++i) values[i] = FourthPower(values[i]);
}

void YTimeValue::FromCurveBlockFloat(float* values, std::int32_t count) const {
  if (Shape != Curve::Quartic) return;
  for (std::int32_t i = 0; i < count; ++i) values[i] = FourthPower(values[i]);
}

YString YTimeValue::GetFormattedText() const {
  if (!BottomText.IsEmpty() && Get() <= Min + kSameTime) return YString(BottomText);
  return TextOf(Get());
}

YString YTimeValue::GetTextForNormalized(double x) const {
  if (!BottomText.IsEmpty() && !(x > kSameTime)) return YString(BottomText);
  return TextOf(FromNormalized(x));
}

YString YTimeValue::TextOf(double value) const { return SecondsToMillisecondsText(value); }

bool YTimeValue::ParseFormatted(const YString& text, double& value) const {
  const double seconds = StringToDouble(text) * 0.001;
  if (!std::isfinite(seconds)) return false;
  value = seconds;
  return true;
}

template class YFormattedParameterOf<YTimeValue>;
