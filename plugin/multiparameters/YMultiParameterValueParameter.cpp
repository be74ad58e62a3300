/*
 * Help, setting, step count and host name go to the multiparameter once MultiParameter is set, and
 * fall back to the plain formatted parameter, or to no custom name, while it is null. Reading back
 * uses the value object alone.
 */
#include "plugin/multiparameters/YMultiParameterValueParameter.h"

#include <cmath>

#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/parameters/YFormattedParameterMembers.h"

template class YFormattedParameterOf<YMultiParameterDoubleValue>;

YString YMultiParameterValueParameter::GetHelpText() const {
  return MultiParameter != nullptr ? MultiParameter->GetHelpText() : YFormattedParameterOf::GetHelpText();
}

bool YMultiParameterValueParameter::SetNormalized(double x) {
  return MultiParameter != nullptr ? MultiParameter->SetNormalizedValue(x) : YFormattedParameterOf::SetNormalized(x);
}

double YMultiParameterValueParameter::GetNormalized() const {
  if (Value.Min == Value.Max) return 0.0;
  const double x = Value.GetNormalized();
  const std::int32_t steps = Value.Steps;
  // One or two steps are read back unrounded. With 5 steps, x = 0.6 gives nearbyint(2.4) / 4 =
  // 0.5.
  if (steps < 3) return x;
  return std::nearbyint(x * (steps - 1)) / (steps - 1);
}

std::int32_t YMultiParameterValueParameter::GetStepCount() const {
  return MultiParameter != nullptr ? MultiParameter->GetStepCount() : YFormattedParameterOf::GetStepCount();
}

bool YMultiParameterValueParameter::HasCustomHostName() const {
  return MultiParameter != nullptr && !MultiParameter->Name.IsEmpty();
}

YString YMultiParameterValueParameter::GetCustomHostName(bool longForm) const {
  return MultiParameter != nullptr ? MultiParameter->GetQualifiedName(longForm) : YString();
}
