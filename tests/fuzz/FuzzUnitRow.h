#pragma once

// A host row for the parameter fuzz targets: whatever drives it must send a finite value in 0 to 1.
#include <cmath>

#include "plugin/parameters/YParameterBase.h"
#include "tests/fuzz/FuzzCheck.h"

class FuzzUnitRow final : public YParameterBase {
 public:
  bool SetNormalized(double x) override {
    FuzzCheck(std::isfinite(x) && x >= 0.0 && x <= 1.0);
    value = x;
    return true;
  }
  void ApplyNormalized(double) override {}
  double GetNormalized() const override { return value; }
  double value = 0.5;
};
