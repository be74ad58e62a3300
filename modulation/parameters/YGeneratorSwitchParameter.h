#pragma once

#include "modulation/parameters/YGeneratorParameterOf.h"
#include "plugin/parameters/YBoolParameter.h"

// A switch among a generator's options: a change is written, posted and applied as any switch's,
// and the generator hears of it.
class YGeneratorSwitchParameter : public YGeneratorParameterOf<YBoolParameter> {
 public:
  YGeneratorSwitchParameter() = default;
  explicit YGeneratorSwitchParameter(bool& variable) : YGeneratorParameterOf(variable) {}
};
