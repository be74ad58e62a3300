#pragma once

// Sixteen-lane tanh and atan and the lane helpers they rest on: the AVX2 build's lanes step for
// step, but for the quotients, whose reciprocal estimate is the 14-bit one. Only AVX-512 sources
// include this file; everything here has internal linkage.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include "dsp/kernels/TanhAtanSteps.h"
#include "dsp/kernels/avx512/CurveLanes.h"

namespace avx512 {
namespace {

// a where mask is set, b elsewhere.
inline __m512 Select(__mmask16 mask, __m512 a, __m512 b) { return _mm512_mask_blend_ps(mask, b, a); }

// p / q from the 14-bit reciprocal estimate and one fused Newton step.
inline __m512 EstimatedQuotient(__m512 p, __m512 q) { return TanhAtanSteps<FloatLanes16>::EstimatedQuotient(p, q); }

// tanh and atan of sixteen lanes; NaN stays NaN.
inline __m512 TanhLanes(__m512 x) { return TanhAtanSteps<FloatLanes16>::Tanh(x); }
inline __m512 AtanLanes(__m512 x) { return TanhAtanSteps<FloatLanes16>::Atan(x); }

}  // namespace
}  // namespace avx512
