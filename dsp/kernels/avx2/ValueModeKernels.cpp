// AVX2 bodies of the mode kernels that change the values read (modes 19 to 22), quantise the
// phase (mode 23) or combine several reads of the table (modes 24 to 29). The compound modes work
// in chunks of 256 samples with their scratch on the stack; the parameter of sample i stays
// parameters[i >> shift] across chunks.

#include <immintrin.h>

#include <algorithm>
#include <cmath>

#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/ModeFrame.h"
#include "dsp/kernels/avx2/ValueModeSteps.h"
#include "platform/vector/PlatformVectorAnalysis.h"

namespace avx2 {

namespace {

// Per chunk: the table at the phases and at the phases moved on by k, multiplied.
void OffsetRingMode(const float* table, float* output, const float* phases, const float* parameters,
                    int shift, int count, bool cubic) {
  alignas(64) float moved[ModeChunk];
  alignas(64) float second[ModeChunk];
  for (int start = 0; start < count; start += ModeChunk) {
    const int n = std::min(ModeChunk, count - start);
    RunStep<Offset>(moved, phases + start, parameters, start, shift, n);
    ReadTable(table, output + start, phases + start, n, cubic);
    ReadTable(table, second, moved, n, cubic);
    platform::VectorMultiply(output + start, second, output + start, n);
  }
}

// The table at the phases over the block; then per chunk Reads times the table at the last value
// read taken as a phase, and the crossfade by k from the first values to the last ones.
template <int Reads>
void SelfReadMixMode(const float* table, float* output, const float* phases, const float* parameters,
                     int shift, int count, bool cubic) {
  ReadTable(table, output, phases, count, cubic);
  alignas(64) float phase[ModeChunk];
  alignas(64) float value[ModeChunk];
  for (int start = 0; start < count; start += ModeChunk) {
    const int n = std::min(ModeChunk, count - start);
    const float* last = output + start;
    for (int r = 0; r < Reads; ++r) {
      MapEights(phase, last, n, ValueInCycle);
      ReadTable(table, value, phase, n, cubic);
      last = value;
    }
    RunStep<Crossfade, false>(output + start, value, parameters, start, shift, n);
  }
}

// Over the whole block: the table at the phases, then Reads times the table at the value read
// taken as a phase of up to 1 + 2G k² cycles, in the output.
template <int Reads, int G>
void SelfReadWrapMode(const float* table, float* output, const float* phases, const float* parameters,
                      int shift, int count, bool cubic) {
  ReadTable(table, output, phases, count, cubic);
  for (int r = 0; r < Reads; ++r) {
    RunStep<ValueAsPhase<G>, false>(output, output, parameters, 0, shift, count);
    ReadTable(table, output, output, count, cubic);
  }
}

}  // namespace

MODE_KERNEL(ModeFoldTop, ValueMode<Flip>)
MODE_KERNEL(ModeFloorClip, ValueMode<FloorClip, false>)
MODE_KERNEL(ModeGate, ValueMode<Gate, false>)
MODE_KERNEL(ModePowerShape, ValueMode<SignedPower>)
MODE_KERNEL(ModeQuantizePhase, PhaseMode<Quantize>)
MODE_KERNEL(ModeRingShifted, OffsetRingMode)
MODE_KERNEL(ModeRingReversed, MirroredMode<RingMix>)
MODE_KERNEL(ModeSelfShape, SelfReadMixMode<1>)
MODE_KERNEL(ModeSelfShapeTwice, SelfReadMixMode<2>)
MODE_KERNEL(ModeSelfPhase, SelfReadWrapMode<1, 8>)
MODE_KERNEL(ModeSelfPhaseTwice, SelfReadWrapMode<2, 2>)

}  // namespace avx2
