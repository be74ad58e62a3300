#pragma once

#include <cstdint>

#include "plugin/parameters/YParameter.h"
#include "plugin/parameters/YValueParameterOf.h"
#include "values/YIntValue.h"

// An integer parameter in a range, stepped, over a value object of type ValueType (a YIntValue or
// a kind of it), which holds the bound variable, the range, the default and the texts.
template <class ValueType>
class YIntParameterOf : public YValueParameterOf<YParameter, ValueType> {
 public:
  enum IntFlagBits : std::uint8_t {
    Randomizable = 1 << 4,
  };

  // Binds its own variable, 0 in the range 0 to 1, or the variable.
  using YValueParameterOf<YParameter, ValueType>::YValueParameterOf;

  // Names the parameter, registers it (see SetNames) and makes the default its value.
  void Setup(YParameterOwner* plugin, const YString& name, const YString& shortName, const YString& help,
             std::int32_t defaultValue);

  std::int32_t GetKind() const override { return YParameter::Integer; }
  // The nearest integer to the position (ties to even); true when the value changed, which is
  // then posted.
  bool SetNormalized(double x) override;
  double GetNormalized() const override { return NormalizedFor(Value.Get()); }
  double GetDefaultNormalized() const override { return NormalizedFor(Value.Default); }
  std::int32_t GetStepCount() const override { return Value.GetStepCount(); }
  // A uniform draw from the range when Randomizable is set; nothing for an empty range.
  void Randomize() override;
  // An int32 attribute; a loaded value is clamped into the range.
  void Store(const YStoreContext& context, bool generic) override;

  using YValueParameterOf<YParameter, ValueType>::Value;
  std::uint8_t IntFlags = 0;

 private:
  // An empty range reads as 1.
  double NormalizedFor(std::int32_t value) const;
};

extern template class YIntParameterOf<YIntValue>;

// The integer parameter of reference, over a plain YIntValue.
class YIntParameter : public YIntParameterOf<YIntValue> {
 public:
  using YIntParameterOf::YIntParameterOf;
};
