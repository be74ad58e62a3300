#include "dsp/kernels/SimdKernelTable.h"

#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "foundation/system/CPULevel.h"

// This file is built at the baseline instruction set: the dispatchers run before anything is
// known about the processor.

template <KernelSlot S, typename Signature>
struct LazyDispatcher;

template <KernelSlot S, typename Result, typename... Arguments>
struct LazyDispatcher<S, Result(Arguments...)> {
  static Result Call(Arguments... arguments) {
    using Slot = SimdKernelTable::Slot<S>;
    // Threads that race here all store the same body: the level is computed once and cached.
    auto* body = Slot::Candidate(BuildForSlot(S, GetCPULevel()));
    Slot::entry.store(body, std::memory_order_relaxed);
    return body(arguments...);
  }
};

template <KernelSlot S>
constinit std::atomic<KernelType<S>*> SimdKernelTable::Slot<S>::entry{&LazyDispatcher<S, KernelType<S>>::Call};

template <KernelSlot S>
KernelType<S>* SimdKernelTable::Slot<S>::Dispatcher() {
  return &LazyDispatcher<S, KernelType<S>>::Call;
}

// Every slot with its candidate bodies. Until the AVX2 and AVX-512 builds exist, their candidates
// are the SSE2 bodies; BuildForSlot already chooses per build.
#define SLOT_BODIES(name)                                                                         \
  template <>                                                                                     \
  KernelType<KernelSlot::name>* SimdKernelTable::Slot<KernelSlot::name>::Candidate(KernelBuild) { \
    return &sse2::name;                                                                           \
  }                                                                                               \
  template class SimdKernelTable::Slot<KernelSlot::name>;

SLOT_BODIES(AnyAboveThreshold)
SLOT_BODIES(NegateFloat)
SLOT_BODIES(RampFillFloat)
SLOT_BODIES(ClampFloat)
SLOT_BODIES(DeinterleavePairs)
SLOT_BODIES(GatherStrided)
SLOT_BODIES(AccumulateStrided)
SLOT_BODIES(RampGainFloat)
SLOT_BODIES(MultiplyAddConstFloat)
SLOT_BODIES(RampGainAddFloat)
SLOT_BODIES(OffsetScaleFloat)
SLOT_BODIES(OffsetScaleClampFloat)
SLOT_BODIES(ScaleOffsetFloat)
SLOT_BODIES(ScaleToPair)
SLOT_BODIES(MultiplyAddConstToPair)
SLOT_BODIES(MultiplyToPair)
SLOT_BODIES(MultiplyAddToPair)
SLOT_BODIES(MixTwoFloat)
SLOT_BODIES(BlendIntoFloat)
SLOT_BODIES(MultiplyConjugateComplex)
SLOT_BODIES(FourthPowerFloat)
SLOT_BODIES(SumOfSquares)
SLOT_BODIES(ScaledSumOfSquares)
SLOT_BODIES(HalfSumDifference)
SLOT_BODIES(SumDifference)
SLOT_BODIES(StereoWidthBalance)
SLOT_BODIES(ExponentialGainFloat)
SLOT_BODIES(LinearRampFloat)
SLOT_BODIES(LinearMapFloat)
SLOT_BODIES(QuadraticRampFloat)
SLOT_BODIES(QuadraticMapFloat)
SLOT_BODIES(RootQuadraticRampFloat)
SLOT_BODIES(RootQuadraticMapFloat)
SLOT_BODIES(CubicRampFloat)
SLOT_BODIES(CubicMapFloat)
SLOT_BODIES(QuarticRampFloat)
SLOT_BODIES(QuarticMapFloat)
SLOT_BODIES(TwoPieceQuarticMapFloat)
SLOT_BODIES(PowerRampFloat)
SLOT_BODIES(PowerMapFloat)
SLOT_BODIES(TwoPiecePowerMapFloat)
SLOT_BODIES(StairsRampFloat)
SLOT_BODIES(StairsMapFloat)
SLOT_BODIES(PulseRampFloat)
SLOT_BODIES(PulseMapFloat)
SLOT_BODIES(SawtoothRampFloat)
SLOT_BODIES(SawtoothMapFloat)
SLOT_BODIES(TriangleRampFloat)
SLOT_BODIES(TriangleMapFloat)
SLOT_BODIES(SineRampFloat)
SLOT_BODIES(SineMapFloat)
SLOT_BODIES(RampFillDouble)
SLOT_BODIES(ClampDouble)
SLOT_BODIES(OffsetScaleDouble)
SLOT_BODIES(ScaleOffsetDouble)
SLOT_BODIES(NormalizeVectors2D)
SLOT_BODIES(RotateVectors2D)
SLOT_BODIES(CubeDouble)
SLOT_BODIES(FourthPowerDouble)
SLOT_BODIES(LinearRampDouble)
SLOT_BODIES(LinearMapDouble)
SLOT_BODIES(QuadraticRampDouble)
SLOT_BODIES(QuadraticMapDouble)
SLOT_BODIES(RootQuadraticRampDouble)
SLOT_BODIES(RootQuadraticMapDouble)
SLOT_BODIES(CubicRampDouble)
SLOT_BODIES(CubicMapDouble)
SLOT_BODIES(QuarticRampDouble)
SLOT_BODIES(QuarticMapDouble)
SLOT_BODIES(TwoPieceQuarticMapDouble)
SLOT_BODIES(PowerRampDouble)
SLOT_BODIES(PowerMapDouble)
SLOT_BODIES(TwoPiecePowerMapDouble)
SLOT_BODIES(StairsRampDouble)
SLOT_BODIES(StairsMapDouble)
SLOT_BODIES(PulseRampDouble)
SLOT_BODIES(PulseMapDouble)
SLOT_BODIES(SawtoothRampDouble)
SLOT_BODIES(SawtoothMapDouble)
SLOT_BODIES(TriangleRampDouble)
SLOT_BODIES(TriangleMapDouble)
SLOT_BODIES(SineRampDouble)
SLOT_BODIES(SineMapDouble)
SLOT_BODIES(PositionRampFill)
SLOT_BODIES(ResampleCubicFloat)
SLOT_BODIES(XorScrambleBytes)
SLOT_BODIES(SaturationKernelSelector)
SLOT_BODIES(SectionProcessDouble)
SLOT_BODIES(SectionProcessFloat)
SLOT_BODIES(SectionProcessSoftClip)
SLOT_BODIES(OnePoleProcessFloat)
SLOT_BODIES(SectionPairProcessDouble)
SLOT_BODIES(SectionPairCombine)
SLOT_BODIES(SectionBlockTablePrepare)
SLOT_BODIES(SectionPairBlockTablePrepare)
#undef SLOT_BODIES
