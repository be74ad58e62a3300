#pragma once

#include <cmath>

#include "dsp/filters/YFilterSection.h"

// One sample through a section in the direct form, as every section kernel and the per-sample
// chain run it where they go sample by sample.
namespace section {
// Internal linkage on purpose: every instruction-set build compiles its own copy.
namespace {

constexpr double OutputLimit = 100000.0;

// Limits a section output to ±100000. A value that is not a number becomes 0, and so does an input
// that is not finite, so one bad sample cannot leave a section's memory poisoned for good.
inline double Limit(double y) {
  if (!(y == y)) return 0.0;
  return y > OutputLimit ? OutputLimit : (y < -OutputLimit ? -OutputLimit : y);
}
inline double Finite(double x) { return std::isfinite(x) ? x : 0.0; }

inline double SectionStep(const YFilterSectionDesign& k, YFilterSectionState& s, double input) {
  const double x = Finite(input);
  const double y = Limit(k.b0 * x + k.b1 * s.x1 + k.b2 * s.x2 + k.c2 * s.y2 + k.c1 * s.y1);
  s.x2 = s.x1;
  s.x1 = x;
  s.y2 = s.y1;
  s.y1 = y;
  return y;
}

// One sample through a pair's fourth-order recursion, unlimited, as every pair kernel and the
// per-sample chain run it; the memory moves on by one.
inline double PairStep(const YFilterSectionPair& k, YFilterSectionPairState& s, double x) {
  const double y = k.B0 * x + k.B1 * s.x1 + k.B2 * s.x2 + k.B3 * s.x3 + k.B4 * s.x4 + k.C4 * s.y4 + k.C3 * s.y3 +
                   k.C2 * s.y2 + k.C1 * s.y1;
  s = {x, s.x1, s.x2, s.x3, y, s.y1, s.y2, s.y3};
  return y;
}

}  // namespace
}  // namespace section
