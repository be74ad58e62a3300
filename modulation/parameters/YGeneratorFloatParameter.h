#pragma once

#include "plugin/parameters/YFormattedParameter.h"

class YSignalGenerator;

// A continuous generator setting: the edited value is the generator's edited setting, and every
// change marks the generator for a new table; applying copies the generator's edited settings to
// its applied ones.
class YGeneratorFloatParameter : public YFormattedParameter {
 public:
  YGeneratorFloatParameter() = default;
  explicit YGeneratorFloatParameter(double& variable) : YFormattedParameter(variable) {}

  bool SetNormalized(double x) override;
  void ApplyNormalized(double x) override;

  YSignalGenerator* Generator = nullptr;

 protected:
  // With harmonics, the generator's harmonics are regenerated too.
  bool Harmonics = false;
};
