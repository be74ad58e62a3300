// AVX2 bodies of the mode kernels that change the values read (modes 19 to 22), quantise the
// phase (mode 23) or combine several reads of the table (modes 24 to 29): the steps of
// ValueModeSteps.h through the frames and kernels of ValueModeKernelBodies.h.

#include <immintrin.h>

#include <algorithm>
#include <cmath>

#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/ModeFrame.h"
#include "dsp/kernels/avx2/ValueModeSteps.h"
#include "platform/vector/PlatformVectorAnalysis.h"

namespace avx2 {

namespace {

// The value read as a phase within the cycle, clamp(0.5v + 0.5, 0, 1), exact.
inline void ValuesInCycle(float* output, const float* values, int count) {
  MapLanes(output, values, count, ValueInCycle);
}

}  // namespace

#include "dsp/kernels/ValueModeKernelBodies.h"

}  // namespace avx2
