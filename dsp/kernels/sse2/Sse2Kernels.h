#pragma once

#include "dsp/kernels/KernelSignatures.h"

// The SSE2 bodies of the kernel slots; each has exactly its slot's type. Only the kernel table
// (and benchmarks that compare a slot call with a direct one) call them by name.
namespace sse2 {

// Vector arithmetic, channel, pair and complex kernels
KernelType<KernelSlot::AnyAboveThreshold> AnyAboveThreshold;
KernelType<KernelSlot::NegateFloat> NegateFloat;
KernelType<KernelSlot::RampFillFloat> RampFillFloat;
KernelType<KernelSlot::ClampFloat> ClampFloat;
KernelType<KernelSlot::DeinterleavePairs> DeinterleavePairs;
KernelType<KernelSlot::GatherStrided> GatherStrided;
KernelType<KernelSlot::AccumulateStrided> AccumulateStrided;
KernelType<KernelSlot::RampGainFloat> RampGainFloat;
KernelType<KernelSlot::MultiplyAddConstFloat> MultiplyAddConstFloat;
KernelType<KernelSlot::RampGainAddFloat> RampGainAddFloat;
KernelType<KernelSlot::OffsetScaleFloat> OffsetScaleFloat;
KernelType<KernelSlot::OffsetScaleClampFloat> OffsetScaleClampFloat;
KernelType<KernelSlot::ScaleOffsetFloat> ScaleOffsetFloat;
KernelType<KernelSlot::ScaleToPair> ScaleToPair;
KernelType<KernelSlot::MultiplyAddConstToPair> MultiplyAddConstToPair;
KernelType<KernelSlot::MultiplyToPair> MultiplyToPair;
KernelType<KernelSlot::MultiplyAddToPair> MultiplyAddToPair;
KernelType<KernelSlot::MixTwoFloat> MixTwoFloat;
KernelType<KernelSlot::BlendIntoFloat> BlendIntoFloat;
KernelType<KernelSlot::MultiplyConjugateComplex> MultiplyConjugateComplex;
KernelType<KernelSlot::FourthPowerFloat> FourthPowerFloat;
KernelType<KernelSlot::SumOfSquares> SumOfSquares;
KernelType<KernelSlot::ScaledSumOfSquares> ScaledSumOfSquares;
KernelType<KernelSlot::HalfSumDifference> HalfSumDifference;
KernelType<KernelSlot::SumDifference> SumDifference;
KernelType<KernelSlot::StereoWidthBalance> StereoWidthBalance;
KernelType<KernelSlot::ExponentialGainFloat> ExponentialGainFloat;
KernelType<KernelSlot::LinearRampFloat> LinearRampFloat;
KernelType<KernelSlot::LinearMapFloat> LinearMapFloat;

// Curve kernels with float output
KernelType<KernelSlot::QuadraticRampFloat> QuadraticRampFloat;
KernelType<KernelSlot::QuadraticMapFloat> QuadraticMapFloat;
KernelType<KernelSlot::RootQuadraticRampFloat> RootQuadraticRampFloat;
KernelType<KernelSlot::RootQuadraticMapFloat> RootQuadraticMapFloat;
KernelType<KernelSlot::CubicRampFloat> CubicRampFloat;
KernelType<KernelSlot::CubicMapFloat> CubicMapFloat;
KernelType<KernelSlot::QuarticRampFloat> QuarticRampFloat;
KernelType<KernelSlot::QuarticMapFloat> QuarticMapFloat;
KernelType<KernelSlot::TwoPieceQuarticMapFloat> TwoPieceQuarticMapFloat;
KernelType<KernelSlot::PowerRampFloat> PowerRampFloat;
KernelType<KernelSlot::PowerMapFloat> PowerMapFloat;
KernelType<KernelSlot::TwoPiecePowerMapFloat> TwoPiecePowerMapFloat;
KernelType<KernelSlot::StairsRampFloat> StairsRampFloat;
KernelType<KernelSlot::StairsMapFloat> StairsMapFloat;
KernelType<KernelSlot::PulseRampFloat> PulseRampFloat;
KernelType<KernelSlot::PulseMapFloat> PulseMapFloat;
KernelType<KernelSlot::SawtoothRampFloat> SawtoothRampFloat;
KernelType<KernelSlot::SawtoothMapFloat> SawtoothMapFloat;
KernelType<KernelSlot::TriangleRampFloat> TriangleRampFloat;
KernelType<KernelSlot::TriangleMapFloat> TriangleMapFloat;
KernelType<KernelSlot::SineRampFloat> SineRampFloat;
KernelType<KernelSlot::SineMapFloat> SineMapFloat;

// Double-precision vector utilities and linear curves
KernelType<KernelSlot::RampFillDouble> RampFillDouble;
KernelType<KernelSlot::ClampDouble> ClampDouble;
KernelType<KernelSlot::OffsetScaleDouble> OffsetScaleDouble;
KernelType<KernelSlot::ScaleOffsetDouble> ScaleOffsetDouble;
KernelType<KernelSlot::NormalizeVectors2D> NormalizeVectors2D;
KernelType<KernelSlot::RotateVectors2D> RotateVectors2D;
KernelType<KernelSlot::CubeDouble> CubeDouble;
KernelType<KernelSlot::FourthPowerDouble> FourthPowerDouble;
KernelType<KernelSlot::LinearRampDouble> LinearRampDouble;
KernelType<KernelSlot::LinearMapDouble> LinearMapDouble;

// Curve kernels with double output
KernelType<KernelSlot::QuadraticRampDouble> QuadraticRampDouble;
KernelType<KernelSlot::QuadraticMapDouble> QuadraticMapDouble;
KernelType<KernelSlot::RootQuadraticRampDouble> RootQuadraticRampDouble;
KernelType<KernelSlot::RootQuadraticMapDouble> RootQuadraticMapDouble;
KernelType<KernelSlot::CubicRampDouble> CubicRampDouble;
KernelType<KernelSlot::CubicMapDouble> CubicMapDouble;
KernelType<KernelSlot::QuarticRampDouble> QuarticRampDouble;
KernelType<KernelSlot::QuarticMapDouble> QuarticMapDouble;
KernelType<KernelSlot::TwoPieceQuarticMapDouble> TwoPieceQuarticMapDouble;
KernelType<KernelSlot::PowerRampDouble> PowerRampDouble;
KernelType<KernelSlot::PowerMapDouble> PowerMapDouble;
KernelType<KernelSlot::TwoPiecePowerMapDouble> TwoPiecePowerMapDouble;
KernelType<KernelSlot::StairsRampDouble> StairsRampDouble;
KernelType<KernelSlot::StairsMapDouble> StairsMapDouble;
KernelType<KernelSlot::PulseRampDouble> PulseRampDouble;
KernelType<KernelSlot::PulseMapDouble> PulseMapDouble;
KernelType<KernelSlot::SawtoothRampDouble> SawtoothRampDouble;
KernelType<KernelSlot::SawtoothMapDouble> SawtoothMapDouble;
KernelType<KernelSlot::TriangleRampDouble> TriangleRampDouble;
KernelType<KernelSlot::TriangleMapDouble> TriangleMapDouble;
KernelType<KernelSlot::SineRampDouble> SineRampDouble;
KernelType<KernelSlot::SineMapDouble> SineMapDouble;

// Positions, resampling, byte transform, saturation and filter sections
KernelType<KernelSlot::PositionRampFill> PositionRampFill;
KernelType<KernelSlot::ResampleCubicFloat> ResampleCubicFloat;
KernelType<KernelSlot::XorScrambleBytes> XorScrambleBytes;
KernelType<KernelSlot::SaturationKernelSelector> SaturationKernelSelector;
KernelType<KernelSlot::SectionProcessDouble> SectionProcessDouble;
KernelType<KernelSlot::SectionProcessFloat> SectionProcessFloat;
KernelType<KernelSlot::SectionProcessSoftClip> SectionProcessSoftClip;
KernelType<KernelSlot::OnePoleProcessFloat> OnePoleProcessFloat;
KernelType<KernelSlot::SectionPairProcessDouble> SectionPairProcessDouble;
KernelType<KernelSlot::SectionPairCombine> SectionPairCombine;
KernelType<KernelSlot::SectionBlockTablePrepare> SectionBlockTablePrepare;
KernelType<KernelSlot::SectionPairBlockTablePrepare> SectionPairBlockTablePrepare;

}  // namespace sse2
