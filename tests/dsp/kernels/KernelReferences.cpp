/*
 * Computes, one sample at a time, the results that the kernels are compared with. The curve
 * formulas near the top are plain scalar functions; the public kernels below pass them either to a
 * map over an input or to a ramp whose positions come from RampPositions. The order of operations,
 * the places where a double is rounded to float and the way positions accumulate are all part of
 * the result, so an algebraically equal rewrite can change the last bits. Power, stairs and sine
 * ramps first write positions into the output and then map that buffer onto itself. Log2Of, Exp2Of
 * and LinearStretchFloat stand apart with algorithms of their own.
 */
#include "dsp/kernels/KernelReferences.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>
#include <xmmintrin.h>

#include "dsp/kernels/Exp2Log2Series.h"

namespace reference {

namespace {

// The SSE minimum and maximum: the second operand when either is NaN.
template <typename T>
T Min(T a, T b) { return a < b ? a : b; }
// Operand order decides what NaN becomes. Max(NaN, 0.0) is 0.0, while Max(0.0, NaN) is NaN.
// Callers pick the order on purpose to drop or keep a NaN, so the arguments must not be swapped.
template <typename T>
T Max(T a, T b) { return a > b ? a : b; }

// Truncation toward zero as the processor's conversion does it: 0x80000000 when out of range or NaN.
std::int32_t Truncate(double value) {
  // The negated test also catches NaN, for which both comparisons are false. The bounds are
  // exclusive because the fraction is dropped: -2147483648.5 still truncates to -2147483648, which
  // fits. Without this check the cast would be undefined for such values. Float arguments widen to
  // double exactly, so one function serves both precisions.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

// Flipping the sign bit also turns 0.0 into -0.0 and works on NaN and infinities, which 0 - x
// would not do for zero.
float FlipSign(float value) { return std::bit_cast<float>(std::bit_cast<std::uint32_t>(value) ^ 0x80000000u); }
double FlipSign(double value) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) ^ 0x8000000000000000ull);
}

// Marks where a double parameter, position or result drops to single precision. Moving a call to
// another place in a formula changes the rounding.
float F(double value) { return static_cast<float>(value); }

// A float-output ramp (groups of eight) of a curve.
template <typename Curve>
double RampFloat(float* output, int count, double start, double step, Curve curve) {
  // The curve receives the position still in double, so each caller's lambda chooses whether to
  // round the position before the formula or only the result after it.
  double end = start;
  const std::vector<double> positions = RampPositions(count, start, step, 8, &end);
  for (int i = 0; i < count; ++i) output[i] = curve(positions[i]);
  return end;
}

// Double ramps go in groups of four, and this helper drops the end position; RampFillDouble calls
// RampPositions itself because it has to return it.
template <typename Curve>
void RampDouble(double* output, int count, double start, double step, Curve curve) {
  const std::vector<double> positions = RampPositions(count, start, step, 4);
  for (int i = 0; i < count; ++i) output[i] = curve(positions[i]);
}

// Each input sample is read before the output at the same index is written, so output and input
// may be the same buffer, as the fill-and-map kernels need. Buffers overlapping at an offset could
// read samples already replaced.
template <typename Sample, typename Curve>
void Map(Sample* output, const Sample* input, int count, Curve curve) {
  for (int i = 0; i < count; ++i) output[i] = curve(input[i]);
}

// The fill-and-map kernels: positions (or start everywhere when the step cannot move), mapped in place.
template <typename Sample>
void FillPositions(Sample* output, int count, double start, double step) {
  if (count <= 0) return;
  // Below this threshold every sample gets exactly start: a step of 1e-11 gives a constant block.
  // A NaN step fails the comparison too and also yields start.
  if (std::fabs(step) >= 1e-10) {
    const std::vector<double> positions = RampPositions(count, start, step, sizeof(Sample) == 4 ? 8 : 4);
    for (int i = 0; i < count; ++i) output[i] = static_cast<Sample>(positions[i]);
  } else {
    for (int i = 0; i < count; ++i) output[i] = static_cast<Sample>(start);
  }
}

// Coefficients are rounded to float before the arithmetic, so the whole evaluation is single
// precision. The root, cubic and quartic curves have no such form: their float kernels evaluate in
// double and round the result once.
float QuadraticF(const QuadraticCurve& c, float x) { return (F(c.a) * x + F(c.b)) * x + F(c.c); }
double QuadraticD(const QuadraticCurve& c, double x) { return (c.a * x + c.b) * x + c.c; }

double RootQuadraticD(const RootQuadraticCurve& c, double x) {
  // A negative or NaN radicand becomes 0 because it is the first operand of Max, so u falls back
  // to u0 instead of NaN. With innerScale 1.9 and innerOffset 0.02, x = -1 gives -1.88, then 0,
  // then u = u0.
  const double u = std::sqrt(Max(c.innerScale * x + c.innerOffset, 0.0)) * c.outerScale + c.u0;
  return (c.a * u + c.b) * u + c.c;
}

