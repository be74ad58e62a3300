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

AVX2_MODE_KERNEL(ModeSkew, PhaseMode<Skew<false>>)
AVX2_MODE_KERNEL(ModeBend, PhaseMode<Bend<false>>)
AVX2_MODE_KERNEL(ModeCompress, PhaseMode<Compress>)
AVX2_MODE_KERNEL(ModeMultiply, PhaseMode<Multiply>)
AVX2_MODE_KERNEL(ModeMultiplyTapered, WindowedMode<Multiply, Tukey>)
AVX2_MODE_KERNEL(ModeMultiplyHann, WindowedMode<Multiply, Hann>)
AVX2_MODE_KERNEL(ModeRingSine, ValueMode<RingSine>)
AVX2_MODE_KERNEL(ModeAccelerate, PhaseMode<Quadratic>)
AVX2_MODE_KERNEL(ModeAccelerateTapered, WindowedMode<Quadratic, Tukey>)
AVX2_MODE_KERNEL(ModeAccelerateHann, WindowedMode<Quadratic, Hann>)
AVX2_MODE_KERNEL(ModeSCurve, PhaseMode<Curve>)
AVX2_MODE_KERNEL(ModeShift, PhaseMode<Offset>)
AVX2_MODE_KERNEL(ModeSplitCycle, PhaseMode<SplitPeriod>)
AVX2_MODE_KERNEL(ModeSkewMirrored, PhaseMode<Skew<true>>)
AVX2_MODE_KERNEL(ModeBendMirrored, PhaseMode<Bend<true>>)
AVX2_MODE_KERNEL(ModeMirrorAfter, PhaseMode<MirrorAfter>)
AVX2_MODE_KERNEL(ModeBlendReversed, MirroredMode<Crossfade>)
AVX2_MODE_KERNEL(ModeInvertAfter, ValueMode<InvertAfter, false>)

}  // namespace avx2
