// The slots that have an AVX2 body, one row per slot in slot order: AVX2_BODY(name). The kernel
// table binds these bodies at the AVX2 level; every other slot keeps its SSE2 body there. A new
// body is one row here and its definition in this folder.
//
// Every consumer defines AVX2_BODY, includes this file and undefines it; there is no include guard
// on purpose.

AVX2_BODY(AnyAboveThreshold)
AVX2_BODY(NegateFloat)
AVX2_BODY(ClampFloat)
AVX2_BODY(RampGainFloat)
AVX2_BODY(MultiplyAddConstFloat)
AVX2_BODY(OffsetScaleFloat)
AVX2_BODY(OffsetScaleClampFloat)
AVX2_BODY(ScaleOffsetFloat)
AVX2_BODY(MixTwoFloat)
AVX2_BODY(BlendIntoFloat)
AVX2_BODY(FourthPowerFloat)
AVX2_BODY(SumOfSquares)
AVX2_BODY(StereoWidthBalance)
AVX2_BODY(SaturationKernelSelector)
AVX2_BODY(SectionProcessDouble)
AVX2_BODY(SectionProcessFloat)
AVX2_BODY(OnePoleProcessFloat)
AVX2_BODY(SectionPairProcessDouble)
AVX2_BODY(SectionPairCombine)
AVX2_BODY(SectionBlockTablePrepare)
AVX2_BODY(FilterCascadeKernel)
AVX2_BODY(ExpScaledDouble)
AVX2_BODY(LogFloat)
AVX2_BODY(StateVariableSectionFloat)
AVX2_BODY(StateVariableRowsProcessTwoFloat)
AVX2_BODY(StateVariableStepsFloat)
AVX2_BODY(StateVariableGainRows)
AVX2_BODY(Log2Float)
AVX2_BODY(Exp2Float)
