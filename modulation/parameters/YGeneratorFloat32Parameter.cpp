#include "modulation/parameters/YGeneratorFloat32Parameter.h"

#include "foundation/threads/RelaxedAccess.h"
#include "modulation/parameters/NotifyGenerator.h"

bool YGeneratorFloat32Parameter::SetNormalized(double x) {
  const float range = static_cast<float>(Value.Max - Value.Min);
  const float value = static_cast<float>(range * Value.FromCurve(x)) + static_cast<float>(Value.Min);
  Value.MarkChanged();
  const bool changed = static_cast<double>(value) != Value.Get();
  if (changed) Value.Put(value);
  Value.Clamp();
  RelaxedStore(*Target32, static_cast<float>(Value.Get()));
  PostValueChanged();
  NotifyGenerator(Generator, Harmonics);
  return changed;
}

void YGeneratorFloat32Parameter::ApplyNormalized(double x) {
  YGeneratorFloatParameter::ApplyNormalized(x);
  RelaxedStore(*Target32, static_cast<float>(Value.Get()));
}

void YGeneratorFloat32Parameter::SetNameAndReset(YParameterOwner* plugin, const YString& name,
                                                 const YString& shortName, const YString& help) {
  SetupContinuousParameter(plugin, name, shortName, help);
  const float reset = static_cast<float>(Value.Default);
  Value.Put(reset);
  Value.MarkChanged();
  RelaxedStore(*Target32, reset);
}