double CubicD(const CubicCurve& c, double x) { return ((c.a * x + c.b) * x + c.c) * x + c.d; }

double QuarticD(const QuarticCurve& c, double x) {
  const double u = x + c.shift;
  const double u2 = u * u;
  // Evaluates c0 + c1·u + c2·u² + c3·u³ + c4·u⁴ with low and high terms grouped separately. The
  // grouping fixes the rounding, so it is not interchangeable with the nested form used for the
  // cubic.
  return (c.c1 * u + c.c0) + u2 * (c.c3 * u + c.c2 + u2 * c.c4);
}

// Computes (1 - (1 - t^p)^q) · amplitude + offset. With positive p and q, t = 0 gives w = 0, v = 1
// and so offset, while t = 1 gives v = 0 and so amplitude + offset.
float PowerF(const PowerCurve& c, float x) {
  const float t = (x + F(c.shift)) * F(c.scale);
  const float w = std::pow(t, F(c.p));
  // Past t = 1 the difference turns negative, and the floor at 0 keeps the second power from
  // getting a negative base. A NaN from a negative t with a fractional p becomes 0 here as well,
  // which for positive q ends at amplitude + offset.
  const float v = Max(1.0f - w, 0.0f);
  return (1.0f - std::pow(v, F(c.q))) * F(c.amplitude) + F(c.offset);
}

double PowerD(const PowerCurve& c, double x) {
  const double t = (x + c.shift) * c.scale;
  const double w = std::pow(t, c.p);
  const double v = Max(1.0 - w, 0.0);
  return (1.0 - std::pow(v, c.q)) * c.amplitude + c.offset;
}

// The step number is truncated toward zero, not floored, so scaled positions from -0.9 to 0.9 all
// fall on step 0 and the level there is base. A scaled position of 2.9 gives 2 · height + base;
// NaN or an out-of-range product gives step -2147483648.
float StairsF(const StairsCurve& c, float x) {
  return static_cast<float>(Truncate((x - F(c.origin)) * F(c.rate))) * F(c.height) + F(c.base);
}
// The step number stays a 32-bit integer in the double form too, so the same range limit holds
// there.
double StairsD(const StairsCurve& c, double x) {
  return static_cast<double>(Truncate((x - c.origin) * c.rate)) * c.height + c.base;
}

float PulseF(const PulseCurve& c, float x) { return F(c.levels[Truncate((x - F(c.origin)) * F(c.rate)) & 1]); }
double PulseD(const PulseCurve& c, double x) { return c.levels[Truncate((x - c.origin) * c.rate) & 1]; }

// Floor rather than truncation keeps the phase nonnegative before the origin: -0.25 gives -0.25 -
// (-1) = 0.75. A tiny negative value can round up to exactly 1, and an infinity gives NaN.
template <typename T>
T Fraction(T v) { return v - std::floor(v); }

// Rises from base towards base + amplitude over each 1 / rate of position, then drops back.
float SawtoothF(const SawtoothCurve& c, float x) {
  return Fraction((x - F(c.origin)) * F(c.rate)) * F(c.amplitude) + F(c.base);
}
double SawtoothD(const SawtoothCurve& c, double x) { return Fraction((x - c.origin) * c.rate) * c.amplitude + c.base; }

float TriangleF(const TriangleCurve& c, float x) {
  const float f = Fraction((x - F(c.origin)) * F(c.rate));
  // Folds the phase into a peak at the middle of the period: f = 0 gives 0, 0.25 gives 0.5, 0.5
  // gives 1 and 0.75 gives 0.5 again, before amplitude and base are applied.
  return (1.0f - std::fabs(2.0f * f - 1.0f)) * F(c.amplitude) + F(c.base);
}
double TriangleD(const TriangleCurve& c, double x) {
  const double f = Fraction((x - c.origin) * c.rate);
  return (1.0 - std::fabs(2.0 * f - 1.0)) * c.amplitude + c.base;
}

float SineF(const SineCurve& c, float x) {
  // The subtracted quarter turn places the trough at the origin, where the value is base -
  // amplitude; half a turn later it reaches base + amplitude. All arguments are float, so the
  // single-precision sine is chosen.
  return std::sin((x - F(c.origin)) * F(c.rate) - 1.5707964f) * F(c.amplitude) + F(c.base);
}
double SineD(const SineCurve& c, double x) {
  return std::sin((x - c.origin) * c.rate - 1.5707963267948966) * c.amplitude + c.base;
}

}  // namespace

