/*
 * Stores the value through the base class, then regenerates the edited harmonics even when the
 * value is unchanged.
 */
#include "modulation/parameters/YGeneratorHarmonicsParameter.h"

#include "modulation/generator/YSignalGenerator.h"

bool YGeneratorHarmonicsParameter::SetNormalized(double x) {
  const bool changed = YGeneratorFloatParameter::SetNormalized(x);
  if (Generator != nullptr) Generator->GenerateHarmonics(Generator->EditedHarmonics);
  return changed;
}
