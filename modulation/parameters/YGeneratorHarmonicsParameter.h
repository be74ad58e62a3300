#pragma once

#include "modulation/parameters/YGeneratorFloatParameter.h"

// A value of the harmonic generator: a change regenerates the generator's edited harmonics at once
// and marks its applied ones for regeneration.
class YGeneratorHarmonicsParameter : public YGeneratorFloatParameter {
 public:
  YGeneratorHarmonicsParameter() { Harmonics = true; }
  explicit YGeneratorHarmonicsParameter(double& variable) : YGeneratorFloatParameter(variable) { Harmonics = true; }

  bool SetNormalized(double x) override;
};
