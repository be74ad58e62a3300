#pragma once

// The input and output rules of SectionStep.h on two doubles (or four floats) at once, for the
// bodies that run two channels in the lanes of one vector: every build's lanes give the one-sample
// form's values.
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

// The same rules on four floats, which give the doubles' values: a float is finite where its
// double is, and as the limit is a float and rounding keeps order, a float narrowed from a double
// and then limited is the double limited and then narrowed.
inline __m128 FiniteOrZero(__m128 x) {
  return _mm_and_ps(x, _mm_cmple_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), x), _mm_set1_ps(3.40282347e38f)));
}
inline __m128 Limited(__m128 y) {
  static_assert(static_cast<double>(static_cast<float>(OutputLimit)) == OutputLimit);
  constexpr auto limit = static_cast<float>(OutputLimit);
  const __m128 clamped = _mm_max_ps(_mm_min_ps(y, _mm_set1_ps(limit)), _mm_set1_ps(-limit));
  return _mm_and_ps(clamped, _mm_cmpord_ps(y, y));
}

}  // namespace
}  // namespace section
