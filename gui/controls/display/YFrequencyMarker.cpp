#include "gui/controls/display/YFrequencyMarker.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/ValueTexts.h"

namespace {
const double kLowest = std::log10(20.0);
const double kHighest = std::log10(20000.0);
}  // namespace

double YFrequencyMarker::ValueToPosition(double value) const {
  return std::clamp(value / 3.0 - kLowest / 3.0, 0.0, 1.0);
}

double YFrequencyMarker::PositionToValue(double position) const {
  return std::clamp(3.0 * position + kLowest, kLowest, kHighest);
}

YString YFrequencyMarker::ValueToText(double value, YDisplayElementOwner&) const {
  return FrequencyToText(std::pow(10.0, value));
}
