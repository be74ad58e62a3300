/*
 * Fills an 8192-entry table by reading a period of any length at evenly spaced positions, with
 * wrapped neighbours so that the seam is interpolated like any other place. A step of n / 8192.0
 * spreads exactly one period over the table.
 */
#include "modulation/generator/PeriodResampling.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kTable = 8192;

}  // namespace

void ResamplePeriodCubic(const float* p, std::int32_t n, float* out, double step) {
  if (n < 1 || !std::isfinite(step)) {
    std::fill(out, out + kTable, 0.0f);
    return;
  }
  const auto at = [p, n](std::int64_t k) {
    const std::int64_t r = k % n;
    // The remainder keeps the sign of k: for n = 4, k = -1 gives -1, moved to entry 3.
    return static_cast<double>(p[r < 0 ? r + n : r]);
  };
  for (std::int32_t i = 0; i < kTable; ++i) {
    const double t = i * step;
    const double floorT = std::floor(t);
    const double b = t - floorT;
    // A position beyond the 64-bit range lands on entry 0 of a period anyway.
    const std::int64_t k = std::fabs(floorT) < 9e18 ? static_cast<std::int64_t>(floorT) : 0;
    const double p0 = at(k);
    const double p1 = at(k + 1);
    const double pm = at(k + n - 1);
    const double p2 = at(k + 2);
    out[i] = static_cast<float>(
        p0 + b * (0.5 * (p1 - pm) + b * (pm - 2.5 * p0 + 2.0 * p1 - 0.5 * p2 + b * 0.5 * (p2 - pm + 3.0 * (p0 - p1)))));
  }
}
