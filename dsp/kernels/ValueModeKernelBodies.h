// The value and compound mode kernels (modes 19 to 29) of the builds with fused multiply-add,
// written once over the steps, frames and reads of the build that includes this file inside its
// namespace (after Flip, FloorClip, Gate, SignedPower, Quantize, RingMix, Crossfade, ValueAsPhase,
// Offset, RunStep, ReadTable, ValuesInCycle and the frames of ModeFrames.h), so each build
// compiles its own copy for its own instructions. The compound modes work in chunks of ModeChunk
// samples with their scratch on the stack; the parameter of sample i stays parameters[i >> shift]
// across chunks. There is no include guard on purpose.

namespace {

// The two reads at the phases and at the phases moved on by k, multiplied.
void OffsetRingMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
                    int count, bool cubic) {
  TwoReadMode(
      table, output, phases, count, cubic,
      [&](float* to, const float* from, int start, int n) { RunStep<Offset>(to, from, parameters, start, shift, n); },
      [](float* to, const float* movedRead, int, int n) { platform::VectorMultiply(to, movedRead, to, n); });
}

// The table at the phases over the block; then per chunk Reads times the table at the last value
// read taken as a phase, and the crossfade by k from the first values to the last ones.
template <int Reads>
void SelfReadMixMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
                     int count, bool cubic) {
  ReadTable(table, output, phases, count, cubic);
  alignas(64) float phase[ModeChunk];
  alignas(64) float value[ModeChunk];
  for (int start = 0; start < count; start += ModeChunk) {
    const int n = std::min(ModeChunk, count - start);
    const float* last = output + start;
    for (int r = 0; r < Reads; ++r) {
      ValuesInCycle(phase, last, n);
      ReadTable(table, value, phase, n, cubic);
      last = value;
    }
    RunStep<Crossfade, false>(output + start, value, parameters, start, shift, n);
  }
}

// Over the whole block: the table at the phases, then Reads times the table at the value read
// taken as a phase of up to 1 + 2G k² cycles, in the output.
template <int Reads, int G>
void SelfReadWrapMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
                      int count, bool cubic) {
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
