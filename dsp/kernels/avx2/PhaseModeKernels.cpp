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

}  // namespace

MODE_KERNEL(ModeSkew, PhaseMode<Skew<false>>)
MODE_KERNEL(ModeBend, PhaseMode<Bend<false>>)
MODE_KERNEL(ModeCompress, PhaseMode<Compress>)
MODE_KERNEL(ModeMultiply, PhaseMode<Multiply>)
MODE_KERNEL(ModeMultiplyTapered, WindowedMode<Multiply, Tukey>)
MODE_KERNEL(ModeMultiplyHann, WindowedMode<Multiply, Hann>)
MODE_KERNEL(ModeRingSine, ValueMode<RingSine>)
MODE_KERNEL(ModeAccelerate, PhaseMode<Quadratic>)
MODE_KERNEL(ModeAccelerateTapered, WindowedMode<Quadratic, Tukey>)
MODE_KERNEL(ModeAccelerateHann, WindowedMode<Quadratic, Hann>)
MODE_KERNEL(ModeSCurve, PhaseMode<Curve>)
MODE_KERNEL(ModeShift, PhaseMode<Offset>)
MODE_KERNEL(ModeSplitCycle, PhaseMode<SplitPeriod>)
MODE_KERNEL(ModeSkewMirrored, PhaseMode<Skew<true>>)
MODE_KERNEL(ModeBendMirrored, PhaseMode<Bend<true>>)
MODE_KERNEL(ModeMirrorAfter, PhaseMode<MirrorAfter>)
MODE_KERNEL(ModeBlendReversed, MirroredMode<Crossfade>)
MODE_KERNEL(ModeInvertAfter, ValueMode<InvertAfter, false>)

}  // namespace avx2