// Gives the position of each sample with the rounding of four running lanes. With count 10 and
// group 8, samples 0 to 3 are start + i · step, samples 4 to 7 add 4 · step to the sample four
// places earlier, sample 8 is start + 8 · step and sample 9 adds one step to that. The group size
// must be a multiple of four; a count of zero or less gives an empty vector.
std::vector<double> RampPositions(int count, double start, double step, int group, double* end) {
  std::vector<double> positions(count > 0 ? count : 0);
  const int grouped = count > 0 ? count / group * group : 0;
  for (int i = 0; i < grouped; ++i) {
    positions[i] = i < 4 ? start + static_cast<double>(i) * step : positions[i - 4] + 4.0 * step;
  }
  // The remainder restarts from a product instead of continuing the lanes, so rounding gathered in
  // the groups does not reach the tail or the end position.
  double position = start + static_cast<double>(grouped) * step;
  for (int i = grouped; i < count; ++i, position += step) positions[i] = position;
  // The end is the position one past the last sample, so it can start the next block; without
  // samples it is start itself.
  if (end != nullptr) *end = count > 0 ? position : start;
  return positions;
}

bool AnyAboveThreshold(const float* input, int count, float threshold) {
  for (int i = 0; i < count; ++i) {
    // A value equal to the threshold counts. NaN fails the comparison and is passed over, while an
    // infinity is found.
    if (std::fabs(input[i]) >= threshold) return true;
  }
  return false;
}

// Kernels with an int result return 0 on every path, so the value says nothing about the data.
int NegateFloat(float* data, int count) {
  for (int i = 0; i < count; ++i) data[i] = FlipSign(data[i]);
  return 0;
}

// The returned position belongs to the sample after the block; passing it as the next start
// continues the ramp.
double RampFillFloat(float* output, int count, double start, double step) {
  return RampFloat(output, count, start, step, [](double x) { return F(x); });
}

int ClampFloat(float* output, const float* input, int count, float lower, float upper) {
  // NaN comes out as upper, since Min returns its second operand. The lower bound is applied last
  // and therefore wins if the bounds are crossed.
  Map(output, input, count, [&](float x) { return Max(Min(x, upper), lower); });
  return 0;
}

// count is the number of interleaved values, not pairs, and an odd last value is ignored: 7 values
// fill 3 places in each output.
int DeinterleavePairs(float* first, float* second, const float* interleaved, int count) {
  for (int i = 0; i < count / 2; ++i) {
    first[i] = interleaved[2 * i];
    second[i] = interleaved[2 * i + 1];
  }
  return 0;
}

void GatherStrided(float* output, const float* input, int count, int stride) {
  // The index is widened before the multiplication, so 50000 · 50000 does not overflow int.
  for (int i = 0; i < count; ++i) output[i] = input[static_cast<std::ptrdiff_t>(i) * stride];
}

void AccumulateStrided(float* output, const float* input, int count, int stride) {
  for (int i = 0; i < count; ++i) output[i] = output[i] + input[static_cast<std::ptrdiff_t>(i) * stride];
}

// The gain runs in double and is rounded to float for each sample before multiplying. The return
// value is the gain for the next block.
double RampGainFloat(float* output, const float* input, int count, double gain, double step) {
  double end = gain;
  const std::vector<double> gains = RampPositions(count, gain, step, 8, &end);
  for (int i = 0; i < count; ++i) output[i] = input[i] * F(gains[i]);
  return end;
}

void MultiplyAddConstFloat(float* output, const float* input, int count, float factor) {
  for (int i = 0; i < count; ++i) output[i] = input[i] * factor + output[i];
}

// Same gain positions as RampGainFloat, but the reached gain is not returned, so a caller that
// continues the ramp must advance it.
int RampGainAddFloat(float* output, const float* input, int count, double gain, double step) {
  const std::vector<double> gains = RampPositions(count, gain, step, 8);
  for (int i = 0; i < count; ++i) output[i] = F(gains[i]) * input[i] + output[i];
  return 0;
}

int OffsetScaleFloat(float* output, const float* input, int count, float offset, float scale) {
  // The offset comes before the scale, the reverse of ScaleOffsetFloat. For x = 3, offset 1 and
  // scale 2 this gives 8, the other 7.
  Map(output, input, count, [&](float x) { return (x + offset) * scale; });
  return 0;
}

int OffsetScaleClampFloat(float* output, const float* input, int count, float offset, float scale, float lower,
                          float upper) {
  Map(output, input, count, [&](float x) { return Max(Min((x + offset) * scale, upper), lower); });
  return 0;
}

void ScaleOffsetFloat(float* output, const float* input, int count, float scale, float offset) {
  Map(output, input, count, [&](float x) { return x * scale + offset; });
}

int ScaleToPair(float* first, float* second, const float* input, int count, float factor) {
  for (int i = 0; i < count; ++i) {
    // The product is held before either store, so input may be the same buffer as first or second.
    const float c = input[i] * factor;
    first[i] = c;
    second[i] = c;
  }
  return 0;
}

