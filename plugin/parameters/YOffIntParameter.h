#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "plugin/parameters/YIntParameter.h"
#include "values/YIntValue.h"

// An integer whose minimum reads as a word of the owner's ("Off") instead of its number.
class YOffIntValue : public YIntValue {
 public:
  Y_VALUE_TYPE_RECORD(YOffIntValue)
  using YIntValue::YIntValue;

  // OffText while the value is not above Min.
  YString GetFormattedText() const override;
  // OffText at the position 0 only: a position just above it shows the number it rounds to.
  YString GetTextForNormalized(double x) const override;

  YString OffText;
};

extern template class YIntParameterOf<YOffIntValue>;

// An integer parameter whose lowest value reads as its value object's OffText.
class YOffIntParameter : public YIntParameterOf<YOffIntValue> {
 public:
  using YIntParameterOf::YIntParameterOf;
};
