// The one list of the vector-kernel table's slots, one row per slot in slot order:
//   KERNEL_SLOT(number, name, sse2, atAvx2, atAvx512, signature)
// - name: the slot's name and the name of its body in every instruction-set build;
// - sse2: Sse2 when the SSE2 build has the body, None while the slot is not built;
// - atAvx2, atAvx512: the build whose body the slot binds on processors of the AVX2 and the
//   AVX-512 level (a few slots share a body between builds);
// - signature: the type of the dispatcher and of every body, empty while the slot is not built.
// Counts are signed; a count of 0 or less writes nothing. The comment beside or before a row
// names other names in use for the slot.
//
// Every consumer defines KERNEL_SLOT, includes this file and undefines it; there is no include
// guard on purpose. A new slot is one row here, a new build one column.

// Wave-table readers and waveform transformation modes
KERNEL_SLOT(0, WaveLookupLinear, Sse2, Avx2, Avx512, WaveLookupKernel)  // PhaseTableReadKernel
KERNEL_SLOT(1, WaveLookupCubic, Sse2, Avx2, Avx512, WaveLookupKernel)  // PhaseTableReadCubicKernel
// PhaseRampKernel
KERNEL_SLOT(2, PhaseRamp, Sse2, Avx2, Avx512, double(float* output, double start, double increment, int count))
KERNEL_SLOT(3, WaveReadLinear, Sse2, Avx2, Avx512, WaveReadKernel)  // RampTableReadKernel
KERNEL_SLOT(4, WaveReadCubic, Sse2, Avx2, Avx512, WaveReadKernel)  // RampTableReadCubicKernel
KERNEL_SLOT(5, ModeSkew, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(6, ModeBend, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(7, ModeCompress, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(8, ModeMultiply, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(9, ModeMultiplyTapered, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(10, ModeMultiplyHann, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(11, ModeRingSine, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(12, ModeAccelerate, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(13, ModeAccelerateTapered, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(14, ModeAccelerateHann, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(15, ModeSCurve, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(16, ModeShift, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(17, ModeSplitCycle, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(18, ModeSkewMirrored, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(19, ModeBendMirrored, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(20, ModeMirrorAfter, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(21, ModeBlendReversed, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(22, ModeInvertAfter, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(23, ModeFoldTop, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(24, ModeFloorClip, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(25, ModeGate, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(26, ModePowerShape, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(27, ModeQuantizePhase, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(28, ModeRingShifted, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(29, ModeRingReversed, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(30, ModeSelfShape, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(31, ModeSelfShapeTwice, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(32, ModeSelfPhase, Sse2, Avx2, Avx512, ModeKernel)
KERNEL_SLOT(33, ModeSelfPhaseTwice, Sse2, Avx2, Avx512, ModeKernel)

// Vector arithmetic, channel, pair and complex kernels
// ReachesThreshold, AnyAbsAtLeast
KERNEL_SLOT(34, AnyAboveThreshold, Sse2, Avx2, Avx512, bool(const float* input, int count, float threshold))
KERNEL_SLOT(35, NegateFloat, Sse2, Avx2, Avx512, int(float* data, int count))  // NegateInPlace
// FillRamp, FillRampFloat
KERNEL_SLOT(36, RampFillFloat, Sse2, Avx2, Avx512, double(float* output, int count, double start, double step))
// The clamps turn a NaN sample into upper (lower when upper < lower), so a NaN clamped to ±100000
// becomes full-scale DC: code whose output reaches the host maps NaN to 0 before it clamps.
KERNEL_SLOT(37, ClampFloat, Sse2, Avx2, Avx512, int(float* output, const float* input, int count, float lower,
            float upper))  // ClampRange, ClampCopy
KERNEL_SLOT(38, DeinterleavePairs, Sse2, Avx2, Avx512, int(float* first, float* second, const float* interleaved,
            int count))
KERNEL_SLOT(39, GatherStrided, Sse2, Avx2, Avx512, void(float* output, const float* input, int count, int stride))
// AddStrided
KERNEL_SLOT(40, AccumulateStrided, Sse2, Avx2, Avx512, void(float* output, const float* input, int count, int stride))
KERNEL_SLOT(41, RampGainFloat, Sse2, Avx2, Avx512, double(float* output, const float* input, int count, double gain,
            double step))  // MultiplyRamp, MultiplyByRamp
KERNEL_SLOT(42, MultiplyAddConstFloat, Sse2, Avx2, Avx512, void(float* output, const float* input, int count,
            float factor))  // AccumulateScaled, AddScaled
KERNEL_SLOT(43, RampGainAddFloat, Sse2, Avx2, Avx512, int(float* output, const float* input, int count, double gain,
            double step))  // AccumulateRampScaled, AddScaledByRamp
KERNEL_SLOT(44, OffsetScaleFloat, Sse2, Avx2, Avx512, int(float* output, const float* input, int count, float offset,
            float scale))  // OffsetScale, OffsetThenScale
KERNEL_SLOT(45, OffsetScaleClampFloat, Sse2, Avx2, Avx512, int(float* output, const float* input, int count,
            float offset, float scale, float lower, float upper))  // OffsetScaleClamp
KERNEL_SLOT(46, ScaleOffsetFloat, Sse2, Avx2, Avx512, void(float* output, const float* input, int count, float scale,
            float offset))  // ScaleOffset, ScaleThenOffset
KERNEL_SLOT(47, ScaleToPair, Sse2, Avx2, Avx512, int(float* first, float* second, const float* input, int count,
            float factor))  // ScaleToTwo
KERNEL_SLOT(48, MultiplyAddConstToPair, Sse2, Avx2, Avx512, int(float* first, float* second, const float* input,
            int count, float factor))  // AccumulateScaledToTwo, AddScaledToTwo
KERNEL_SLOT(49, MultiplyToPair, Sse2, Avx2, Avx512, int(float* first, float* second, const float* a, const float* b,
            int count))  // MultiplyToTwo
KERNEL_SLOT(50, MultiplyAddToPair, Sse2, Avx2, Avx512, int(float* first, float* second, const float* a, const float* b,
            int count))  // AccumulateProductToTwo, AddProductToTwo
KERNEL_SLOT(51, MixTwoFloat, Sse2, Avx2, Avx512, int(float* output, const float* first, const float* second, int count,
            float firstGain, float secondGain))  // MixTwo
KERNEL_SLOT(52, BlendIntoFloat, Sse2, Avx2, Avx512, int(float* output, const float* input, int count, float keep,
            float add))  // MixInto, CrossfadeInto
KERNEL_SLOT(53, MultiplyConjugateComplex, Sse2, Avx2, Avx512, int(float* output, const float* a, const float* b,
            int count))  // MultiplyConjugate
KERNEL_SLOT(54, FourthPowerFloat, Sse2, Avx2, Avx512, int(float* output, const float* input, int count))  // FourthPower
KERNEL_SLOT(55, SumOfSquares, Sse2, Avx2, Avx512, int(float* output, const float* const* channels, int channelCount,
            int count))  // SumSquares
KERNEL_SLOT(56, ScaledSumOfSquares, Sse2, Avx2, Avx512, int(float* output, const float* const* channels,
            int channelCount, int count, float factor))  // SumSquaresScaled, SumOfSquaresScaled
KERNEL_SLOT(57, HalfSumDifference, Sse2, Avx2, Avx512, int(float* first, float* second, const float* a, const float* b,
            int count))  // SplitMidSide, MidSideHalf
KERNEL_SLOT(58, SumDifference, Sse2, Avx2, Avx512, int(float* first, float* second, const float* a, const float* b,
            int count))  // JoinMidSide
// MixStereoWidthBalance, StereoImageMix
KERNEL_SLOT(59, StereoWidthBalance, Sse2, Avx2, Avx512, int(float* firstOut, float* secondOut, const float* firstIn,
            const float* secondIn, int count, float gain, float balance, float width, bool add, const float* gains))
KERNEL_SLOT(60, ExponentialGainFloat, Sse2, Avx2, Sse2, int(float* output, const float* input, int count,
            double factor))  // MultiplyGeometricRamp, MultiplyByGeometric
KERNEL_SLOT(61, LinearRampFloat, Sse2, Avx2, Avx512, int(const LinearCurve* curve, float* output, double start,
            double step, int count))  // FillLinearSegment, FillLinearCurve
KERNEL_SLOT(62, LinearMapFloat, Sse2, Avx2, Avx2, void(const LinearCurve* curve, float* output, const float* input,
            int count))  // MapLinearSegment, MapLinearCurve

// Curve kernels with float output
KERNEL_SLOT(63, QuadraticRampFloat, Sse2, Avx2, Avx512, CurveRampKernel<QuadraticCurve, float>)  // FillQuadraticSegment
KERNEL_SLOT(64, QuadraticMapFloat, Sse2, Avx2, Avx512, CurveMapKernel<QuadraticCurve, float>)  // MapQuadraticSegment
// FillRootQuadraticSegment
KERNEL_SLOT(65, RootQuadraticRampFloat, Sse2, Avx2, Avx512, CurveRampKernel<RootQuadraticCurve, float>)
// MapRootQuadraticSegment
KERNEL_SLOT(66, RootQuadraticMapFloat, Sse2, Avx2, Avx512, CurveMapKernel<RootQuadraticCurve, float>)
KERNEL_SLOT(67, CubicRampFloat, Sse2, Avx2, Avx512, CurveRampKernel<CubicCurve, float>)  // FillCubicSegment
KERNEL_SLOT(68, CubicMapFloat, Sse2, Avx2, Avx512, CurveMapKernel<CubicCurve, float>)  // MapCubicSegment
KERNEL_SLOT(69, QuarticRampFloat, Sse2, Avx2, Avx512, CurveRampKernel<QuarticCurve, float>)  // FillQuarticSegment
KERNEL_SLOT(70, QuarticMapFloat, Sse2, Avx2, Avx512, CurveMapKernel<QuarticCurve, float>)  // MapQuarticSegment
// MapSplitQuarticSegment
KERNEL_SLOT(71, TwoPieceQuarticMapFloat, Sse2, Avx2, Avx512, CurveMapKernel<TwoPieceQuarticCurve, float>)
KERNEL_SLOT(72, PowerRampFloat, Sse2, Avx2, Avx512, CurveRampKernel<PowerCurve, float>)  // FillPowerSegment
KERNEL_SLOT(73, PowerMapFloat, Sse2, Avx2, Avx512, CurveMapKernel<PowerCurve, float>)  // MapPowerSegment
// MapSplitPowerSegment
KERNEL_SLOT(74, TwoPiecePowerMapFloat, Sse2, Avx2, Avx2, CurveMapKernel<TwoPiecePowerCurve, float>)
KERNEL_SLOT(75, StairsRampFloat, Sse2, Avx2, Avx512, CurveRampKernel<StairsCurve, float>)  // FillStairSegment
KERNEL_SLOT(76, StairsMapFloat, Sse2, Avx2, Avx512, CurveMapKernel<StairsCurve, float>)  // MapStairSegment
KERNEL_SLOT(77, PulseRampFloat, Sse2, Avx2, Avx512, CurveRampKernel<PulseCurve, float>)  // FillPulseSegment
KERNEL_SLOT(78, PulseMapFloat, Sse2, Avx2, Avx512, CurveMapKernel<PulseCurve, float>)  // MapPulseSegment
KERNEL_SLOT(79, SawtoothRampFloat, Sse2, Avx2, Avx512, CurveRampKernel<SawtoothCurve, float>)  // FillSawtoothSegment
KERNEL_SLOT(80, SawtoothMapFloat, Sse2, Avx2, Avx512, CurveMapKernel<SawtoothCurve, float>)  // MapSawtoothSegment
KERNEL_SLOT(81, TriangleRampFloat, Sse2, Avx2, Avx512, CurveRampKernel<TriangleCurve, float>)  // FillTriangleSegment
KERNEL_SLOT(82, TriangleMapFloat, Sse2, Avx2, Avx512, CurveMapKernel<TriangleCurve, float>)  // MapTriangleSegment
KERNEL_SLOT(83, SineRampFloat, Sse2, Avx2, Avx512, CurveRampKernel<SineCurve, float>)  // FillSineSegment
KERNEL_SLOT(84, SineMapFloat, Sse2, Avx2, Avx512, CurveMapKernel<SineCurve, float>)  // MapSineSegment

// Double-precision vector utilities and linear curves
// FillRampDouble
KERNEL_SLOT(85, RampFillDouble, Sse2, Avx2, Avx512, double(double* output, int count, double start, double step))
KERNEL_SLOT(86, ClampDouble, Sse2, Avx2, Avx512, void(double* output, const double* input, int count, double lower,
            double upper))  // ClampRangeDouble
KERNEL_SLOT(87, OffsetScaleDouble, Sse2, Avx2, Avx512, void(double* output, const double* input, int count,
            double offset, double scale))  // OffsetThenScaleDouble
KERNEL_SLOT(88, ScaleOffsetDouble, Sse2, Avx2, Avx512, void(double* output, const double* input, int count,
            double scale, double offset))  // ScaleThenOffsetDouble
// NormalizePairs, NormalizeComplexDouble
KERNEL_SLOT(89, NormalizeVectors2D, Sse2, Avx2, Avx512, void(double* output, const double* input, int count))
// RotatePairsQuarterTurn, RotateComplexDouble
KERNEL_SLOT(90, RotateVectors2D, Sse2, Avx2, Avx512, void(double* output, const double* input, int count))
KERNEL_SLOT(91, CubeDouble, Sse2, Avx2, Avx512, void(double* output, const double* input, int count))
KERNEL_SLOT(92, FourthPowerDouble, Sse2, Avx2, Avx512, void(double* output, const double* input, int count))
// FillLinearSegmentDouble, FillLinearCurveDouble
KERNEL_SLOT(93, LinearRampDouble, Sse2, Avx2, Avx512, CurveRampKernel<LinearCurve, double>)
// MapLinearSegmentDouble, MapLinearCurveDouble
KERNEL_SLOT(94, LinearMapDouble, Sse2, Avx2, Avx2, CurveMapKernel<LinearCurve, double>)

// Curve kernels with double output
// FillQuadraticSegmentDouble
KERNEL_SLOT(95, QuadraticRampDouble, Sse2, Avx2, Avx512, CurveRampKernel<QuadraticCurve, double>)
// MapQuadraticSegmentDouble
KERNEL_SLOT(96, QuadraticMapDouble, Sse2, Avx2, Avx512, CurveMapKernel<QuadraticCurve, double>)
// FillRootQuadraticSegmentDouble
KERNEL_SLOT(97, RootQuadraticRampDouble, Sse2, Avx2, Avx512, CurveRampKernel<RootQuadraticCurve, double>)
// MapRootQuadraticSegmentDouble
KERNEL_SLOT(98, RootQuadraticMapDouble, Sse2, Avx2, Avx512, CurveMapKernel<RootQuadraticCurve, double>)
KERNEL_SLOT(99, CubicRampDouble, Sse2, Avx2, Avx512, CurveRampKernel<CubicCurve, double>)  // FillCubicSegmentDouble
KERNEL_SLOT(100, CubicMapDouble, Sse2, Avx2, Avx512, CurveMapKernel<CubicCurve, double>)  // MapCubicSegmentDouble
// FillQuarticSegmentDouble
KERNEL_SLOT(101, QuarticRampDouble, Sse2, Avx2, Avx512, CurveRampKernel<QuarticCurve, double>)
KERNEL_SLOT(102, QuarticMapDouble, Sse2, Avx2, Avx512, CurveMapKernel<QuarticCurve, double>)  // MapQuarticSegmentDouble
// MapSplitQuarticSegmentDouble
KERNEL_SLOT(103, TwoPieceQuarticMapDouble, Sse2, Avx2, Avx512, CurveMapKernel<TwoPieceQuarticCurve, double>)
KERNEL_SLOT(104, PowerRampDouble, Sse2, Avx2, Avx512, CurveRampKernel<PowerCurve, double>)  // FillPowerSegmentDouble
KERNEL_SLOT(105, PowerMapDouble, Sse2, Avx2, Avx512, CurveMapKernel<PowerCurve, double>)  // MapPowerSegmentDouble
// MapSplitPowerSegmentDouble
KERNEL_SLOT(106, TwoPiecePowerMapDouble, Sse2, Avx2, Avx2, CurveMapKernel<TwoPiecePowerCurve, double>)
KERNEL_SLOT(107, StairsRampDouble, Sse2, Avx2, Avx512, CurveRampKernel<StairsCurve, double>)  // FillStairSegmentDouble
KERNEL_SLOT(108, StairsMapDouble, Sse2, Avx2, Avx512, CurveMapKernel<StairsCurve, double>)  // MapStairSegmentDouble
KERNEL_SLOT(109, PulseRampDouble, Sse2, Avx2, Avx512, CurveRampKernel<PulseCurve, double>)  // FillPulseSegmentDouble
KERNEL_SLOT(110, PulseMapDouble, Sse2, Avx2, Avx512, CurveMapKernel<PulseCurve, double>)  // MapPulseSegmentDouble
// FillSawtoothSegmentDouble
KERNEL_SLOT(111, SawtoothRampDouble, Sse2, Avx2, Avx512, CurveRampKernel<SawtoothCurve, double>)
// MapSawtoothSegmentDouble
KERNEL_SLOT(112, SawtoothMapDouble, Sse2, Avx2, Avx512, CurveMapKernel<SawtoothCurve, double>)
// FillTriangleSegmentDouble
KERNEL_SLOT(113, TriangleRampDouble, Sse2, Avx2, Avx512, CurveRampKernel<TriangleCurve, double>)
// MapTriangleSegmentDouble
KERNEL_SLOT(114, TriangleMapDouble, Sse2, Avx2, Avx512, CurveMapKernel<TriangleCurve, double>)
KERNEL_SLOT(115, SineRampDouble, Sse2, Avx2, Avx512, CurveRampKernel<SineCurve, double>)  // FillSineSegmentDouble
KERNEL_SLOT(116, SineMapDouble, Sse2, Avx2, Avx512, CurveMapKernel<SineCurve, double>)  // MapSineSegmentDouble

// Positions, resampling, byte transform, saturation and filter sections
// FillFixedPointPositions, FillFixedPointRamp
KERNEL_SLOT(117, PositionRampFill, Sse2, Sse2, Sse2, std::int64_t(std::int64_t* positions, int count,
            std::int64_t start, std::int64_t step, std::int64_t limit, int* reported))
KERNEL_SLOT(118, ResampleCubicFloat, Sse2, Avx2, Avx512, void(float* output, int count, const float* input,
            int inputLength, double start, double step))  // PlaySampleCubic, ResampleTableCubic
// XorWithRunningKey
KERNEL_SLOT(119, XorScrambleBytes, Sse2, Avx2, Sse2, int(std::uint8_t* bytes, int length, std::uint8_t* key))
KERNEL_SLOT(120, SaturationKernelSelector, Sse2, Avx2, Avx512, SaturationKernel*(bool antiAliased, bool driven,
            bool folded, int kind))
KERNEL_SLOT(121, SectionProcessDouble, Sse2, Avx2, Avx512, void(YFilterSectionDesign* section, YFilterSectionState* state,
            const double* input, double* output, int count))  // ProcessSectionDouble
KERNEL_SLOT(122, SectionProcessFloat, Sse2, Avx2, Avx512, void(YFilterSectionDesign* section, YFilterSectionState* state,
            const float* input, float* output, int count))
KERNEL_SLOT(123, SectionProcessSoftClip, Sse2, Avx2, Avx512, void(YFilterSectionDesign* section, YFilterSectionState* state,
            const float* input, float* output, int count, double mix))
KERNEL_SLOT(124, OnePoleProcessFloat, Sse2, Avx2, Avx512, double(float* output, const float* input, int count,
            double gain, double pole, double state))
KERNEL_SLOT(125, SectionPairProcessDouble, Sse2, Avx2, Avx512, void(YFilterSectionPair* pair,
            YFilterSectionPairState* state, double* samples, int count))  // ProcessSectionPairDouble
KERNEL_SLOT(126, SectionPairCombine, Sse2, Avx2, Avx512, void(YFilterSectionPair* pair, const YFilterSection* first,
            const YFilterSection* second))  // CombineSectionPair
KERNEL_SLOT(127, SectionBlockTablePrepare, Sse2, Avx2, Avx2, void(YFilterSection* section))  // BuildSectionStepMatrix
// BuildPairStepMatrix
KERNEL_SLOT(128, SectionPairBlockTablePrepare, Sse2, Avx2, Avx512, void(YFilterSectionPair* pair))
// ProcessSectionCascade, RunFilterCascade
KERNEL_SLOT(129, FilterCascadeKernel, Sse2, Avx2, Avx512, void(YFilterSection* sections, YFilterSectionState* states,
            int sectionCount, const float* input, float* output, int sampleCount, bool allowPairs))
// Natural exponential of float arguments times scale (in double) and logarithm of floats, within a
// few roundings of the exact ones
KERNEL_SLOT(130, ExpScaledDouble, Sse2, Avx2, Avx512, int(double* output, const float* input, int count, double scale))
KERNEL_SLOT(131, LogFloat, Sse2, Avx2, Avx512, int(float* output, const float* input, int count))
// Two channels, one per lane, through one section whose coefficients change at every sample: rows
// of count b0, b1, b2, c1 and c2 values
KERNEL_SLOT(132, SectionRowsProcessTwoFloat, Sse2, Sse2, Sse2, void(const double* rows, int count,
            YFilterSectionState* first, YFilterSectionState* second, float* firstSamples, float* secondSamples))
// One section in the state-variable form, whose memory stays bounded when the design jumps
KERNEL_SLOT(133, StateVariableSectionFloat, Sse2, Avx2, Avx512, void(const YFilterSectionDesign* section,
            YStateVariableState* state, const float* input, float* output, int count))
// Two channels, one per lane, through one section in the state-variable form whose factors change
// at every sample: rows of count values of its six factors. The two sample arrays may be one, whose
// samples then come out as from either lane
KERNEL_SLOT(134, StateVariableRowsProcessTwoFloat, Sse2, Avx2, Avx512, void(const double* rows, int count,
            YFilterSectionState* first, YFilterSectionState* second, float* firstSamples, float* secondSamples))
// The state-variable form of a section made once for many blocks, and blocks through it: the same
// output as StateVariableSectionFloat, without its set-up per call
KERNEL_SLOT(135, StateVariableStepsPrepare, Sse2, Sse2, Sse2, void(const YFilterSectionDesign* section,
            YStateVariableSteps* steps))
KERNEL_SLOT(136, StateVariableStepsFloat, Sse2, Avx2, Avx512, void(const YStateVariableSteps* steps,
            YStateVariableState* state, const float* input, float* output, int count))
// The six state-variable factors of a peak or shelf section at each of count gain factors A, from
// its stored cos w0 and alpha, in closed form: rows of count values of the transition band by band,
// the input by difference, the low level by difference, the direct, output by band and output by
// low factors; 0 for other types, which write nothing
KERNEL_SLOT(137, StateVariableGainRows, Sse2, Avx2, Avx512, int(const YFilterSectionDesign* section,
            const double* factors, int count, double* rows))
// The head of a sliding maximum's block: kept[k] = input[k], running = std::max(running, input[k])
// and output[k] = std::max(later[k], running) in sample order; returns the running maximum. output
// may be input; kept and later are apart from both
KERNEL_SLOT(138, RunningMaximumFloat, Sse2, Sse2, Sse2, float(const float* input, const float* later, float* kept,
            float* output, int count, float running))
// A finished block's tail maxima: block[j] = std::max(block[j], block[j + 1]) from the end
KERNEL_SLOT(139, TrailingMaximumFloat, Sse2, Sse2, Sse2, void(float* block, int count))
// Base-2 logarithm and exponential of floats, within about two float steps of the exact ones;
// output may be input. log2: +inf for +inf, −inf for ±0, NaN below 0; exp2: 0 below −150, +inf
// from 128; both let a NaN through
KERNEL_SLOT(140, Log2Float, Sse2, Avx2, Avx512, int(float* output, const float* input, int count))
KERNEL_SLOT(141, Exp2Float, Sse2, Avx2, Avx512, int(float* output, const float* input, int count))
// The passes of a bicubic image stretch over pixels of four channels held as four floats of whole
// numbers 0 to 255, each value the Catmull-Rom spline clamped to 0..255 and truncated: output
// pixel i of a row along through the four pixels from taps[i].first (as floats), and value k of
// count across four rows at t (as bytes)
KERNEL_SLOT(142, CubicAlongRowFloat, Sse2, Avx2, Avx512, void(const float* row, const YCubicTaps* taps, int count,
            float* output))
KERNEL_SLOT(143, CubicAcrossRowsBytes, Sse2, Avx2, Avx512, void(const float* const* rows, float t, int count,
            std::uint8_t* output))
// output[i] = input[i] as a float, for count bytes
KERNEL_SLOT(144, BytesToFloat, Sse2, Avx2, Avx2, void(const std::uint8_t* input, int count, float* output))
// An AlphaBlend blit's row: pixel i of row mixed toward source[i] by ((its alpha + 1) * opacity)
// >> 8 as (row * (255 - a) + source * a) >> 8 per colour channel, row kept at a = 0 and the
// source's colour taken at 255; row's alpha bytes kept. opacity is 0 to 255
KERNEL_SLOT(145, AlphaBlendRow, Sse2, Avx2, Avx2, void(std::uint32_t* row, const std::uint32_t* source, int count,
            std::uint32_t opacity))
// Weighted mixes of packed pixels, a byte a channel: each channel (a * aWeight + b * bWeight) >> 8
// in 16 bits, the two weights adding up to at most 256. Along a row, output[i] mixes a =
// row[columns[i]] with b = the pixel after it, weights firstWeights[4i + c] and secondWeights[4i +
// c] for channel c; across two rows, output[i] mixes upper[i] and lower[i]. Output apart from the
// inputs
KERNEL_SLOT(146, MixPixelPairs, Sse2, Avx2, Avx512, void(const std::uint32_t* row, const std::int32_t* columns,
            const std::uint16_t* firstWeights, const std::uint16_t* secondWeights, int count, std::uint32_t* output))
KERNEL_SLOT(147, MixPixelRows, Sse2, Avx2, Avx512, void(const std::uint32_t* upper, const std::uint32_t* lower,
            std::uint16_t upperWeight, std::uint16_t lowerWeight, int count, std::uint32_t* output))
// AlphaBlendRow onto a row known to hold 0, which it writes without reading: each colour channel
// (source * a) >> 8, the source's colour at 255, 0 at a = 0; every alpha byte 0
KERNEL_SLOT(148, AlphaBlendRowOntoZero, Sse2, Avx2, Avx2, void(std::uint32_t* row, const std::uint32_t* source,
            int count, std::uint32_t opacity))
// Two channels through one prepared state-variable form in float lanes, inputs[c] into outputs[c]
// (in place allowed, the two channels' arrays apart), for signals that only a level is measured of:
// within float rounding of StateVariableStepsFloat on each. With outputs null only the memories
// move, to the values they take with outputs
KERNEL_SLOT(149, StateVariableStepsTwoSingle, Sse2, Sse2, Sse2, void(const YStateVariableSteps* steps,
            YStateVariableState* first, YStateVariableState* second, const float* const* inputs,
            float* const* outputs, int count))
// Two channels through a cascade of prepared state-variable forms, sectionCount of them in order,
// inputs[c] into outputs[c] (in place allowed, the two channels' arrays apart), firsts[j] and
// seconds[j] the memories of section j on each: in every build, each channel's output and
// memories those of the SSE2 build's StateVariableStepsFloat call per section on it, bit for bit
KERNEL_SLOT(150, StateVariableCascadeTwoFloat, Sse2, Avx2, Avx2, void(const YStateVariableSteps* const* steps,
            YStateVariableState* const* firsts, YStateVariableState* const* seconds, int sectionCount,
            const float* const* inputs, float* const* outputs, int count))
// The first oldLength samples stretched in place over newLength by linear interpolation between
// neighbours (positions and steps in double), the first and last kept; samples below 0 then raised
// to 0 if floorAtZero (a NaN and -0 stay), all in one pass. Returns, if summed, the sum of the
// first newLength samples added in double in index order, else 0. The array holds the larger of
// the two lengths; with newLength < 2 or the lengths equal nothing moves
KERNEL_SLOT(151, LinearStretchFloat, Sse2, Sse2, Sse2, double(float* samples, int oldLength, int newLength,
            bool floorAtZero, bool summed))  // ResampleArrayLinear, ResampleArrayLinearAndSum
// StateVariableGainRows and StateVariableRowsProcessTwoFloat in one: the section's factors at each
// of count gain factors made as the two channels run through them, the same outputs and records
// bit for bit; 0 for other types and for factors outside 2^−60 to 2^60 (or a section's design
// beyond the reach where those are known to be stable), which write nothing: the two kernels then
// take them, with their masks for a design that is not stable
KERNEL_SLOT(152, StateVariableGainProcessTwoFloat, Sse2, Avx2, Avx512, int(const YFilterSectionDesign* section,
            const double* factors, int count, YFilterSectionState* first, YFilterSectionState* second,
            float* firstSamples, float* secondSamples))
// A stretch's row between two source rows that no neighbouring row shares, in one pass: channel c of
// output[i] mixes the pixels at columns[i] and after it along upper and along lower as (first * a +
// second * b + r) >> 8, with a = pairWeights[4i + c] & 255, b = pairWeights[4i + c] >> 8 and r =
// roundings[4i + c], then those two mixes across as (upperMix * a + lowerMix * b + r) >> 8 with a =
// rowWeights & 255, b = rowWeights >> 8 and r = rowRounding. Each a + b is 255; a position on a pixel
// takes it whole as 255 and 0 with r = 255, any other r is 0. The same weights come plain as well,
// firstWeights and secondWeights, upperWeight and lowerWeight (256 and 0 on a pixel, no rounding),
// for the builds that mix in 16-bit lanes: both forms give the same pixels. Output apart from the inputs
KERNEL_SLOT(153, MixPixelPairsAcrossRows, Sse2, Avx2, Avx512, void(const std::uint32_t* upper,
            const std::uint32_t* lower, const std::int32_t* columns, const std::uint16_t* firstWeights,
            const std::uint16_t* secondWeights, const std::uint16_t* pairWeights, const std::uint16_t* roundings,
            std::uint16_t upperWeight, std::uint16_t lowerWeight, std::uint16_t rowWeights,
            std::uint16_t rowRounding, int count, std::uint32_t* output))
