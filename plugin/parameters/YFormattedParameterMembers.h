#pragma once

// The members of YFormattedParameterOf, for the files that instantiate it over a value class of
// their own.

#include "plugin/parameters/YFormattedParameter.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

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

template <class ValueType>
void YFormattedParameterOf<ValueType>::Store(const YStoreContext& context, bool generic) {
  YString key;
  if (!GetStoreKey(context, generic, key)) return;
  if (context.IsSaving() && generic) {
    YVariant number;
    number.SetDouble(ToStoredValue(*Value.Target));
    context.item->SetAttribute(key, number);
  } else {
    StoreUnderKey(context, key, Value.Default);
  }
  // Also when the value itself was left out at its default.
  StoreModulation(context, GetKeyText(true, generic));
}

template <class ValueType>
void YFormattedParameterOf<ValueType>::StoreUnderKey(const YStoreContext& context, const YString& key,
                                                    double defaultValue) {
  StoreFloat(context, key, defaultValue, *this,
             YFloatStoreTarget{Value.Target, &Value.Changed, Applied, &AppliedChanged, Value.Min, Value.Max});
}
