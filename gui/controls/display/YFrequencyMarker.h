#pragma once

#include "gui/controls/display/YValueMarker.h"

// A vertical marker on a logarithmic 20 Hz..20 kHz axis; its value is log10 of a frequency.
class YFrequencyMarker : public YVerticalMarker {
 public:
  double ValueToPosition(double value) const override;
  double PositionToValue(double position) const override;
  YString ValueToText(double value, YDisplayElementOwner& owner) const override;
};