int MultiplyAddConstToPair(float* first, float* second, const float* input, int count, float factor) {
  for (int i = 0; i < count; ++i) {
    const float c = input[i] * factor;
    first[i] += c;
    second[i] += c;
  }
  return 0;
}

int MultiplyToPair(float* first, float* second, const float* a, const float* b, int count) {
  for (int i = 0; i < count; ++i) {
    const float c = b[i] * a[i];
    first[i] = c;
    second[i] = c;
  }
  return 0;
}

int MultiplyAddToPair(float* first, float* second, const float* a, const float* b, int count) {
  for (int i = 0; i < count; ++i) {
    const float c = b[i] * a[i];
    first[i] += c;
    second[i] += c;
  }
  return 0;
}

int MixTwoFloat(float* output, const float* first, const float* second, int count, float firstGain,
                float secondGain) {
  for (int i = 0; i < count; ++i) output[i] = second[i] * secondGain + first[i] * firstGain;
  return 0;
}

int BlendIntoFloat(float* output, const float* input, int count, float keep, float add) {
  // output is a source as well as the destination. A keep of 0 does not clear a NaN or infinity
  // already there, because its product with 0 is NaN.
  for (int i = 0; i < count; ++i) output[i] = input[i] * add + output[i] * keep;
  return 0;
}

// Multiplies a by the conjugate of b; swapping the two flips the sign of the imaginary part. For a
// = 1 + 2i and b = 3 + 4i the result is 11 + 2i. count is in complex values, so each buffer holds
// 2 · count floats, and all four parts are read before the stores so that the output may replace
// an input.
int MultiplyConjugateComplex(float* output, const float* a, const float* b, int count) {
  for (int i = 0; i < count; ++i) {
    const float ar = a[2 * i], ai = a[2 * i + 1], br = b[2 * i], bi = b[2 * i + 1];
    output[2 * i] = bi * ai + br * ar;
    output[2 * i + 1] = br * ai - bi * ar;
  }
  return 0;
}

int FourthPowerFloat(float* output, const float* input, int count) {
  Map(output, input, count, [](float x) { return (x * x) * (x * x); });
  return 0;
}

namespace {

// Channel 1 first for two channels; channel order otherwise.
float SumOfSquaresAt(const float* const* channels, int channelCount, int i) {
  if (channelCount == 2) return channels[1][i] * channels[1][i] + channels[0][i] * channels[0][i];
  // Channel 0 is read unconditionally, so at least one channel is required. With three or more
  // channels the order of the additions affects rounding.
  float sum = channels[0][i] * channels[0][i];
  for (int channel = 1; channel < channelCount; ++channel) sum += channels[channel][i] * channels[channel][i];
  return sum;
}

}  // namespace

int SumOfSquares(float* output, const float* const* channels, int channelCount, int count) {
  for (int i = 0; i < count; ++i) output[i] = SumOfSquaresAt(channels, channelCount, i);
  return 0;
}

int ScaledSumOfSquares(float* output, const float* const* channels, int channelCount, int count, float factor) {
  for (int i = 0; i < count; ++i) output[i] = SumOfSquaresAt(channels, channelCount, i) * factor;
  return 0;
}

// For a = 3 and b = 1 this gives 2 and 1, and SumDifference turns those back into 3 and 1. Both
// inputs are read first, so the outputs may replace them.
int HalfSumDifference(float* first, float* second, const float* a, const float* b, int count) {
  for (int i = 0; i < count; ++i) {
    const float x = a[i], y = b[i];
    first[i] = (y + x) * 0.5f;
    second[i] = (x - y) * 0.5f;
  }
  return 0;
}

int SumDifference(float* first, float* second, const float* a, const float* b, int count) {
  for (int i = 0; i < count; ++i) {
    const float x = a[i], y = b[i];
    first[i] = y + x;
    second[i] = x - y;
  }
  return 0;
}

