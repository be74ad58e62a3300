#pragma once

#include "modulation/parameters/YGeneratorBound.h"
#include "plugin/parameters/YFormattedParameter.h"

// A generator setting that selects or morphs shapes: its text names the two shapes around the
// position ("75% Sine, 25% Harmonics", the position spanning the 15 shape steps), and a clamp
// also rounds the edited value to the nearest multiple of the value's increment.
class YGeneratorParameter : public YGeneratorBound<YFormattedParameter> {
 public:
  using YGeneratorBound::YGeneratorBound;

  void Clamp() override;
  YString GetText() const override { return GetTextForNormalized(GetNormalized()); }
  YString GetTextForNormalized(double x) const override;
};
