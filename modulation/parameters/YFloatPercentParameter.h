#pragma once

#include <cstdint>

#include "foundation/threads/RelaxedAccess.h"
#include "plugin/parameters/YDoubleParameter.h"
#include "plugin/parameters/YFloatValue.h"

// A continuous parameter bound to a 32-bit float and shown as a percentage ("25.0%", "0.50%"):
// the single-precision twin of YPercentParameter, for data held in floats (the generator's
// harmonic tables). Positions become values in single precision, and syncing copies the edited
// float to the applied one bit for bit. Stored as a double like every continuous parameter.
class YFloatPercentParameter : public YDoubleParameter {
 public:
  YFloatPercentParameter() = default;
  explicit YFloatPercentParameter(float& variable) : Value(variable) {}

  // Names the parameter and registers it (see SetNames); the applied value and the ramp start at
  // the default, the edited value stays.
  void SetupContinuousParameter(YParameterOwner* plugin, const YString& name, const YString& shortName,
                                const YString& help);

  float GetEdited() const { return Value.Get(); }
  float GetApplied() const { return RelaxedLoad(*Applied); }

  YValue* GetValue() override { return &Value; }
  void ApplyNormalized(double x) override;
  // The value at the position becomes the edited value; the change is posted.
  bool SetNormalized(double x) override;
  double GetAppliedNormalized() const override { return Value.ToNormalized(GetApplied()); }
  double GetNormalized() const override { return Value.GetNormalized(); }
  void SyncApplied() override;
  void ResetRamp() override { RampStart = Value.Get(); }
  double GetDefaultNormalized() const override { return Value.ToNormalized(Value.Default); }
  void Clamp() override { Value.Clamp(); }
  YString GetText() const override;
  YString GetTextForNormalized(double x) const override;
  // A typed percentage; 0 for a text that starts with no number.
  double ParseNormalized(const YString& text) const override;
  // A double attribute under the parameter's key and default, then the modulation settings.
  void Store(const YStoreContext& context, bool generic) override;
  void StoreUnderKey(const YStoreContext& context, const YString& key, double defaultValue) override;

  YFloatValue Value;
  // The applied value at the last sync or ramp.
  float RampStart = 0.0f;
  float OwnApplied = 0.0f;
  float* Applied = &OwnApplied;
  // Set whenever the applied value is written; like the applied value, accessed relaxed atomic.
  bool AppliedChanged = false;
};
