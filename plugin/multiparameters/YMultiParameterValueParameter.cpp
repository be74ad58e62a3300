#include "plugin/multiparameters/YMultiParameterValueParameter.h"

#include <cmath>

#include "plugin/multiparameters/YMultiParameter.h"

double YMultiParameterValueParameter::GetNormalized() const {
  if (Value.Min == Value.Max) return 0.0;
  const double x = Value.GetNormalized();
  const std::int32_t steps = Value.Steps;
  if (steps < 3) return x;
  return std::nearbyint(x * (steps - 1)) / (steps - 1);
}

YString YMultiParameterValueParameter::GetTextForNormalized(double x) const {
  return MultiParameter != nullptr ? MultiParameter->GetValueText(x) : YFormattedParameter::GetTextForNormalized(x);
}

double YMultiParameterValueParameter::ParseNormalized(const YString& text) const {
  return MultiParameter != nullptr ? MultiParameter->ValueFromText(text) : YFormattedParameter::ParseNormalized(text);
}
