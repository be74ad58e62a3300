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

}  // namespace
}  // namespace avx2
