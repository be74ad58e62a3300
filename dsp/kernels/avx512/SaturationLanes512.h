#pragma once

// The saturation curves of kinds 1 to 6, the fold and the four forms on sixteen magnitudes, and the
// output stage: the AVX2 lanes operation for operation (so the cubic and quadratic curves give its
// very bits), but for the 14-bit reciprocal estimate of the quotients. Only AVX-512 sources include
// this file; everything here has internal linkage.

// First, so that its warning setting holds where the intrinsics' header is read.
#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include "dsp/kernels/avx2/SaturationLanes.h"
#include "dsp/kernels/avx512/SaturationFrame512.h"
#include "dsp/kernels/avx512/TanhAtanLanes512.h"
#include "dsp/saturation/YSaturator.h"

namespace avx512 {
namespace {

using avx2::Curve;
using avx2::Variant;

// The triangle fold of the lanes above 1 (a NaN lane stays NaN).
inline __m512 FoldAboveOne(__m512 a) {
  return Select(_mm512_cmp_ps_mask(a, _mm512_set1_ps(1.0f), _CMP_GT_OQ), FoldLanes(a), a);
}

// The lanes and the sign step of the shared curves and forms (SaturationShapes.h); the sine curve
// has lanes of its own here (the vector sine's).
using SaturatorLanes = FloatLanes16;
inline __m512 NegatedWhereNegative(__m512 x, __m512 m) { return WithSignOf(x, m); }

#include "dsp/kernels/SaturationShapes.h"

}  // namespace
}  // namespace avx512
