#include "plugin/parameters/YFormattedParameter.h"

template <class ValueType>
void YFormattedParameterOf<ValueType>::SetupContinuousParameter(YParameterOwner* plugin, const YString& name,
                                                           const YString& shortName, const YString& help) {
  SetNames(plugin, name, shortName, help);
  SetFlags(Stepped, false);
  ContinuousFlags &= 0xF8;
  RampStart = Value.Default;
  *Applied = Value.Default;
  AppliedChanged = true;
}

template <class ValueType>
void YFormattedParameterOf<ValueType>::ApplyNormalized(double x) {
  *Applied = Value.Min + (Value.Max - Value.Min) * Value.FromCurve(x);
  AppliedChanged = true;
  NotifyApplied();
}

template <class ValueType>
bool YFormattedParameterOf<ValueType>::SetNormalized(double x) {
  const double plain = Value.FromNormalized(x);
  Value.Changed = true;
  const bool changed = plain != *Value.Target;
  if (changed) *Value.Target = plain;
  Value.Clamp();
  PostValueChanged();
  return changed;
}

template <class ValueType>
void YFormattedParameterOf<ValueType>::SyncApplied() {
  *Applied = *Value.Target;
  AppliedChanged = true;
  RampStart = *Value.Target;
}

template class YFormattedParameterOf<YDoubleValue>;
template class YFormattedParameterOf<YPercentValue>;
template class YFormattedParameterOf<YLogarithmicValue>;
