/*
 * Turns a time held in seconds into milliseconds text and back, and picks the position curve from
 * Shape. The header's single and block conversions all ask PositionCurve, so they agree on one
 * curve. Typed text comes in through ParseFormatted, a tapped period through SetFromTime.
 */
#include "values/YTimeValue.h"

#include <cmath>

#include "foundation/text/ValueTexts.h"
#include "values/YValueEntryAids.h"

namespace {

constexpr double kSameTime = 1e-10;

}  // namespace

YTimeValue::YTimeValue(double& variable, double min, double max, Curve curve)
    : YNormalizedDragValue(variable, min, max), Shape(curve) {
  Format = YTinyString();
}

YPositionCurve YTimeValue::PositionCurve() const {
  switch (Shape) {
    case Curve::Quartic:
      return YPositionCurve::FourthRoot;
    case Curve::SquareRoot:
      return YPositionCurve::SquareRoot;
    case Curve::Linear:
      break;
  }
  return YPositionCurve::Linear;
}

bool YTimeValue::WheelStep(std::int32_t delta) {
  if (Shape == Curve::Linear) return YDoubleValue::WheelStep(delta);
  return YNormalizedDragValue::WheelStep(delta);
}

// The negated comparison refuses NaN along with zero and negative periods.
bool YTimeValue::SetFromTime(double seconds) {
  if (!(seconds > 0.0)) return false;
  Assign(seconds);
  return true;
}

void YTimeValue::AddEntryAids(YValueEntryAids& aids) { aids.AddTempoSyncControl(); }

YString YTimeValue::GetFormattedText() const {
  if (!BottomText.IsEmpty() && Get() <= Min + kSameTime) return YString(BottomText);
  return TextOf(Get());
}

// A NaN position also fails the comparison and so shows the bottom text when there is one.
YString YTimeValue::GetTextForNormalized(double x) const {
  if (!BottomText.IsEmpty() && !(x > kSameTime)) return YString(BottomText);
  return TextOf(FromNormalized(x));
}

YString YTimeValue::TextOf(double value) const { return SecondsToMillisecondsText(value); }

// Typed 62 gives 0.062 s; an infinite or NaN result leaves value untouched.
bool YTimeValue::ParseFormatted(const YString& text, double& value) const {
  const double seconds = StringToDouble(text) * 0.001;
  if (!std::isfinite(seconds)) return false;
  value = seconds;
  return true;
}
