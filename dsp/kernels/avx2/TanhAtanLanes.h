#pragma once

#include <immintrin.h>

#include "dsp/kernels/TanhAtanSteps.h"
#include "dsp/kernels/avx2/Avx2Lanes.h"

namespace avx2 {
namespace {

// p / q from a reciprocal estimate and one fused Newton step: about 23 bits.
inline __m256 EstimatedQuotient(__m256 p, __m256 q) { return TanhAtanSteps<FloatLanes>::EstimatedQuotient(p, q); }

// tanh and atan of eight lanes; NaN stays NaN.
inline __m256 TanhLanes(__m256 x) { return TanhAtanSteps<FloatLanes>::Tanh(x); }
inline __m256 AtanLanes(__m256 x) { return TanhAtanSteps<FloatLanes>::Atan(x); }

}  // namespace
}  // namespace avx2
