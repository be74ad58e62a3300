#pragma once

#include "foundation/text/YString.h"
#include "gui/controls/display/YDisplayElement.h"

// The equalizer's frequency axis: values are decimal logarithms of 20 Hz … 20 kHz, positions the
// fractions 0 … 1 along the axis.
class YEqFrequencyAxisElement : public YDisplayElement {
 public:
  static constexpr double kMinValue = 1.3010299956639813;
  static constexpr double kMaxValue = 4.301029995663981;

  virtual double ValueToPosition(double value) const;
  virtual double PositionToValue(double position) const;
  // The frequency's text ("1.5k"); a value that is not a number reads as 20 Hz.
  virtual YString ValueText(double value) const;
};
