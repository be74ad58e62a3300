#pragma once

#include "plugin/parameters/YEqBandParameter.h"
#include "plugin/parameters/YTimeParameter.h"

// The arpeggiator's own tempo, 10 to 3200 bpm over the fourth power of the position, so that the
// usual tempos get most of a control's travel. The minimum reads "Off": the host's tempo plays.
class YArpTempoFormat : public YTimeValue {
 public:
  Y_VALUE_TYPE_RECORD(YArpTempoFormat)
  static constexpr double kOff = 10.0;
  static constexpr double kMaximum = 3200.0;

  explicit YArpTempoFormat(double& variable);

  // The tempo whose beat lasts the period in seconds; periods below a second give 60 bpm.
  bool SetFromPeriod(double seconds) { return Assign(60.0 / (seconds > 1.0 ? seconds : 1.0)); }

 protected:
  YString TextOf(double value) const override;
  // "{0} bpm", or a plain number.
  bool ParseFormatted(const YString& text, double& value) const override;
};

extern template class YFormattedParameterOf<YArpTempoFormat>;

class YArpTempoParameter : public YEqBandParameter<YArpTempoFormat> {
 public:
  explicit YArpTempoParameter(double& variable) : YEqBandParameter(variable) {}
};
