#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "foundation/threads/RelaxedAccess.h"
#include "plugin/parameters/YDoubleParameter.h"
#include "plugin/parameters/YValueParameterOf.h"
#include "values/YDoubleValue.h"
#include "values/YLogarithmicValue.h"
#include "values/YPercentValue.h"

// A continuous parameter over a value object of type ValueType (a YDoubleValue or a kind of it,
// or a YFloatValue for data held in 32-bit floats), which holds the edited value and gives the
// texts. The applied value, of the value's number type, moves only through ApplyNormalized,
// SyncApplied, the stores and the gain operations; the owner may point Applied at a variable of
// its own. A float kind turns positions into values in single precision and stores doubles.
template <class ValueType>
class YFormattedParameterOf : public YValueParameterOf<YDoubleParameter, ValueType> {
 public:
  using Number = std::remove_reference_t<decltype(*std::declval<ValueType&>().Target)>;
  using YValueParameterOf<YDoubleParameter, ValueType>::Value;

  // The arguments go to the value object: none (its own variable, 0 in the range 0 to 1), the
  // bound variable, or the variable with a range.
  using YValueParameterOf<YDoubleParameter, ValueType>::YValueParameterOf;

  // Names the parameter and registers it (see SetNames). The applied value and the ramp start at
  // the default, so the first block runs without a ramp; the edited value, which the owner has
  // set already, stays.
  void SetupContinuousParameter(YParameterOwner* plugin, const YString& name, const YString& shortName,
                                const YString& help);

  Number GetEdited() const { return Value.Get(); }
  Number GetApplied() const { return RelaxedLoad(*Applied); }

  void ApplyNormalized(double x) override;
  // The plain value of the position becomes the edited value; the change is posted.
  bool SetNormalized(double x) override;
  double GetAppliedNormalized() const override { return Value.ToNormalized(GetApplied()); }
  double GetNormalized() const override { return Value.GetNormalized(); }
  void SyncApplied() override;
  void ResetRamp() override { RampStart = Value.Get(); }
  double GetDefaultNormalized() const override { return Value.ToNormalized(Value.Default); }
  // A double attribute under the parameter's key and default, then the modulation settings.
  void Store(const YStoreContext& context, bool generic) override;
  void StoreUnderKey(const YStoreContext& context, YAttributeKey key, double defaultValue) override;

  // The applied value at which the last gain ramp ended.
  Number RampStart = 0;
  Number OwnApplied = 0;
  Number* Applied = &OwnApplied;
  // Set whenever the applied value is written; the processing clears it. The applied value and
  // this flag are written on the audio thread and elsewhere: accessed relaxed atomic.
  bool AppliedChanged = false;
  std::uint8_t ContinuousFlags = 0;
};

extern template class YFormattedParameterOf<YDoubleValue>;
extern template class YFormattedParameterOf<YPercentValue>;
extern template class YFormattedParameterOf<YLogarithmicValue>;

// The continuous parameter of reference, over a plain YDoubleValue.
class YFormattedParameter : public YFormattedParameterOf<YDoubleValue> {
 public:
  using YFormattedParameterOf::YFormattedParameterOf;
};

// A fraction shown as a percentage: 0.25 reads "25.0%", and "25" reads as 0.25.
class YPercentParameter : public YFormattedParameterOf<YPercentValue> {
 public:
  using YFormattedParameterOf::YFormattedParameterOf;
};
