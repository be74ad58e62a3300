#pragma once

// The exponential and logarithm lanes of the AVX2 bodies: the SSE2 build's reductions and series
// on four doubles or eight floats, each series step one fused multiply-add. Only AVX2 sources
// include this file: everything here has internal linkage.

#include <immintrin.h>

#include "dsp/kernels/ExpLogSteps.h"
#include "dsp/kernels/avx2/Avx2Lanes.h"

namespace avx2 {
namespace {

using ExpLog = ExpLogSteps<FloatLanes, DoubleLanes>;

inline __m256d ExpLanes(__m256d x) { return ExpLog::Exp(x); }
inline __m256 LogLanes(__m256 x) { return ExpLog::Log(x); }
inline __m256 Log2Lanes(__m256 x) { return ExpLog::Log2(x); }
inline __m256 Exp2Lanes(__m256 x) { return ExpLog::Exp2(x); }

}  // namespace
}  // namespace avx2
