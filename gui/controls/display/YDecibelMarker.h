#pragma once

#include "gui/controls/display/YValueMarker.h"
#include "modulation/meters/YLevelMarker.h"

// A horizontal marker of a level in dB on the −80..0 dB scale of the modulator editors.
class YDecibelMarker : public YHorizontalMarker {
 public:
  double ValueToPosition(double value) const override { return YLevelMarker::ValueToPosition(value); }
  double PositionToValue(double position) const override { return YLevelMarker::PositionToValue(position); }
};
