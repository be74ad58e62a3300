/*
 * Moves a continuous parameter's two numbers: the edited one in the value object and the applied
 * one behind Applied. SetNormalized changes the edited value and posts it, ApplyNormalized changes
 * the applied value and notifies, and SyncApplied copies the edited value over the applied one.
 * Store picks the key and hands both numbers to StoreUnderKey, except in a generic save, which
 * writes the edited value itself.
 */
#pragma once

// The members of YFormattedParameterOf, for the files that instantiate it over a value class of
// their own.

#include <type_traits>

#include "plugin/parameters/YFormattedParameter.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

template <class ValueType>
void YFormattedParameterOf<ValueType>::SetupContinuousParameter(YParameterOwner* plugin, const YString& name,
                                                           const YString& shortName, const YString& help) {
  this->SetNames(plugin, name, shortName, help);
  this->SetFlags(YParameter::Stepped, false);
  // Clears the low three bits; the upper five keep what was set before the setup.
  ContinuousFlags &= 0xF8;
  RampStart = Value.Default;
  RelaxedStore(*Applied, Value.Default);
  RelaxedStore(AppliedChanged, true);
}

template <class ValueType>
void YFormattedParameterOf<ValueType>::ApplyNormalized(double x) {
  if constexpr (std::is_same_v<Number, double>) {
    RelaxedStore(*Applied, Value.FromNormalized(x));
  } else {
    // The product is narrowed before Min is added. With Min 20, Max 220 and a curve value of 0.25,
    // the span is 200, the product 50 and the applied value 70.
    const Number span = Value.Max - Value.Min;
    RelaxedStore(*Applied, static_cast<Number>(span * Value.FromCurve(x)) + Value.Min);
  }
  RelaxedStore(AppliedChanged, true);
  this->NotifyApplied();
}

template <class ValueType>
bool YFormattedParameterOf<ValueType>::SetNormalized(double x) {
  const Number plain = Value.FromNormalized(x);
  // Marking and posting happen even when the position gives the value already held; only the
  // result tells the two cases apart.
  Value.MarkChanged();
  const bool changed = plain != Value.Get();
  if (changed) Value.Put(plain);
  Value.Clamp();
  this->PostValueChanged();
  return changed;
}

template <class ValueType>
void YFormattedParameterOf<ValueType>::SyncApplied() {
  // One read serves both writes, so the ramp start equals the applied value and no ramp is left to
  // run.
  const Number edited = Value.Get();
  RelaxedStore(*Applied, edited);
  RelaxedStore(AppliedChanged, true);
  RampStart = edited;
}

template <class ValueType>
void YFormattedParameterOf<ValueType>::Store(const YStoreContext& context, bool generic) {
  YString key;
  if (!this->GetStoreKey(context, generic, key)) return;
  // A generic save writes the number even at its default. A generic load takes the other branch,
  // with the reduced key.
  if (context.IsSaving() && generic) {
    YVariant number;
    number.SetDouble(this->ToStoredValue(Value.Get()));
    context.item->SetAttribute(key, number);
  } else {
    StoreUnderKey(context, key, Value.Default);
  }
  // Also when the value itself was left out at its default.
  this->StoreModulation(context, generic);
}

template <class ValueType>
void YFormattedParameterOf<ValueType>::StoreUnderKey(const YStoreContext& context, YAttributeKey key,
                                                    double defaultValue) {
  if constexpr (std::is_same_v<Number, double>) {
    StoreFloat(context, key, defaultValue, *this,
               YFloatStoreTarget{Value.Target, &Value.Changed, Applied, &AppliedChanged, Value.Min, Value.Max});
  } else {
    // The store works in doubles; a load narrows its clamped result.
    double edited = Value.Get();
    double applied = GetApplied();
    StoreFloat(context, key, defaultValue, *this,
               YFloatStoreTarget{&edited, &Value.Changed, &applied, &AppliedChanged, Value.Min, Value.Max});
    if (context.IsSaving()) return;
    // Widening a float to double and narrowing it again is exact, so a number the store left alone
    // compares equal here and is not put again.
    if (static_cast<Number>(edited) != Value.Get()) Value.Put(static_cast<Number>(edited));
    RelaxedStore(*Applied, static_cast<Number>(applied));
  }
}
