#pragma once

#include <cmath>
#include <cstdint>

#include "analyzer/axes/YGraphAxis.h"

// What the envelope's windows share: their caption types and the percent axes of a range.
namespace envelope_window_parts {

constexpr std::int32_t kSmallCaption = 1;
constexpr std::int32_t kNormalCaption = 2;

// Percent labels from round(100 x minimum) to round(100 x maximum) in steps of 20.
inline void SetPercentAxis(YGraphAxis& axis, double minimum, double maximum) {
  axis.SetPercent(std::int32_t(std::lround(100.0 * minimum)), std::int32_t(std::lround(100.0 * maximum)), 20);
}

}  // namespace envelope_window_parts
