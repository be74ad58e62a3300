#pragma once

#include <emmintrin.h>

#include "dsp/kernels/LaneOperations.h"

// Two doubles a vector, the arithmetic, masks and bit operations of the lane bodies, in every
// build (each with its own encoding of the same operations). Internal linkage on purpose: each
// instruction-set build compiles its own copy.
namespace {

struct PairDoubleLanes {
  using V = __m128d;
  using Mask = __m128d;
  KELVORY_LANE_ARITHMETIC(_mm, pd, double)
  static Mask MaskOf(bool on) { return _mm_castsi128_pd(_mm_set1_epi32(on ? -1 : 0)); }
  static V And(V a, V b) { return _mm_and_pd(a, b); }
  static V AndNot(V a, V b) { return _mm_andnot_pd(a, b); }
  static V Or(V a, V b) { return _mm_or_pd(a, b); }
  static V Abs(V a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
  static Mask Greater(V a, V b) { return _mm_cmpgt_pd(a, b); }
  static Mask LessEqual(V a, V b) { return _mm_cmple_pd(a, b); }
  static bool All(Mask m) { return _mm_movemask_pd(m) == 3; }
};

}  // namespace
