/*
 * Lets value-editing controls work on a parameter by passing each call on to it. The setters, the
 * default and both kinds of step end in SetNormalized, the one place where a position is checked,
 * limited to 0..1 and compared to report a change. Stepping depends on the step count: above 1 the
 * moves go from step to step, otherwise they are small fractions of the travel.
 */
#include "gui/binding/YParameterValue.h"

#include <algorithm>
#include <cmath>

namespace {

// A continuous value moves a hundredth of its travel per step, 1/4000 per wheel unit.
constexpr double kContinuousStep = 0.01;
constexpr double kWheelUnit = 1.0 / 4000.0;

}  // namespace

YParameterValue::YParameterValue(YParameterBase& target) : parameter(target) { Discrete = GetStepCount() > 1; }

YString YParameterValue::GetText() const { return parameter.GetText(); }

// Text that parses to NaN changes nothing, because SetNormalized refuses it.
void YParameterValue::SetText(const YString& text) { SetNormalized(parameter.ParseNormalized(text)); }

bool YParameterValue::SetDefault() { return SetNormalized(parameter.GetDefaultNormalized()); }

// Both sides are limited to 0..1, so a default outside that range can still match.
bool YParameterValue::IsDefault() const { return GetNormalized() == LimitToUnit(parameter.GetDefaultNormalized()); }

YString YParameterValue::GetFormattedText() const { return parameter.GetTextForNormalized(GetNormalized()); }

// The result tells whether the text could be read, not whether the value changed.
bool YParameterValue::SetFormattedText(const YString& text) {
  const double x = parameter.ParseNormalized(text);
  if (std::isnan(x)) return false;
  SetNormalized(x);
  return true;
}

void YParameterValue::Clamp() { parameter.Clamp(); }

double YParameterValue::GetNormalized() const { return LimitToUnit(parameter.GetNormalized()); }

bool YParameterValue::SetNormalized(double x) {
  // A position that is not a number leaves the parameter as it is.
  if (std::isnan(x)) return false;
  const double before = parameter.GetNormalized();
  parameter.SetNormalized(LimitToUnit(x));
  // Compares what the parameter holds afterwards, not x, since the parameter may store something
  // other than it was given.
  return parameter.GetNormalized() != before;
}

// With 5 steps one count moves 1/4 and shift is ignored. A continuous value moves 0.01 doubled per
// shift: 0.04 at shift 2, at most 0.16.
bool YParameterValue::Step(std::int32_t count, std::int32_t shift) {
  const std::int32_t steps = GetStepCount();
  if (steps > 1) return SetNormalized(GetNormalized() + double(count) / double(steps - 1));
  const double coarse = double(1 << std::clamp(shift, 0, 4));
  return SetNormalized(GetNormalized() + kContinuousStep * coarse * count);
}

bool YParameterValue::WheelStep(std::int32_t delta) {
  const std::int32_t steps = GetStepCount();
  if (steps > 1) return SetNormalized(GetNormalized() + double(WheelSteps(delta)) / double(steps - 1));
  // A delta of 120 moves a continuous value by 0.03.
  return SetNormalized(GetNormalized() + kWheelUnit * delta);
}

YString YParameterValue::GetTextForNormalized(double x) const { return parameter.GetTextForNormalized(LimitToUnit(x)); }

double YParameterValue::ParseNormalized(const YString& text) const {
  const double x = parameter.ParseNormalized(text);
  // Has no way to report failure, so unreadable text gives 0 here, where SetFormattedText rejects
  // it.
  return std::isnan(x) ? 0.0 : LimitToUnit(x);
}

std::int32_t YParameterValue::GetStepCount() const { return std::max(parameter.GetStepCount(), 0); }
