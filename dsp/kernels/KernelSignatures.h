#pragma once

#include <cstdint>

#include "dsp/kernels/CurveRecords.h"
#include "dsp/kernels/KernelSlot.h"

class YFilterSection;
class YFilterSectionPair;
class YSaturator;
struct YFilterSectionPairState;
struct YFilterSectionState;
struct YSaturatorState;

// The argument list of every slot of the vector-kernel table: its dispatcher and its body in each
// instruction-set build have exactly this type. Counts are signed; a count of 0 or less writes
// nothing. Slots whose kernels are not built yet have no signature here.

template <KernelSlot Slot>
struct KernelSignature;

template <KernelSlot Slot>
using KernelType = typename KernelSignature<Slot>::Type;

// The two forms of a curve kernel: the curve at start + i × step, or at input[i].
template <typename Curve, typename Sample>
using CurveRampKernel = void(const Curve* curve, Sample* output, double start, double step, int count);
template <typename Curve, typename Sample>
using CurveMapKernel = void(const Curve* curve, Sample* output, const Sample* input, int count);

// A saturation block kernel: the saturator's curve, gain and output formula over a block (input
// may be output), with the channel's state for the anti-aliased form.
using SaturationKernel = void(const YSaturator* saturator, YSaturatorState* state, const float* input,
                              float* output, int count);


