#pragma once

// The numbers of the 130 slots of the vector-kernel table. Each name is the name of the slot and
// of its body in every instruction-set build; this enumeration is the one place that numbers them.
// Where another name is in use for a slot, it follows in the comment.
enum class KernelSlot : int {
  // Wave-table readers and waveform transformation modes
  WaveLookupLinear = 0,               // PhaseTableReadKernel
  WaveLookupCubic = 1,                // PhaseTableReadCubicKernel
  PhaseRamp = 2,                      // PhaseRampKernel
  WaveReadLinear = 3,                 // RampTableReadKernel
  WaveReadCubic = 4,                  // RampTableReadCubicKernel
  ModeSkew = 5,
  ModeBend = 6,
  ModeCompress = 7,
  ModeMultiply = 8,
  ModeMultiplyTapered = 9,
  ModeMultiplyHann = 10,
  ModeRingSine = 11,
  ModeAccelerate = 12,
  ModeAccelerateTapered = 13,
  ModeAccelerateHann = 14,
  ModeSCurve = 15,
  ModeShift = 16,
  ModeSplitCycle = 17,
  ModeSkewMirrored = 18,
  ModeBendMirrored = 19,
  ModeMirrorAfter = 20,
  ModeBlendReversed = 21,
  ModeInvertAfter = 22,
  ModeFoldTop = 23,
  ModeFloorClip = 24,
  ModeGate = 25,
  ModePowerShape = 26,
  ModeQuantizePhase = 27,
  ModeRingShifted = 28,
  ModeRingReversed = 29,
  ModeSelfShape = 30,
  ModeSelfShapeTwice = 31,
  ModeSelfPhase = 32,
  ModeSelfPhaseTwice = 33,

  // Vector arithmetic, channel, pair and complex kernels
  AnyAboveThreshold = 34,             // ReachesThreshold, AnyAbsAtLeast
  NegateFloat = 35,                   // NegateInPlace
  RampFillFloat = 36,                 // FillRamp, FillRampFloat
  ClampFloat = 37,                    // ClampRange, ClampCopy
  DeinterleavePairs = 38,
  GatherStrided = 39,
  AccumulateStrided = 40,             // AddStrided
  RampGainFloat = 41,                 // MultiplyRamp, MultiplyByRamp
  MultiplyAddConstFloat = 42,         // AccumulateScaled, AddScaled
  RampGainAddFloat = 43,              // AccumulateRampScaled, AddScaledByRamp
  OffsetScaleFloat = 44,              // OffsetScale, OffsetThenScale
  OffsetScaleClampFloat = 45,         // OffsetScaleClamp
  ScaleOffsetFloat = 46,              // ScaleOffset, ScaleThenOffset
  ScaleToPair = 47,                   // ScaleToTwo
  MultiplyAddConstToPair = 48,        // AccumulateScaledToTwo, AddScaledToTwo
  MultiplyToPair = 49,                // MultiplyToTwo
  MultiplyAddToPair = 50,             // AccumulateProductToTwo, AddProductToTwo
  MixTwoFloat = 51,                   // MixTwo
  BlendIntoFloat = 52,                // MixInto, CrossfadeInto
  MultiplyConjugateComplex = 53,      // MultiplyConjugate
  FourthPowerFloat = 54,              // FourthPower
  SumOfSquares = 55,                  // SumSquares
  ScaledSumOfSquares = 56,            // SumSquaresScaled, SumOfSquaresScaled
  HalfSumDifference = 57,             // SplitMidSide, MidSideHalf
  SumDifference = 58,                 // JoinMidSide
  StereoWidthBalance = 59,            // MixStereoWidthBalance, StereoImageMix
  ExponentialGainFloat = 60,          // MultiplyGeometricRamp, MultiplyByGeometric
  LinearRampFloat = 61,               // FillLinearSegment, FillLinearCurve
  LinearMapFloat = 62,                // MapLinearSegment, MapLinearCurve