int StereoWidthBalance(float* firstOut, float* secondOut, const float* firstIn, const float* secondIn, int count,
                       float gain, float balance, float width, bool add, const float* gains) {
  // Normalizes the width matrix so that b0² + b1² is about 1 for any width. Width 1 gives s = 1,
  // b0 = 0 and b1 = 1, leaving the channels apart; width 0 gives s = 0.5 and b0 = b1 ≈ 0.707, the
  // same mix on both sides.
  const float s = 0.5f + 0.5f * (width * width);
  // rsqrtss yields only an approximation whose bits depend on the processor. The next line refines
  // it with one Newton step and halves it, so u ≈ 0.5 / sqrt(s); replacing this with an exact
  // square root would change the result's last bits.
  const float r = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(s)));
  const float u = 0.25f * r * (3.0f - s * (r * r));
  const float b0 = u * (1.0f - width), b1 = u * (1.0f + width);
  const bool right = balance >= 0.0f;
  // Balance moves part of one channel into the other instead of only turning it down. With gain 1
  // and width 1, balance 0.25 gives first = 0.75 · x and second = y + 0.25 · x; balance -0.25
  // gives first = x + 0.25 · y and second = 0.75 · y.
  const float p = right ? (1.0f - balance) * gain : gain;
  const float q = right ? 0.0f : -balance * gain;
  const float rr = right ? balance * gain : 0.0f;
  const float ss = right ? gain : (1.0f + balance) * gain;
  // Combines the width matrix and the balance matrix into four factors, so the loop applies both
  // with two products per output.
  const float f0 = q * b1 + p * b0, f1 = q * b0 + p * b1, e0 = ss * b1 + rr * b0, e1 = ss * b0 + rr * b1;
  for (int i = 0; i < count; ++i) {
    float x = firstIn[i], y = secondIn[i];
    // The optional per-sample gains scale both channels before mixing; a null pointer leaves them
    // as they are. x and y are copies, so the outputs may be the input buffers.
    if (gains != nullptr) x = x * gains[i], y = y * gains[i];
    const float one = x * f1 + y * f0, two = x * e1 + y * e0;
    firstOut[i] = add ? firstOut[i] + one : one;
    secondOut[i] = add ? secondOut[i] + two : two;
  }
  return 0;
}

int ExponentialGainFloat(float* output, const float* input, int count, double factor) {
  // The first sample keeps its level, and the gain is multiplied up in double: a factor of 0.5
  // gives 1, 0.5, 0.25. Every block starts again at 1.
  double gain = 1.0;
  for (int i = 0; i < count; ++i, gain *= factor) output[i] = F(static_cast<double>(input[i]) * gain);
  return 0;
}

int LinearRampFloat(const LinearCurve* curve, float* output, double start, double step, int count) {
  // The line is applied to start and step once, not to each position. Slope 2, offset 1, start 3
  // and step 0.5 become a ramp from 7 by 1.
  RampFloat(output, count, start * curve->slope + curve->offset, step * curve->slope, [](double x) { return F(x); });
  return 0;
}

void LinearMapFloat(const LinearCurve* curve, float* output, const float* input, int count) {
  ScaleOffsetFloat(output, input, count, F(curve->slope), F(curve->offset));
}

void QuadraticRampFloat(const QuadraticCurve* curve, float* output, double start, double step, int count) {
  // The position is rounded to float before the formula, so the ramp sees the same kind of
  // argument as the map. RootQuadraticRampFloat, CubicRampFloat and QuarticRampFloat keep it in
  // double up to the result.
  RampFloat(output, count, start, step, [&](double x) { return QuadraticF(*curve, F(x)); });
}

void QuadraticMapFloat(const QuadraticCurve* curve, float* output, const float* input, int count) {
  Map(output, input, count, [&](float x) { return QuadraticF(*curve, x); });
}

void RootQuadraticRampFloat(const RootQuadraticCurve* curve, float* output, double start, double step, int count) {
  RampFloat(output, count, start, step, [&](double x) { return F(RootQuadraticD(*curve, x)); });
}

void RootQuadraticMapFloat(const RootQuadraticCurve* curve, float* output, const float* input, int count) {
  Map(output, input, count, [&](float x) { return F(RootQuadraticD(*curve, x)); });
}

void CubicRampFloat(const CubicCurve* curve, float* output, double start, double step, int count) {
  RampFloat(output, count, start, step, [&](double x) { return F(CubicD(*curve, x)); });
}

void CubicMapFloat(const CubicCurve* curve, float* output, const float* input, int count) {
  Map(output, input, count, [&](float x) { return F(CubicD(*curve, x)); });
}

void QuarticRampFloat(const QuarticCurve* curve, float* output, double start, double step, int count) {
  RampFloat(output, count, start, step, [&](double x) { return F(QuarticD(*curve, x)); });
}

void QuarticMapFloat(const QuarticCurve* curve, float* output, const float* input, int count) {
  Map(output, input, count, [&](float x) { return F(QuarticD(*curve, x)); });
}

void TwoPieceQuarticMapFloat(const TwoPieceQuarticCurve* curve, float* output, const float* input, int count) {
  Map(output, input, count, [&](float x) {
    // A position equal to the split takes the second piece, and so does NaN, because the
    // comparison is false for it.
    return F(x < curve->split ? QuarticD(curve->first, x) : QuarticD(curve->second, x));
  });
}

void PowerRampFloat(const PowerCurve* curve, float* output, double start, double step, int count) {
  // The fill must finish before the map, which reads the positions from output. The positions are
  // therefore rounded to float even before the power is taken.
  FillPositions(output, count, start, step);
  PowerMapFloat(curve, output, output, count);
}

