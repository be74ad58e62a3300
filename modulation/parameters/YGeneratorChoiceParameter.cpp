/*
 * Runs the base class first in both paths, so the generator is told once the new index has been
 * handled, and passes the base's result on unchanged.
 */
#include "modulation/parameters/YGeneratorChoiceParameter.h"

#include "modulation/generator/YSignalGenerator.h"
#include "modulation/parameters/NotifyGenerator.h"

bool YGeneratorChoiceParameter::SetNormalized(double x) {
  const bool changed = YEnumParameter::SetNormalized(x);
  NotifyGenerator(Generator, false);
  return changed;
}

void YGeneratorChoiceParameter::ApplyNormalized(double x) {
  YEnumParameter::ApplyNormalized(x);
  if (Generator != nullptr) Generator->ApplyEditedSettings();
}
