#pragma once

#include <cstdint>

#include "values/YNumericValue.h"

// A switch held as a byte, 0 or 1; any other byte reads as on.
class YBoolValue : public YNumericValue<std::int8_t> {
 public:
  Y_VALUE_TYPE_RECORD(YBoolValue)
  YBoolValue() : YNumericValue(0, 1, 1, 10) {}
  explicit YBoolValue(std::int8_t& variable) : YNumericValue(variable, 0, 1, 1, 10) {}
};
