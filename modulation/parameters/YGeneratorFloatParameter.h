#pragma once

#include "modulation/parameters/YGeneratorParameterOf.h"
#include "plugin/parameters/YFormattedParameter.h"

// A continuous generator setting: the edited value is the generator's edited setting.
class YGeneratorFloatParameter : public YGeneratorParameterOf<YFormattedParameter> {
 public:
  YGeneratorFloatParameter() = default;
  explicit YGeneratorFloatParameter(double& variable) : YGeneratorParameterOf(variable) {}
};
