#pragma once

#include <cstdint>

#include "values/YDoubleValue.h"

// A continuous value whose drag moves its position, not its number: each unit of a drag or wheel
// step is 1/4000 of the travel, whatever the range or the curve, and the position stays in 0 to 1.
class YNormalizedDragValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YNormalizedDragValue)
  using YDoubleValue::YDoubleValue;

  // From the current position (0 for an empty range); true when the value changed.
  bool WheelStep(std::int32_t delta) override;
};
