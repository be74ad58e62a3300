#include "gui/editors/equalizer/YEqFrequencyAxisElement.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/ValueTexts.h"

// Written so that a value that is not a number gives the lower end.
double YEqFrequencyAxisElement::ValueToPosition(double value) const {
  const double position = value / 3.0 - 0.4336766652213271;
  return position > 0.0 ? std::min(position, 1.0) : 0.0;
}

double YEqFrequencyAxisElement::PositionToValue(double position) const {
  const double value = position * 3.0 + kMinValue;
  return value > kMinValue ? std::min(value, kMaxValue) : kMinValue;
}

YString YEqFrequencyAxisElement::ValueText(double value) const {
  return FrequencyToText(std::pow(10.0, std::isfinite(value) ? value : kMinValue));
}
