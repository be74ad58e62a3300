#pragma once

#include <cstdint>

#include "plugin/parameters/YParameter.h"

class YGraphPointParameters;

// One coordinate of one envelope point as a parameter; everything goes to its provider.
class YPointParameterProxy : public YParameter {
 public:
  // The Snapshot coordinate, for the curve the processing builds; marks the plug-in and fires the
  // applied event.
  bool SetNormalized(double x) override;
  // The stored point's coordinate, then the value-change post.
  void ApplyNormalized(double x) override;
  double GetNormalized() const override;
  double GetAppliedNormalized() const override;
  void SyncApplied() override;
  YString GetName(bool hostForm) const override;
  YString GetTextForNormalized(double x) const override;

  YGraphPointParameters* Provider = nullptr;
  std::int32_t Index = 0;
};
