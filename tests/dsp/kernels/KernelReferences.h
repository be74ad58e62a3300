#pragma once

#include <vector>

#include "dsp/kernels/KernelSignatures.h"

// Scalar references of the kernels, one sample at a time in each kernel's stated precision and
// order of operations (built without fused multiply-adds). Each has its slot's type.
namespace reference {

// The positions of a ramp as the kernels form them: lane k < 4 starts at start + k × step and
// every later value of a lane is the one four samples before plus 4 × step; after the first count
// rounded down to a multiple of group, the samples continue from start + m × step (m samples done)
// adding step once per sample. end receives the position after the last sample.
std::vector<double> RampPositions(int count, double start, double step, int group, double* end = nullptr);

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
}  // namespace reference
