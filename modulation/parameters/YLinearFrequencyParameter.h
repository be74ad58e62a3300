#pragma once

#include "plugin/parameters/YFormattedParameter.h"

// A modulator's "Frequency": a plain number of Hz, shown as a frequency ("440.0 Hz", "12.3 kHz").
class YLinearFrequencyParameter : public YFormattedParameter {
 public:
  using YFormattedParameter::YFormattedParameter;

  YString GetText() const override;
  YString GetTextForNormalized(double x) const override;
};
