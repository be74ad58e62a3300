#pragma once

#include <cstdint>
#include <memory>

#include "plugin/parameters/YParameter.h"
#include "plugin/parameters/YParameterModulation.h"

// The base of the continuous parameters: the modulation settings and the ramp interface that the
// processing reads.
class YDoubleParameter : public YParameter {
 public:
  YParameterModulation* GetModulation() override { return Modulation.get(); }
  double GetLimit() const override { return Limit; }

  // The gain ramp of the next block of n samples: the processing multiplies sample k by
  // start + k * step. True when the gain moved since the last ramp; kinds that are no gain give
  // false, start 0 and step 0.
  virtual bool GetRamp(std::int32_t n, double& start, double& step, double scale);
  // The form in which a value is stored, and back; both identity for a linear parameter.
  virtual double ToStored(double value) const { return value; }
  virtual double FromStored(double stored) const { return stored; }

  double Limit = 1.7e308;
  std::unique_ptr<YParameterModulation> Modulation;
};
