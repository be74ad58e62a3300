#pragma once

#include "modulation/parameters/YFloatPercentParameter.h"
#include "modulation/parameters/YGeneratorParameterOf.h"

// A generator setting kept as a 32-bit float (a harmonic's magnitude or phase), shown in percent:
// the position is turned into the value in single precision, which the float variable then holds.
class YGeneratorFloat32Parameter : public YGeneratorParameterOf<YFloatPercentParameter> {
 public:
  YGeneratorFloat32Parameter() = default;
  explicit YGeneratorFloat32Parameter(float& variable) : YGeneratorParameterOf(variable) {}

  // Names the parameter as a continuous one and brings the edited value (the float variable) and
  // the applied one to the default.
  void SetNameAndReset(YParameterOwner* plugin, const YString& name, const YString& shortName, const YString& help);
};
