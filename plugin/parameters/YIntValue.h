#pragma once

#include <cstdint>

#include "plugin/parameters/YNumericValue.h"

// An integer in a range: 0 to 1 in steps of 1 (10 at a time) until the owner sets its own.
class YIntValue : public YNumericValue<std::int32_t> {
 public:
  Y_VALUE_TYPE_RECORD(YIntValue)
  YIntValue() : YNumericValue(0, 1, 1, 10) {}
  explicit YIntValue(std::int32_t& variable) : YNumericValue(variable, 0, 1, 1, 10) {}
};
