/*
 * Turns points per column into a reading mode and half width; NaN falls to interpolation.
 */
#include "gui/editors/analysis/SpectrumColumnReader.h"

#include <algorithm>

SpectrumColumnReader SpectrumColumnReader::ForPointsPerColumn(double e) {
  if (!(e > 1.0)) return {Kind::Interpolated, -1};
  if (e <= 3.0) return {Kind::PairMax, 0};
  // The cap comes before the cast to keep it in range; 10.5 points give 10 / 2 = 5.
  return {Kind::RangeMax, static_cast<std::int32_t>(std::min(e, 4096.0)) / 2};
}
