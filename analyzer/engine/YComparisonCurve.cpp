/*
 * Holds a curve whose storage appears on first write; until then readers share one static array of
 * zeros.
 */
#include "analyzer/engine/YComparisonCurve.h"

#include <algorithm>
#include <bit>
#include <cstdint>

YComparisonCurve& YComparisonCurve::operator=(const YComparisonCurve& other) {
  if (this == &other) return *this;
  const float* from = other.Read();
  // Bit patterns, not values: a curve of -0 is kept as it is.
  const bool zeros = std::all_of(from, from + kPoints, [](float v) { return std::bit_cast<std::uint32_t>(v) == 0; });
  // Nothing is stored and nothing needs clearing. A curve with storage goes on, so zeros overwrite
  // its old values in place.
  if (values == nullptr && zeros) return *this;
  std::copy(from, from + kPoints, Made());
  return *this;
}

float* YComparisonCurve::Made() {
  if (values == nullptr) values = std::make_unique<float[]>(kPoints);
  return values.get();
}

const float* YComparisonCurve::Read() const {
  static constexpr float kNone[kPoints] = {};
  return values != nullptr ? values.get() : kNone;
}
