/*
 * Hands the value's texts, parsing and unit controls to the multiparameter reached through
 * Parameter, and falls back to YDoubleValue for text and parsing while there is none.
 */
#include "plugin/multiparameters/YMultiParameterDoubleValue.h"

#include <cmath>

#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/multiparameters/YMultiParameterValueParameter.h"

YMultiParameter* YMultiParameterDoubleValue::GetMultiParameter() const {
  return Parameter != nullptr ? Parameter->MultiParameter : nullptr;
}

YString YMultiParameterDoubleValue::GetFormattedText() const {
  return GetTextForNormalized(Min == Max ? 0.0 : ToNormalized(Get()));
}

bool YMultiParameterDoubleValue::SetFormattedText(const YString& text) {
  const double d = ParseNormalized(text);
  // The comparison uses the parsed number before limiting: at a value of 1, a text read as 1.2 is
  // put, marked as a change and set back to 1, and the result is true.
  if (std::fabs(Get() - d) < 1e-10) return false;
  Put(d);
  MarkChanged();
  if (d > Max) Put(Max);
  if (Get() < Min) {
    Put(Min);
    MarkChanged();
  }
  return true;
}

void YMultiParameterDoubleValue::AddEntryAids(YValueEntryAids& aids) {
  // Without a multiparameter no controls are added.
  if (YMultiParameter* m = GetMultiParameter()) m->AddUnitControls(aids);
}

YString YMultiParameterDoubleValue::GetTextForNormalized(double x) const {
  YMultiParameter* m = GetMultiParameter();
  return m != nullptr ? m->GetValueText(x) : YDoubleValue::GetTextForNormalized(x);
}

double YMultiParameterDoubleValue::ParseNormalized(const YString& text) const {
  YMultiParameter* m = GetMultiParameter();
  return m != nullptr ? m->ValueFromText(text) : YDoubleValue::ParseNormalized(text);
}
