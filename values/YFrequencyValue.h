#pragma once

#include <cstdint>

#include "values/YNormalizedDragValue.h"

// A frequency in Hz, shown "440.0 Hz" or "12.3 kHz" and typed the same way, moving linearly with
// the position (the "frequencylinear" value type). A tapped period sets its inverse, and the entry
// dialog offers the note keyboard over the range while it reaches into 20 Hz to 20 kHz.
class YFrequencyValue : public YNormalizedDragValue {
 public:
  Y_VALUE_TYPE_RECORD(YFrequencyValue)
  // Its own 1000 Hz over 20 Hz to 20 kHz, the default.
  YFrequencyValue();
  // Binds the variable over [min, max]; its value is the default, then it is clamped.
  YFrequencyValue(double& variable, double min, double max);

  // 1 / period; false, with no change, for a period of 1e-10 s or less.
  bool SetFromTime(double seconds) override;
  void AddEntryAids(YValueEntryAids& aids) override;

 protected:
  YString TextOf(double value) const override;
  // A text that gives no finite frequency is no value.
  bool ParseFormatted(const YString& text, double& value) const override;
};
