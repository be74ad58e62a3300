#pragma once

#include <cstdint>
#include <memory>

#include "plugin/parameters/YParameter.h"
#include "storage/store/YStorableObject.h"
#include "storage/store/StoreSettings.h"

// The base of the continuous parameters: the modulation settings and the ramp interface that the
// processing reads.
class YDoubleParameter : public YParameter, public YStorableFloat {
 public:
  YStorableObject* GetModulation() override { return Modulation.get(); }
  double GetLimit() const override { return Limit; }

  // The gain ramp of the next block of n samples: the processing multiplies sample k by
  // start + k * step. True when the gain moved since the last ramp; kinds that are no gain give
  // false, start 0 and step 0.
  virtual bool GetRamp(std::int32_t n, double& start, double& step, double scale);
  // The form in which a value is stored, and back; both identity for a linear parameter.
  double ToStoredValue(double value) const override { return value; }
  double FromStoredValue(double stored) const override { return stored; }
  // Stores the edited value as a double under a key and with a default of the caller's (links
  // and multiparameters keep their own parameters so): nothing is written within 1e-10 of the
  // default; a loaded value, or the default when there is none, is clamped and becomes both the
  // edited and the applied value.
  virtual void StoreUnderKey(const YStoreContext& context, YAttributeKey key, double defaultValue) = 0;

  double Limit = 1.7e308;
  std::unique_ptr<YStorableObject> Modulation;
};
