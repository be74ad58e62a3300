#pragma once

// The input and output rules of SectionStep.h on two doubles at once, for the bodies that run two
// channels in the lanes of one vector: every build's lanes give the one-sample form's values.
// Internal linkage on purpose: every instruction-set build compiles its own copy.

#include <emmintrin.h>

#include "dsp/filters/SectionStep.h"

namespace section {
namespace {

// A lane that is not finite reads as 0.
inline __m128d FiniteOrZero(__m128d x) {
  return _mm_and_pd(x, _mm_cmple_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), x), _mm_set1_pd(1.7976931348623157e308)));
}

// A lane beyond the limit becomes the limit, one that is not a number 0.
inline __m128d Limited(__m128d y) {
  const __m128d clamped = _mm_max_pd(_mm_min_pd(y, _mm_set1_pd(OutputLimit)), _mm_set1_pd(-OutputLimit));
  return _mm_and_pd(clamped, _mm_cmpord_pd(y, y));
}

}  // namespace
}  // namespace section
