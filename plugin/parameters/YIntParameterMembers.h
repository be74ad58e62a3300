/*
 * Keeps an integer parameter's value and its position from 0 to 1 in step, with no separate
 * applied value. SetNormalized rounds a position, puts the number and posts it, and NormalizedFor
 * leads back from number to position. Setup, Randomize and a load write the bound variable and
 * mark it changed without that post.
 */
#pragma once

// The members of YIntParameterOf, for the files that instantiate it over a value class of their
// own.

#include <cmath>

#include "foundation/math/Rounding.h"
#include "foundation/math/SharedRandomState.h"
#include "plugin/parameters/YIntParameter.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

template <class ValueType>
void YIntParameterOf<ValueType>::Setup(YParameterOwner* plugin, const YString& name, const YString& shortName,
                                       const YString& help, std::int32_t defaultValue) {
  this->SetNames(plugin, name, shortName, help);
  this->SetFlags(YParameter::Stepped, true);
  // Keeps only the top bit and sets 0x20. This clears Randomizable, so an owner that wants random
  // draws sets it after Setup.
  IntFlags = static_cast<std::uint8_t>((IntFlags & 0x80) | 0x20);
  Value.Default = defaultValue;
  Value.Changed = true;
  if (*Value.Target != defaultValue) *Value.Target = defaultValue;
}

template <class ValueType>
bool YIntParameterOf<ValueType>::SetNormalized(double x) {
  // Doubles keep max - min from overflowing an int32 in a wide range. In the range 0 to 10,
  // position 0.25 gives 2.5, which rounds to 2.
  const double min = Value.Min;
  const double max = Value.Max;
  // fmin and fmax make a position that is not a number the maximum.
  const std::int32_t value = RoundToInt32(std::fmax(min, std::fmin(min + (max - min) * x, max)));
  if (value == Value.Get()) return false;
  Value.MarkChanged();
  Value.Put(value);
  this->PostValueChanged();
  return true;
}

template <class ValueType>
double YIntParameterOf<ValueType>::NormalizedFor(std::int32_t value) const {
  // In the range 1 to 5 the value 3 gives 2 / 4 = 0.5.
  return LimitToUnit((static_cast<double>(value) - Value.Min) / (static_cast<double>(Value.Max) - Value.Min));
}

template <class ValueType>
void YIntParameterOf<ValueType>::Randomize() {
  if ((IntFlags & Randomizable) == 0) return;
  if (Value.Max < Value.Min) return;
  *Value.Target = NextSharedRandomInRange(Value.Min, Value.Max);
  Value.Changed = true;
}

template <class ValueType>
void YIntParameterOf<ValueType>::Store(const YStoreContext& context, bool generic) {
  YString key;
  if (!this->GetStoreKey(context, generic, key)) return;
  if (context.IsSaving() && generic) {
    YVariant number;
    number.SetInt32(Value.Get());
    context.item->SetAttribute(key, number);
    return;
  }
  if (context.IsSaving()) {
    // A save passes a copy, so the bound variable cannot be changed by it; the load below passes
    // the variable itself.
    std::int32_t value = Value.Get();
    StoreInt32(context, key, value, Value.Default);
    return;
  }
  StoreInt32(context, key, *Value.Target, Value.Default);
  Value.Changed = true;
  Value.Clamp();
}