// Vector arithmetic, channel, pair and complex kernels
template <>
struct KernelSignature<KernelSlot::AnyAboveThreshold> {
  using Type = bool(const float* input, int count, float threshold);
};
template <>
struct KernelSignature<KernelSlot::NegateFloat> {
  using Type = int(float* data, int count);
};
template <>
struct KernelSignature<KernelSlot::RampFillFloat> {
  using Type = double(float* output, int count, double start, double step);
};
// The clamps turn a NaN sample into upper (lower when upper < lower), so a NaN clamped to
// ±100000 becomes full-scale DC: code whose output reaches the host maps NaN to 0 before it
// clamps (the plug-in's final output stage does).
template <>
struct KernelSignature<KernelSlot::ClampFloat> {
  using Type = int(float* output, const float* input, int count, float lower, float upper);
};
template <>
struct KernelSignature<KernelSlot::DeinterleavePairs> {
  using Type = int(float* first, float* second, const float* interleaved, int count);
};
template <>
struct KernelSignature<KernelSlot::GatherStrided> {
  using Type = void(float* output, const float* input, int count, int stride);
};
template <>
struct KernelSignature<KernelSlot::AccumulateStrided> {
  using Type = void(float* output, const float* input, int count, int stride);
};
template <>
struct KernelSignature<KernelSlot::RampGainFloat> {
  using Type = double(float* output, const float* input, int count, double gain, double step);
};
template <>
struct KernelSignature<KernelSlot::MultiplyAddConstFloat> {
  using Type = void(float* output, const float* input, int count, float factor);
};
template <>
struct KernelSignature<KernelSlot::RampGainAddFloat> {
  using Type = int(float* output, const float* input, int count, double gain, double step);
};
template <>
struct KernelSignature<KernelSlot::OffsetScaleFloat> {
  using Type = int(float* output, const float* input, int count, float offset, float scale);
};
template <>
struct KernelSignature<KernelSlot::OffsetScaleClampFloat> {
  using Type = int(float* output, const float* input, int count, float offset, float scale, float lower, float upper);
};
template <>
struct KernelSignature<KernelSlot::ScaleOffsetFloat> {
  using Type = void(float* output, const float* input, int count, float scale, float offset);
};
template <>
struct KernelSignature<KernelSlot::ScaleToPair> {
  using Type = int(float* first, float* second, const float* input, int count, float factor);
};
template <>
struct KernelSignature<KernelSlot::MultiplyAddConstToPair> {
  using Type = int(float* first, float* second, const float* input, int count, float factor);
};
template <>
struct KernelSignature<KernelSlot::MultiplyToPair> {
  using Type = int(float* first, float* second, const float* a, const float* b, int count);
};
template <>
struct KernelSignature<KernelSlot::MultiplyAddToPair> {
  using Type = int(float* first, float* second, const float* a, const float* b, int count);
};
template <>
struct KernelSignature<KernelSlot::MixTwoFloat> {
  using Type = int(float* output, const float* first, const float* second, int count, float firstGain, float secondGain);
};
template <>
struct KernelSignature<KernelSlot::BlendIntoFloat> {
  using Type = int(float* output, const float* input, int count, float keep, float add);
};
template <>
struct KernelSignature<KernelSlot::MultiplyConjugateComplex> {
  using Type = int(float* output, const float* a, const float* b, int count);
};
template <>
struct KernelSignature<KernelSlot::FourthPowerFloat> {
  using Type = int(float* output, const float* input, int count);
};
template <>
struct KernelSignature<KernelSlot::SumOfSquares> {
  using Type = int(float* output, const float* const* channels, int channelCount, int count);
};
template <>
struct KernelSignature<KernelSlot::ScaledSumOfSquares> {
  using Type = int(float* output, const float* const* channels, int channelCount, int count, float factor);
};
template <>
struct KernelSignature<KernelSlot::HalfSumDifference> {
  using Type = int(float* first, float* second, const float* a, const float* b, int count);
};
template <>
struct KernelSignature<KernelSlot::SumDifference> {
  using Type = int(float* first, float* second, const float* a, const float* b, int count);
};
template <>
struct KernelSignature<KernelSlot::StereoWidthBalance> {
  using Type = int(float* firstOut, float* secondOut, const float* firstIn, const float* secondIn, int count, float gain, float balance, float width, bool add, const float* gains);
};
template <>
struct KernelSignature<KernelSlot::ExponentialGainFloat> {
  using Type = int(float* output, const float* input, int count, double factor);
};
template <>
struct KernelSignature<KernelSlot::LinearRampFloat> {
  using Type = int(const LinearCurve* curve, float* output, double start, double step, int count);
};
template <>
struct KernelSignature<KernelSlot::LinearMapFloat> {
  using Type = void(const LinearCurve* curve, float* output, const float* input, int count);
};
// Curve kernels with float output
template <>
struct KernelSignature<KernelSlot::QuadraticRampFloat> {
  using Type = CurveRampKernel<QuadraticCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::QuadraticMapFloat> {
  using Type = CurveMapKernel<QuadraticCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::RootQuadraticRampFloat> {
  using Type = CurveRampKernel<RootQuadraticCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::RootQuadraticMapFloat> {
  using Type = CurveMapKernel<RootQuadraticCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::CubicRampFloat> {
  using Type = CurveRampKernel<CubicCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::CubicMapFloat> {
  using Type = CurveMapKernel<CubicCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::QuarticRampFloat> {
  using Type = CurveRampKernel<QuarticCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::QuarticMapFloat> {
  using Type = CurveMapKernel<QuarticCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::TwoPieceQuarticMapFloat> {
  using Type = CurveMapKernel<TwoPieceQuarticCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::PowerRampFloat> {
  using Type = CurveRampKernel<PowerCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::PowerMapFloat> {
  using Type = CurveMapKernel<PowerCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::TwoPiecePowerMapFloat> {
  using Type = CurveMapKernel<TwoPiecePowerCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::StairsRampFloat> {
  using Type = CurveRampKernel<StairsCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::StairsMapFloat> {
  using Type = CurveMapKernel<StairsCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::PulseRampFloat> {
  using Type = CurveRampKernel<PulseCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::PulseMapFloat> {
  using Type = CurveMapKernel<PulseCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::SawtoothRampFloat> {
  using Type = CurveRampKernel<SawtoothCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::SawtoothMapFloat> {
  using Type = CurveMapKernel<SawtoothCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::TriangleRampFloat> {
  using Type = CurveRampKernel<TriangleCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::TriangleMapFloat> {
  using Type = CurveMapKernel<TriangleCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::SineRampFloat> {
  using Type = CurveRampKernel<SineCurve, float>;
};
template <>
struct KernelSignature<KernelSlot::SineMapFloat> {
  using Type = CurveMapKernel<SineCurve, float>;
};
// Double-precision vector utilities and linear curves
template <>
struct KernelSignature<KernelSlot::RampFillDouble> {
  using Type = double(double* output, int count, double start, double step);
};
template <>
struct KernelSignature<KernelSlot::ClampDouble> {
  using Type = void(double* output, const double* input, int count, double lower, double upper);
};
template <>
struct KernelSignature<KernelSlot::OffsetScaleDouble> {
  using Type = void(double* output, const double* input, int count, double offset, double scale);
};
template <>
struct KernelSignature<KernelSlot::ScaleOffsetDouble> {
  using Type = void(double* output, const double* input, int count, double scale, double offset);
};
template <>
struct KernelSignature<KernelSlot::NormalizeVectors2D> {
  using Type = void(double* output, const double* input, int count);
};
template <>
struct KernelSignature<KernelSlot::RotateVectors2D> {
  using Type = void(double* output, const double* input, int count);
};
template <>
struct KernelSignature<KernelSlot::CubeDouble> {
  using Type = void(double* output, const double* input, int count);
};
template <>
struct KernelSignature<KernelSlot::FourthPowerDouble> {
  using Type = void(double* output, const double* input, int count);
};
template <>
struct KernelSignature<KernelSlot::LinearRampDouble> {
  using Type = CurveRampKernel<LinearCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::LinearMapDouble> {
  using Type = CurveMapKernel<LinearCurve, double>;
};
// Curve kernels with double output
template <>
struct KernelSignature<KernelSlot::QuadraticRampDouble> {
  using Type = CurveRampKernel<QuadraticCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::QuadraticMapDouble> {
  using Type = CurveMapKernel<QuadraticCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::RootQuadraticRampDouble> {
  using Type = CurveRampKernel<RootQuadraticCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::RootQuadraticMapDouble> {
  using Type = CurveMapKernel<RootQuadraticCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::CubicRampDouble> {
  using Type = CurveRampKernel<CubicCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::CubicMapDouble> {
  using Type = CurveMapKernel<CubicCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::QuarticRampDouble> {
  using Type = CurveRampKernel<QuarticCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::QuarticMapDouble> {
  using Type = CurveMapKernel<QuarticCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::TwoPieceQuarticMapDouble> {
  using Type = CurveMapKernel<TwoPieceQuarticCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::PowerRampDouble> {
  using Type = CurveRampKernel<PowerCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::PowerMapDouble> {
  using Type = CurveMapKernel<PowerCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::TwoPiecePowerMapDouble> {
  using Type = CurveMapKernel<TwoPiecePowerCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::StairsRampDouble> {
  using Type = CurveRampKernel<StairsCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::StairsMapDouble> {
  using Type = CurveMapKernel<StairsCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::PulseRampDouble> {
  using Type = CurveRampKernel<PulseCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::PulseMapDouble> {
  using Type = CurveMapKernel<PulseCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::SawtoothRampDouble> {
  using Type = CurveRampKernel<SawtoothCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::SawtoothMapDouble> {
  using Type = CurveMapKernel<SawtoothCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::TriangleRampDouble> {
  using Type = CurveRampKernel<TriangleCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::TriangleMapDouble> {
  using Type = CurveMapKernel<TriangleCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::SineRampDouble> {
  using Type = CurveRampKernel<SineCurve, double>;
};
template <>
struct KernelSignature<KernelSlot::SineMapDouble> {
  using Type = CurveMapKernel<SineCurve, double>;
};

// Positions, resampling, byte transform, saturation and filter sections
template <>
struct KernelSignature<KernelSlot::PositionRampFill> {
  using Type = std::int64_t(std::int64_t* positions, int count, std::int64_t start, std::int64_t step,
                            std::int64_t limit, int* reported);
};
template <>
struct KernelSignature<KernelSlot::ResampleCubicFloat> {
  using Type = void(float* output, int count, const float* input, int inputLength, double start, double step);
};
template <>
struct KernelSignature<KernelSlot::XorScrambleBytes> {
  using Type = int(std::uint8_t* bytes, int length, std::uint8_t* key);
};
template <>
struct KernelSignature<KernelSlot::SaturationKernelSelector> {
  using Type = SaturationKernel*(bool antiAliased, bool driven, bool folded, int kind);
};
template <>
struct KernelSignature<KernelSlot::SectionProcessDouble> {
  using Type = void(YFilterSection* section, YFilterSectionState* state, const double* input, double* output,
                    int count);
};
template <>
struct KernelSignature<KernelSlot::SectionProcessFloat> {
  using Type = void(YFilterSection* section, YFilterSectionState* state, const float* input, float* output,
                    int count);
};
template <>
struct KernelSignature<KernelSlot::SectionProcessSoftClip> {
  using Type = void(YFilterSection* section, YFilterSectionState* state, const float* input, float* output,
                    int count, double mix);
};
template <>
struct KernelSignature<KernelSlot::OnePoleProcessFloat> {
  using Type = double(float* output, const float* input, int count, double gain, double pole, double state);
};
template <>
struct KernelSignature<KernelSlot::SectionPairProcessDouble> {
  using Type = void(YFilterSectionPair* pair, YFilterSectionPairState* state, double* samples, int count);
};
template <>
struct KernelSignature<KernelSlot::SectionPairCombine> {
  using Type = void(YFilterSectionPair* pair, const YFilterSection* first, const YFilterSection* second);
};
template <>
struct KernelSignature<KernelSlot::SectionBlockTablePrepare> {
  using Type = void(YFilterSection* section);
};
template <>
struct KernelSignature<KernelSlot::SectionPairBlockTablePrepare> {
  using Type = void(YFilterSectionPair* pair);
};
