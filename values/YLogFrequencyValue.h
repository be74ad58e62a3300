#pragma once

#include "values/YDoubleValue.h"

// A frequency kept as the decimal logarithm of Hz: it shows "1000 Hz" for 3 and reads "1 kHz"
// back as 3. A text that gives no positive frequency is no value (position 0, the value kept).
class YLogFrequencyValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YLogFrequencyValue)
  using YDoubleValue::YDoubleValue;

  // 10 to the power of a log10 value, in Hz.
  static double ToHertz(double value);
  // The frequency whose period is the time in seconds, clamped; false, with no change, for a
  // period of 1e-10 s or less.
  bool SetFromPeriod(double seconds);
  bool SetFromTime(double seconds) override { return SetFromPeriod(seconds); }
  // The note keyboard over the range in Hz, while it reaches into 20 Hz to 20 kHz.
  void AddEntryAids(YValueEntryAids& aids) override;

 protected:
  YString TextOf(double value) const override;
  bool ParseFormatted(const YString& text, double& value) const override;
};