void PowerMapFloat(const PowerCurve* curve, float* output, const float* input, int count) {
  Map(output, input, count, [&](float x) { return PowerF(*curve, x); });
}

void TwoPiecePowerMapFloat(const TwoPiecePowerCurve* curve, float* output, const float* input, int count) {
  Map(output, input, count, [&](float x) {
    // Unlike PowerMapFloat, both pieces are evaluated in double and only the result is rounded.
    return F(x < curve->split ? PowerD(curve->first, x) : PowerD(curve->second, x));
  });
}

void StairsRampFloat(const StairsCurve* curve, float* output, double start, double step, int count) {
  FillPositions(output, count, start, step);
  StairsMapFloat(curve, output, output, count);
}

void StairsMapFloat(const StairsCurve* curve, float* output, const float* input, int count) {
  Map(output, input, count, [&](float x) { return StairsF(*curve, x); });
}

void PulseRampFloat(const PulseCurve* curve, float* output, double start, double step, int count) {
  // Pulse, sawtooth and triangle ramps use the positions directly and skip the small-step test of
  // FillPositions, so a step below 1e-10 still moves them, unlike stairs, power and sine.
  RampFloat(output, count, start, step, [&](double x) { return PulseF(*curve, F(x)); });
}

void PulseMapFloat(const PulseCurve* curve, float* output, const float* input, int count) {
  Map(output, input, count, [&](float x) { return PulseF(*curve, x); });
}

void SawtoothRampFloat(const SawtoothCurve* curve, float* output, double start, double step, int count) {
  RampFloat(output, count, start, step, [&](double x) { return SawtoothF(*curve, F(x)); });
}

void SawtoothMapFloat(const SawtoothCurve* curve, float* output, const float* input, int count) {
  Map(output, input, count, [&](float x) { return SawtoothF(*curve, x); });
}

void TriangleRampFloat(const TriangleCurve* curve, float* output, double start, double step, int count) {
  RampFloat(output, count, start, step, [&](double x) { return TriangleF(*curve, F(x)); });
}

void TriangleMapFloat(const TriangleCurve* curve, float* output, const float* input, int count) {
  Map(output, input, count, [&](float x) { return TriangleF(*curve, x); });
}

void SineRampFloat(const SineCurve* curve, float* output, double start, double step, int count) {
  FillPositions(output, count, start, step);
  SineMapFloat(curve, output, output, count);
}

void SineMapFloat(const SineCurve* curve, float* output, const float* input, int count) {
  Map(output, input, count, [&](float x) { return SineF(*curve, x); });
}

double RampFillDouble(double* output, int count, double start, double step) {
  double end = start;
  // Groups of four make the split between lanes and remainder differ from the float ramps: with 6
  // samples, four come from the lanes here, whereas a float ramp treats all six as remainder.
  const std::vector<double> positions = RampPositions(count, start, step, 4, &end);
  for (int i = 0; i < count; ++i) output[i] = positions[i];
  return end;
}

void ClampDouble(double* output, const double* input, int count, double lower, double upper) {
  Map(output, input, count, [&](double x) { return Max(Min(x, upper), lower); });
}

void OffsetScaleDouble(double* output, const double* input, int count, double offset, double scale) {
  Map(output, input, count, [&](double x) { return (x + offset) * scale; });
}

void ScaleOffsetDouble(double* output, const double* input, int count, double scale, double offset) {
  Map(output, input, count, [&](double x) { return x * scale + offset; });
}

void NormalizeVectors2D(double* output, const double* input, int count) {
  for (int i = 0; i < count; ++i) {
    const double x = input[2 * i], y = input[2 * i + 1];
    // The floor applies to the squared length, so the divisor is at least about 1e-5. A zero
    // vector stays zero instead of becoming NaN, and (1e-6, 0) becomes (0.1, 0) rather than unit
    // length.
    const double length = std::sqrt(Max(x * x + y * y, 1e-10));
    output[2 * i] = x / length;
    output[2 * i + 1] = y / length;
  }
}

void RotateVectors2D(double* output, const double* input, int count) {
  for (int i = 0; i < count; ++i) {
    const double x = input[2 * i], y = input[2 * i + 1];
    // Turns the vector a quarter turn: (x, y) becomes (-y, x). The sign bit is flipped, so y = 0
    // gives -0.0.
    output[2 * i] = FlipSign(y);
    output[2 * i + 1] = x;
  }
}

void CubeDouble(double* output, const double* input, int count) {
  Map(output, input, count, [](double x) { return (x * x) * x; });
}

void FourthPowerDouble(double* output, const double* input, int count) {
  Map(output, input, count, [](double x) { return (x * x) * (x * x); });
}

void LinearRampDouble(const LinearCurve* curve, double* output, double start, double step, int count) {
  RampDouble(output, count, start * curve->slope + curve->offset, step * curve->slope, [](double x) { return x; });
}

