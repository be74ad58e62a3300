#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "values/YIntValue.h"

// An integer in a range whose one special value reads as a word ("Off"). The bound value is
// clamped into the range when bound; the steps follow from the range.
class YSpecialIntValue : public YIntValue {
 public:
  YSpecialIntValue(std::int32_t& variable, std::int32_t special, const YString& text, std::int32_t min,
                   std::int32_t max);

  // Binds another variable, clamping it into the range.
  void Rebind(std::int32_t& variable);

  std::int32_t SpecialValue;
  YString SpecialText;

 protected:
  YString TextOf(std::int32_t value) const override;
};
