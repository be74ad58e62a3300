#pragma once

#include <cstdint>

#include "plugin/parameters/YFormattedParameter.h"
#include "plugin/parameters/YIntParameter.h"

class YMultiParameter;

// The "Value" parameter of a multiparameter: a continuous parameter that knows its multiparameter
// and reads back stepped when its step count is 3 or more.
class YMultiParameterValueParameter : public YFormattedParameter {
 public:
  // 0 for an empty range; with c >= 3 steps, the nearest multiple of 1/(c - 1).
  double GetNormalized() const override;
  // The texts come from the multiparameter (its value texts and text entry).
  YString GetTextForNormalized(double x) const override;
  double ParseNormalized(const YString& text) const override;

  YMultiParameter* MultiParameter = nullptr;
};

// An integer parameter whose minimum reads "Off": the multiparameter's step count.
class YOffIntParameter : public YIntParameter {
 public:
  using YIntParameter::YIntParameter;
};