  // Curve kernels with float output
  QuadraticRampFloat = 63,            // FillQuadraticSegment
  QuadraticMapFloat = 64,             // MapQuadraticSegment
  RootQuadraticRampFloat = 65,        // FillRootQuadraticSegment
  RootQuadraticMapFloat = 66,         // MapRootQuadraticSegment
  CubicRampFloat = 67,                // FillCubicSegment
  CubicMapFloat = 68,                 // MapCubicSegment
  QuarticRampFloat = 69,              // FillQuarticSegment
  QuarticMapFloat = 70,               // MapQuarticSegment
  TwoPieceQuarticMapFloat = 71,       // MapSplitQuarticSegment
  PowerRampFloat = 72,                // FillPowerSegment
  PowerMapFloat = 73,                 // MapPowerSegment
  TwoPiecePowerMapFloat = 74,         // MapSplitPowerSegment
  StairsRampFloat = 75,               // FillStairSegment
  StairsMapFloat = 76,                // MapStairSegment
  PulseRampFloat = 77,                // FillPulseSegment
  PulseMapFloat = 78,                 // MapPulseSegment
  SawtoothRampFloat = 79,             // FillSawtoothSegment
  SawtoothMapFloat = 80,              // MapSawtoothSegment
  TriangleRampFloat = 81,             // FillTriangleSegment
  TriangleMapFloat = 82,              // MapTriangleSegment
  SineRampFloat = 83,                 // FillSineSegment
  SineMapFloat = 84,                  // MapSineSegment

  // Double-precision vector utilities and linear curves
  RampFillDouble = 85,                // FillRampDouble
  ClampDouble = 86,                   // ClampRangeDouble
  OffsetScaleDouble = 87,             // OffsetThenScaleDouble
  ScaleOffsetDouble = 88,             // ScaleThenOffsetDouble
  NormalizeVectors2D = 89,            // NormalizePairs, NormalizeComplexDouble
  RotateVectors2D = 90,               // RotatePairsQuarterTurn, RotateComplexDouble
  CubeDouble = 91,
  FourthPowerDouble = 92,
  LinearRampDouble = 93,              // FillLinearSegmentDouble, FillLinearCurveDouble
  LinearMapDouble = 94,               // MapLinearSegmentDouble, MapLinearCurveDouble

  // Curve kernels with double output
  QuadraticRampDouble = 95,           // FillQuadraticSegmentDouble
  QuadraticMapDouble = 96,            // MapQuadraticSegmentDouble
  RootQuadraticRampDouble = 97,       // FillRootQuadraticSegmentDouble
  RootQuadraticMapDouble = 98,        // MapRootQuadraticSegmentDouble
  CubicRampDouble = 99,               // FillCubicSegmentDouble
  CubicMapDouble = 100,               // MapCubicSegmentDouble
  QuarticRampDouble = 101,            // FillQuarticSegmentDouble
  QuarticMapDouble = 102,             // MapQuarticSegmentDouble
  TwoPieceQuarticMapDouble = 103,     // MapSplitQuarticSegmentDouble
  PowerRampDouble = 104,              // FillPowerSegmentDouble
  PowerMapDouble = 105,               // MapPowerSegmentDouble
  TwoPiecePowerMapDouble = 106,       // MapSplitPowerSegmentDouble
  StairsRampDouble = 107,             // FillStairSegmentDouble
  StairsMapDouble = 108,              // MapStairSegmentDouble
  PulseRampDouble = 109,              // FillPulseSegmentDouble
  PulseMapDouble = 110,               // MapPulseSegmentDouble
  SawtoothRampDouble = 111,           // FillSawtoothSegmentDouble
  SawtoothMapDouble = 112,            // MapSawtoothSegmentDouble
  TriangleRampDouble = 113,           // FillTriangleSegmentDouble
  TriangleMapDouble = 114,            // MapTriangleSegmentDouble
  SineRampDouble = 115,               // FillSineSegmentDouble
  SineMapDouble = 116,                // MapSineSegmentDouble

  // Positions, resampling, byte transform, saturation and filter sections
  PositionRampFill = 117,             // FillFixedPointPositions, FillFixedPointRamp
  ResampleCubicFloat = 118,           // PlaySampleCubic, ResampleTableCubic
  XorScrambleBytes = 119,             // XorWithRunningKey
  SaturationKernelSelector = 120,
  SectionProcessDouble = 121,         // ProcessSectionDouble
  SectionProcessFloat = 122,
  SectionProcessSoftClip = 123,
  OnePoleProcessFloat = 124,
  SectionPairProcessDouble = 125,     // ProcessSectionPairDouble
  SectionPairCombine = 126,           // CombineSectionPair
  SectionBlockTablePrepare = 127,     // BuildSectionStepMatrix
  SectionPairBlockTablePrepare = 128, // BuildPairStepMatrix
  FilterCascadeKernel = 129,          // ProcessSectionCascade
};

inline constexpr int KernelSlotCount = 130;
