#pragma once

#include <cmath>
#include <cstdint>

#include "analyzer/axes/YGraphAxis.h"
#include "gui/controls/base/CaptionTypes.h"

// What the envelope's windows share: the percent axes of a range.
namespace envelope_window_parts {

// Percent labels from round(100 x minimum) to round(100 x maximum) in steps of 20.
inline void SetPercentAxis(YGraphAxis& axis, double minimum, double maximum) {
  axis.SetPercent(std::int32_t(std::lround(100.0 * minimum)), std::int32_t(std::lround(100.0 * maximum)), 20);
}

}  // namespace envelope_window_parts
