#pragma once

#include <emmintrin.h>

#include "dsp/kernels/ExpLogSteps.h"
#include "dsp/kernels/sse2/Sse2Lanes.h"

// Natural exponential and logarithm on vectors, for the per-sample gain arithmetic of the dynamic
// bands: the exponential of two doubles (coefficients of low sections are too sensitive to their
// gain factor for a float one), the logarithm of four floats for the detector's level. Both stay
// within a few roundings of the exact functions. The base-2 forms on four floats serve the level
// detector's logarithmic envelope, within about two float steps of the exact functions.
namespace sse2 {
namespace {

using ExpLog = ExpLogSteps<FloatLanes, DoubleLanes>;

}  // namespace
}  // namespace sse2