void LinearMapDouble(const LinearCurve* curve, double* output, const double* input, int count) {
  ScaleOffsetDouble(output, input, count, curve->slope, curve->offset);
}

void QuadraticRampDouble(const QuadraticCurve* curve, double* output, double start, double step, int count) {
  RampDouble(output, count, start, step, [&](double x) { return QuadraticD(*curve, x); });
}

void QuadraticMapDouble(const QuadraticCurve* curve, double* output, const double* input, int count) {
  Map(output, input, count, [&](double x) { return QuadraticD(*curve, x); });
}

void RootQuadraticRampDouble(const RootQuadraticCurve* curve, double* output, double start, double step, int count) {
  RampDouble(output, count, start, step, [&](double x) { return RootQuadraticD(*curve, x); });
}

void RootQuadraticMapDouble(const RootQuadraticCurve* curve, double* output, const double* input, int count) {
  Map(output, input, count, [&](double x) { return RootQuadraticD(*curve, x); });
}

void CubicRampDouble(const CubicCurve* curve, double* output, double start, double step, int count) {
  RampDouble(output, count, start, step, [&](double x) { return CubicD(*curve, x); });
}

void CubicMapDouble(const CubicCurve* curve, double* output, const double* input, int count) {
  Map(output, input, count, [&](double x) { return CubicD(*curve, x); });
}

void QuarticRampDouble(const QuarticCurve* curve, double* output, double start, double step, int count) {
  RampDouble(output, count, start, step, [&](double x) { return QuarticD(*curve, x); });
}

void QuarticMapDouble(const QuarticCurve* curve, double* output, const double* input, int count) {
  Map(output, input, count, [&](double x) { return QuarticD(*curve, x); });
}

void TwoPieceQuarticMapDouble(const TwoPieceQuarticCurve* curve, double* output, const double* input, int count) {
  Map(output, input, count,
      [&](double x) { return x < curve->split ? QuarticD(curve->first, x) : QuarticD(curve->second, x); });
}

void PowerRampDouble(const PowerCurve* curve, double* output, double start, double step, int count) {
  // The same small-step rule applies in double: a step below 1e-10 in size makes the whole output
  // the curve's value at start.
  FillPositions(output, count, start, step);
  PowerMapDouble(curve, output, output, count);
}

void PowerMapDouble(const PowerCurve* curve, double* output, const double* input, int count) {
  Map(output, input, count, [&](double x) { return PowerD(*curve, x); });
}

void TwoPiecePowerMapDouble(const TwoPiecePowerCurve* curve, double* output, const double* input, int count) {
  Map(output, input, count,
      [&](double x) { return x < curve->split ? PowerD(curve->first, x) : PowerD(curve->second, x); });
}

void StairsRampDouble(const StairsCurve* curve, double* output, double start, double step, int count) {
  FillPositions(output, count, start, step);
  StairsMapDouble(curve, output, output, count);
}

void StairsMapDouble(const StairsCurve* curve, double* output, const double* input, int count) {
  Map(output, input, count, [&](double x) { return StairsD(*curve, x); });
}

void PulseRampDouble(const PulseCurve* curve, double* output, double start, double step, int count) {
  RampDouble(output, count, start, step, [&](double x) { return PulseD(*curve, x); });
}

void PulseMapDouble(const PulseCurve* curve, double* output, const double* input, int count) {
  Map(output, input, count, [&](double x) { return PulseD(*curve, x); });
}

void SawtoothRampDouble(const SawtoothCurve* curve, double* output, double start, double step, int count) {
  RampDouble(output, count, start, step, [&](double x) { return SawtoothD(*curve, x); });
}

void SawtoothMapDouble(const SawtoothCurve* curve, double* output, const double* input, int count) {
  Map(output, input, count, [&](double x) { return SawtoothD(*curve, x); });
}

void TriangleRampDouble(const TriangleCurve* curve, double* output, double start, double step, int count) {
  RampDouble(output, count, start, step, [&](double x) { return TriangleD(*curve, x); });
}

void TriangleMapDouble(const TriangleCurve* curve, double* output, const double* input, int count) {
  Map(output, input, count, [&](double x) { return TriangleD(*curve, x); });
}

void SineRampDouble(const SineCurve* curve, double* output, double start, double step, int count) {
  FillPositions(output, count, start, step);
  SineMapDouble(curve, output, output, count);
}

void SineMapDouble(const SineCurve* curve, double* output, const double* input, int count) {
  Map(output, input, count, [&](double x) { return SineD(*curve, x); });
}


