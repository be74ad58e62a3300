/*
 * Converts between log10 of a frequency and a 0..1 position on a three-decade axis, clamping both
 * ways, so values outside the axis do not survive a round trip.
 */
#include "gui/controls/display/YFrequencyMarker.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/LogFrequencyRange.h"
#include "foundation/text/ValueTexts.h"

namespace {
const double kLowest = kLogFrequencyLow;
const double kHighest = kLogFrequencyHigh;
}  // namespace

double YFrequencyMarker::ValueToPosition(double value) const {
  // kLowest + 1.5 gives 0.5.
  return std::clamp(value / 3.0 - kLowest / 3.0, 0.0, 1.0);
}

double YFrequencyMarker::PositionToValue(double position) const {
  return std::clamp(3.0 * position + kLowest, kLowest, kHighest);
}

YString YFrequencyMarker::ValueToText(double value, YDisplayElementOwner&) const {
  return FrequencyToText(std::pow(10.0, value));
}
