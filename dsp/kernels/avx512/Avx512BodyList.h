// The slots that have an AVX-512 body, one row per slot: AVX512_BODY(name). At the AVX-512 level
// the kernel table binds these bodies; every other slot bound to that build runs its AVX2 body
// where there is one, else its SSE2 body. A new body is one row here, in its group, and its
// definition in this folder.
//
// Every consumer defines AVX512_BODY, includes this file and undefines it; there is no include
// guard on purpose.

// Wave-table readers and waveform transformation modes (slots 0-33)

// Vector arithmetic, channel, pair and complex kernels (slots 34-61)
AVX512_BODY(AnyAboveThreshold)
AVX512_BODY(NegateFloat)
AVX512_BODY(RampFillFloat)
AVX512_BODY(ClampFloat)
AVX512_BODY(DeinterleavePairs)
AVX512_BODY(GatherStrided)
AVX512_BODY(AccumulateStrided)
AVX512_BODY(RampGainFloat)
AVX512_BODY(MultiplyAddConstFloat)
AVX512_BODY(RampGainAddFloat)
AVX512_BODY(OffsetScaleFloat)
AVX512_BODY(OffsetScaleClampFloat)
AVX512_BODY(ScaleOffsetFloat)
AVX512_BODY(ScaleToPair)
AVX512_BODY(MultiplyAddConstToPair)
AVX512_BODY(MultiplyToPair)
AVX512_BODY(MultiplyAddToPair)
AVX512_BODY(MixTwoFloat)
AVX512_BODY(BlendIntoFloat)
AVX512_BODY(MultiplyConjugateComplex)
AVX512_BODY(FourthPowerFloat)
AVX512_BODY(SumOfSquares)
AVX512_BODY(ScaledSumOfSquares)
AVX512_BODY(HalfSumDifference)
AVX512_BODY(SumDifference)
AVX512_BODY(StereoWidthBalance)
AVX512_BODY(ExponentialGainFloat)
AVX512_BODY(LinearRampFloat)

// Envelope curves and double-precision utilities (slots 63-116)

// Table resampler (slot 118)

// Saturation selector (slot 120)
AVX512_BODY(SaturationKernelSelector)

// Filter sections and the cascade (slots 121-129)
AVX512_BODY(SectionProcessDouble)
AVX512_BODY(SectionProcessFloat)
AVX512_BODY(SectionProcessSoftClip)
AVX512_BODY(OnePoleProcessFloat)
AVX512_BODY(SectionPairProcessDouble)
AVX512_BODY(SectionPairCombine)
AVX512_BODY(SectionPairBlockTablePrepare)
AVX512_BODY(FilterCascadeKernel)
