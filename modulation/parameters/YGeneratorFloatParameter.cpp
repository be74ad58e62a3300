/*
 * Lets the base handle the position before the generator hears of it; edits pass Harmonics along,
 * while host moves skip an unbound generator.
 */
#include "modulation/parameters/YGeneratorFloatParameter.h"

#include "modulation/generator/YSignalGenerator.h"
#include "modulation/parameters/NotifyGenerator.h"

bool YGeneratorFloatParameter::SetNormalized(double x) {
  const bool changed = YFormattedParameter::SetNormalized(x);
  NotifyGenerator(Generator, Harmonics);
  return changed;
}

void YGeneratorFloatParameter::ApplyNormalized(double x) {
  YFormattedParameter::ApplyNormalized(x);
  if (Generator != nullptr) Generator->ApplyEditedSettings();
}
