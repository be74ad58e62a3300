#pragma once

#include "modulation/parameters/YGeneratorFloatParameter.h"

// A generator setting kept as a 32-bit float (a harmonic's magnitude or phase): the position is
// turned into the value in single precision, which the float variable then holds.
class YGeneratorFloat32Parameter : public YGeneratorFloatParameter {
 public:
  YGeneratorFloat32Parameter() = default;
  explicit YGeneratorFloat32Parameter(float& variable) : Target32(&variable) {}

  bool SetNormalized(double x) override;
  void ApplyNormalized(double x) override;
  // Names the parameter as a continuous one and brings the edited value (the float variable) and
  // the applied one to the default.
  void SetNameAndReset(YParameterOwner* plugin, const YString& name, const YString& shortName, const YString& help);

  float Own32 = 0.0f;
  float* Target32 = &Own32;
};
