/*
 * Hears of the switch only when its value really changes, whereas applying a value makes all the
 * generator's edited settings applied, changed or not.
 */
#include "modulation/parameters/YGeneratorSwitchParameter.h"

#include "modulation/generator/YSignalGenerator.h"
#include "modulation/parameters/NotifyGenerator.h"

bool YGeneratorSwitchParameter::SetNormalized(double x) {
  const bool changed = YBoolParameter::SetNormalized(x);
  if (changed) NotifyGenerator(Generator, false);
  return changed;
}

void YGeneratorSwitchParameter::ApplyNormalized(double x) {
  YBoolParameter::ApplyNormalized(x);
  if (Generator != nullptr) Generator->ApplyEditedSettings();
}
