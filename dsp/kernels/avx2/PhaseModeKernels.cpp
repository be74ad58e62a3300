// AVX2 bodies of the mode kernels that bend the phase before the table is read (modes 1 to 18):
// quotients from refined reciprocal estimates, powers, sines and cosines from the inline series
// in the vector lanes; the last count mod 4 samples of a step with exact division and the runtime's
// functions, as the SSE2 build computes them.

#include <immintrin.h>

#include <algorithm>
#include <cmath>

#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/ModeFrame.h"
#include "dsp/kernels/avx2/PhaseModeSteps.h"

namespace avx2 {

namespace {

template <class Bend, class Window>
void WindowedMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
                  int count, bool cubic) {
  PhaseMode<Bend>(table, output, phases, parameters, shift, count, cubic);
  RunStep<Window>(output, phases, parameters, 0, shift, count);
}

// The value read, inverted past k.
void InvertAfterMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
                     int count, bool cubic) {
  ValueMode<InvertAfter, false>(table, output, phases, parameters, shift, count, cubic);
}

}  // namespace

#include "dsp/kernels/PhaseModeKernelRows.h"

}  // namespace avx2