namespace {

float Log2Of(float x) {
  // The negated comparison catches NaN together with negative numbers. -0.0 passes it, since it
  // equals 0, and reaches the zero case below, which returns minus infinity.
  if (!(x >= 0.0f)) return std::numeric_limits<float>::quiet_NaN();
  if (x == std::numeric_limits<float>::infinity()) return x;
  if (x == 0.0f) return -std::numeric_limits<float>::infinity();
  // A subnormal has no implicit leading bit, so its exponent field would mislead. Multiplying by
  // 2^24 makes it normal, and 24 is taken off the exponent again.
  const bool subnormal = x < std::numeric_limits<float>::min();
  const auto bits = std::bit_cast<std::uint32_t>(subnormal ? x * 16777216.0f : x);
  std::int32_t e = static_cast<std::int32_t>(bits >> 23) - 127 - (subnormal ? 24 : 0);
  float m = std::bit_cast<float>((bits & 0x007fffffu) | 0x3f800000u);
  // Brings m from [1, 2) to about [0.707, 1.414), so u stays small on both sides of 0. For x = 6,
  // m = 1.5 and e = 2 become m = 0.75 and e = 3, and the series adds about -0.415 to reach 2.585.
  if (m >= 1.41421356f) {
    m *= 0.5f;
    ++e;
  }
  const float u = (m - 1.0f) / (m + 1.0f);
  const float u2 = u * u;
  float p = exp2_log2::kLog2Series[0];
  // The logarithm is odd in u, so the polynomial runs in u² from the highest coefficient down, and
  // the missing factor u is multiplied in at the end.
  for (int k = 1; k < 6; ++k) p = p * u2 + exp2_log2::kLog2Series[k];
  return static_cast<float>(e) + p * u;
}

float Exp2Of(float x) {
  // Here x is the second operand in both calls, the reverse of ClampFloat, so NaN passes through
  // instead of turning into a bound.
  x = Min(exp2_log2::kExp2Highest, Max(exp2_log2::kExp2Lowest, x));
  // Rounding to the nearest integer leaves f between -0.5 and 0.5. NaN gets a fixed n because
  // casting it would be undefined; f is still NaN, and so is the result.
  const std::int32_t n = std::isnan(x) ? INT32_MIN : static_cast<std::int32_t>(std::nearbyint(x));
  const float f = x - static_cast<float>(n);
  float p = exp2_log2::kExp2Series[0];
  for (int k = 1; k < 8; ++k) p = p * f + exp2_log2::kExp2Series[k];
  // The power of two is split into two factors because a single exponent field may not hold it: n
  // = 128 would encode infinity, while 64 and 64 are both normal. An odd n divides unevenly, as -5
  // into -3 and -2.
  const std::int32_t half = n >> 1;
  const auto power = [](std::int32_t k) { return std::bit_cast<float>(static_cast<std::uint32_t>(k + 127) << 23); };
  return p * power(half) * power(n - half);
}

}  // namespace

int Log2Float(float* output, const float* input, int count) {
  for (int i = 0; i < count; ++i) output[i] = Log2Of(input[i]);
  return 0;
}

int Exp2Float(float* output, const float* input, int count) {
  for (int i = 0; i < count; ++i) output[i] = Exp2Of(input[i]);
  return 0;
}

// Each new sample from a copy of the old ones, so nothing depends on the order of the stores.
double LinearStretchFloat(float* samples, int oldLength, int newLength, bool floorAtZero, bool summed) {
  // With equal lengths, no old samples or fewer than two new ones, the samples keep their values,
  // though the floor and the sum below still run over newLength of them. The buffer must hold the
  // larger of the two lengths when stretching.
  const bool stretches = newLength >= 2 && oldLength != newLength && oldLength >= 1;
  const std::vector<float> old(samples, samples + (stretches ? oldLength : 0));
  double total = 0.0;
  for (int i = 0; i < newLength; ++i) {
    float value = samples[i];
    if (stretches) {
      // The ends are copied exactly rather than interpolated. This also keeps old[k + 1] in range
      // below, since interior positions stay under oldLength - 1, and a single old sample fills
      // the whole result.
      if (oldLength == 1 || i == 0) {
        value = old[0];
      } else if (i == newLength - 1) {
        value = old[oldLength - 1];
      } else {
        // Going from 3 to 5 samples, i = 1 gives 1 · 2 / 4 = 0.5, halfway between old[0] and
        // old[1]. The cast comes first, so the product is formed in double and cannot overflow
        // int.
        const double position = static_cast<double>(i) * (oldLength - 1) / (newLength - 1);
        const int k = static_cast<int>(position);
        const double from = old[k];
        value = static_cast<float>(from + (old[k + 1] - from) * (position - k));
      }
    }
    // NaN and -0.0 both fail this comparison and stay as they are.
    if (floorAtZero && 0.0f > value) value = 0.0f;
    samples[i] = value;
    // Adds the values as stored, after flooring and rounding to float; without summed the result
    // is 0.
    if (summed) total += value;
  }
  return total;
}

}  // namespace reference
