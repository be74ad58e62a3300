#pragma once

#include <cstdint>

#include "modulation/modulators/SmallValueParts.h"
#include "modulation/modulators/YBipolarParameter.h"
#include "plugin/parameters/YIntParameter.h"

// A signed shift in whole octaves or semitones, "+1".
class YPitchShiftValue : public YSignedIntValue {
 public:
  Y_VALUE_TYPE_RECORD(YPitchShiftValue)
  YPitchShiftValue() = default;
  explicit YPitchShiftValue(std::int32_t& variable) { Target = &variable; }
};

extern template class YIntParameterOf<YPitchShiftValue>;

// The pitch mode's shift of the detected pitch: octaves and semitones as signed integers, and
// cents as a bipolar value, −12 to 12 until the set-up gives the final names and ranges.
struct YPitchShiftParameters {
  YIntParameterOf<YPitchShiftValue> Octaves;
  YIntParameterOf<YPitchShiftValue> Semitones;
  double CentsValue = 0.0;
  YBipolarParameter Cents{CentsValue, -12.0, 12.0};
};
