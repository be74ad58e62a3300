#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "plugin/multiparameters/YMultiParameterDoubleValue.h"
#include "plugin/parameters/YFormattedParameter.h"

class YMultiParameter;

extern template class YFormattedParameterOf<YMultiParameterDoubleValue>;

// The "Value" parameter of a multiparameter: a continuous parameter whose help, steps, host name,
// setting and (through its value object) texts come from its multiparameter, and which reads back
// stepped when its step count is 3 or more. Before the multiparameter sets itself here it answers as a plain continuous
// parameter.
class YMultiParameterValueParameter : public YFormattedParameterOf<YMultiParameterDoubleValue> {
 public:
  YMultiParameterValueParameter() { Value.Parameter = this; }
  YMultiParameterValueParameter(const YMultiParameterValueParameter&) = delete;
  YMultiParameterValueParameter& operator=(const YMultiParameterValueParameter&) = delete;

  YString GetHelpText() const override;
  bool SetNormalized(double x) override;
  // 0 for an empty range; with c >= 3 steps, the nearest multiple of 1/(c - 1).
  double GetNormalized() const override;
  std::int32_t GetStepCount() const override;
  YMultiParameter* GetMultiParameterOfValue() const override { return MultiParameter; }
  // A multiparameter with a Name names its host row itself: with its group, in the long form
  // "Group -> Name", in the short form "Name (Group)".
  bool HasCustomHostName() const override;
  YString GetCustomHostName(bool longForm) const override;

  YMultiParameter* MultiParameter = nullptr;
};
