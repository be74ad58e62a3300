#pragma once

#include <cstdint>

#include "plugin/parameters/YParameter.h"

class YGraphPointParameterSet;

// One field of one envelope point as a parameter; everything goes to its set. The edited value
// is the stored point (the editor's), the applied value the point's live record (the curve's).
class YGraphPointParameter : public YParameter {
 public:
  // The stored point, then the value-change post; false when nothing was written.
  bool SetNormalized(double x) override;
  // The live record, for the curve the processing builds (never waits); marks the plug-in and
  // fires the applied event.
  void ApplyNormalized(double x) override;
  double GetNormalized() const override;
  double GetAppliedNormalized() const override;
  void SyncApplied() override;
  YString GetName(bool hostForm) const override;
  YString GetText() const override;
  YString GetTextForNormalized(double x) const override;
  double ParseNormalized(const YString& text) const override;

  YGraphPointParameterSet* Set = nullptr;
  std::int32_t Index = 0;
};
