#pragma once

#include "modulation/parameters/YGeneratorParameterOf.h"
#include "plugin/parameters/YEnumParameter.h"

// A choice among a generator's options (a step's shape): the index changes, and is posted, only
// when it differs, but the generator hears of every setting.
class YGeneratorChoiceParameter : public YGeneratorParameterOf<YEnumParameter> {
 public:
  YGeneratorChoiceParameter() = default;
  explicit YGeneratorChoiceParameter(std::int32_t& variable) : YGeneratorParameterOf(variable) {}
};
