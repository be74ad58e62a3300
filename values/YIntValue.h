#pragma once

#include <cstdint>

#include "values/YIntegerValue.h"

// The 32-bit integer value, the value part of the integer parameters.
class YIntValue : public YIntegerValue<std::int32_t> {
 public:
  Y_VALUE_TYPE_RECORD(YIntValue)
  using YIntegerValue::YIntegerValue;
};
