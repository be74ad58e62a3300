// SSE2 bodies of the channel, pair and complex kernels.

#include <cstdint>
#include <xmmintrin.h>

#include "dsp/kernels/ChannelSquares.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "dsp/kernels/sse2/Sse2Lanes.h"
#include "platform/vector/PlatformVector.h"

namespace sse2 {

namespace {

// Four elements input[0], input[stride], input[2 stride], input[3 stride], copied bit for bit.
// The strides 2 and 4 load whole vectors and read up to stride − 1 elements past the fourth.
template <int Stride>
inline __m128 GatherFour(const float* input, int stride) {
  // The shuffle keeps lanes 0 and 2 of both loads, which are input[0], input[2], input[4] and
  // input[6]; the second load also touches input[7].
  if constexpr (Stride == 2) {
    return _mm_shuffle_ps(_mm_loadu_ps(input), _mm_loadu_ps(input + 4), _MM_SHUFFLE(2, 0, 2, 0));
  } else if constexpr (Stride == 4) {
    // The low unpacks give elements 0, 4, 1, 5 and 8, 12, 9, 13; joining their low halves leaves
    // 0, 4, 8, 12. The last load reaches input[15].
    const __m128 low = _mm_unpacklo_ps(_mm_loadu_ps(input), _mm_loadu_ps(input + 4));
    const __m128 high = _mm_unpacklo_ps(_mm_loadu_ps(input + 8), _mm_loadu_ps(input + 12));
    return _mm_movelh_ps(low, high);
  } else {
    // A template stride of 0 stands for a stride known only at run time. This branch reads exactly
    // the four elements, so it needs no spare room after the fourth.
    const int s = Stride > 0 ? Stride : stride;
    return _mm_setr_ps(input[0], input[s], input[2 * s], input[3 * s]);
  }
}

// Copies every stride-th input element to consecutive outputs, or adds it to them when Accumulate
// is set. A nonzero Stride must equal the stride argument, which is then ignored.
template <int Stride, bool Accumulate>
void StridedLoop(float* output, const float* input, int count, int stride) {
  const int s = Stride > 0 ? Stride : stride;
  // Whole-vector loads stay within the last element the call may read, input[(count − 1) × stride].
  const int wholeLoads = Stride == 2 || Stride == 4 ? 1 : 0;
  int i = 0;
  // With whole loads a group runs only if a fifth element follows it, because its reads end just
  // before input[(i + 4) × s]. At stride 2 a count of 4 goes entirely to the scalar loop, while a
  // count of 5 reads input[0..7] in one group and input[8] in the tail.
  for (; i + 4 + wholeLoads <= count; i += 4) {
    __m128 values = GatherFour<Stride>(input + static_cast<std::ptrdiff_t>(i) * s, s);
    if constexpr (Accumulate) values = _mm_add_ps(_mm_loadu_ps(output + i), values);
    _mm_storeu_ps(output + i, values);
  }
  for (; i < count; ++i) {
    const float value = input[static_cast<std::ptrdiff_t>(i) * s];
    if constexpr (Accumulate) {
      output[i] += value;
    } else {
      output[i] = value;
    }
  }
}

// Turns the run-time stride into a template argument, so that the loop for a listed stride has
// constant offsets. Strides 2 and 4 also select the shuffling loads; any other value takes the
// general loop.
template <bool Accumulate>
void Strided(float* output, const float* input, int count, int stride) {
  switch (stride) {
    case 2: return StridedLoop<2, Accumulate>(output, input, count, stride);
    case 4: return StridedLoop<4, Accumulate>(output, input, count, stride);
    case 8: return StridedLoop<8, Accumulate>(output, input, count, stride);
    case 16: return StridedLoop<16, Accumulate>(output, input, count, stride);
    case 32: return StridedLoop<32, Accumulate>(output, input, count, stride);
    case 64: return StridedLoop<64, Accumulate>(output, input, count, stride);
    case 128: return StridedLoop<128, Accumulate>(output, input, count, stride);
    case 256: return StridedLoop<256, Accumulate>(output, input, count, stride);
    default: return StridedLoop<0, Accumulate>(output, input, count, stride);
  }
}

inline __m128 Square(__m128 x) { return _mm_mul_ps(x, x); }

// Whether output starts within 32 bytes after input: a two-vector step would then overwrite input
// samples it has not read yet.
bool StartsJustAfter(const float* output, const float* input) {
  // The subtraction is unsigned: an output before the input wraps to a huge distance and gives
  // false, as does an output equal to the input. One float after it gives 4 and true; eight floats
  // after it give 32 and false.
  const auto distance = reinterpret_cast<std::uintptr_t>(output) - reinterpret_cast<std::uintptr_t>(input);
  return distance > 0 && distance < 32;
}

using channel_squares::SumOfSquaresOfMany;

// first out = first in × F1 + second in × F0; second out = first in × E1 + second in × E0.
struct StereoMatrix {
  __m128 f0, f1, e0, e1;
};

// The stereo matrix over a block, eight samples a step; the inputs are first multiplied by the
// per-sample gains when there are gains, and the results added to the outputs when Add is set.
// Every input of a step is read before any output is written, so the outputs may be the inputs.
template <bool Add, bool Gains>
void StereoLoop(float* firstOut, float* secondOut, const float* firstIn, const float* secondIn, int count,
                StereoMatrix m, const float* gains) {
  // One vector of the matrix product. The arguments one and two are the previous output values and
  // count only when Add is set, as g counts only with Gains.
  const auto mix = [&m](__m128 x, __m128 y, __m128 g, __m128 one, __m128 two, __m128& left, __m128& right) {
    if constexpr (Gains) {
      x = _mm_mul_ps(x, g);
      y = _mm_mul_ps(y, g);
    }
    left = _mm_add_ps(_mm_mul_ps(x, m.f1), _mm_mul_ps(y, m.f0));
    right = _mm_add_ps(_mm_mul_ps(x, m.e1), _mm_mul_ps(y, m.e0));
    if constexpr (Add) {
      left = _mm_add_ps(one, left);
      right = _mm_add_ps(two, right);
    }
  };
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128 x0 = _mm_loadu_ps(firstIn + i), x1 = _mm_loadu_ps(firstIn + i + 4);
    const __m128 y0 = _mm_loadu_ps(secondIn + i), y1 = _mm_loadu_ps(secondIn + i + 4);
    // Gains and Add are compile-time constants, so the loads they exclude never run: gains may be
    // null without Gains, and the old outputs are not read without Add.
    const __m128 g0 = Gains ? _mm_loadu_ps(gains + i) : _mm_setzero_ps();
    const __m128 g1 = Gains ? _mm_loadu_ps(gains + i + 4) : _mm_setzero_ps();
    const __m128 one0 = Add ? _mm_loadu_ps(firstOut + i) : _mm_setzero_ps();
    const __m128 one1 = Add ? _mm_loadu_ps(firstOut + i + 4) : _mm_setzero_ps();
    const __m128 two0 = Add ? _mm_loadu_ps(secondOut + i) : _mm_setzero_ps();
    const __m128 two1 = Add ? _mm_loadu_ps(secondOut + i + 4) : _mm_setzero_ps();
    __m128 left0, right0, left1, right1;
    mix(x0, y0, g0, one0, two0, left0, right0);
    mix(x1, y1, g1, one1, two1, left1, right1);
    _mm_storeu_ps(firstOut + i, left0);
    _mm_storeu_ps(firstOut + i + 4, left1);
    _mm_storeu_ps(secondOut + i, right0);
    _mm_storeu_ps(secondOut + i + 4, right1);
  }
  __m128 left, right;
  for (; i < count; ++i) {
    // The tail runs the same mix with one sample in the lowest lane and zeros above it. Both
    // results exist before either store, which keeps in-place use correct here too.
    mix(_mm_load_ss(firstIn + i), _mm_load_ss(secondIn + i), Gains ? _mm_load_ss(gains + i) : _mm_setzero_ps(),
        Add ? _mm_load_ss(firstOut + i) : _mm_setzero_ps(), Add ? _mm_load_ss(secondOut + i) : _mm_setzero_ps(), left,
        right);
    _mm_store_ss(firstOut + i, left);
    _mm_store_ss(secondOut + i, right);
  }
}

}  // namespace

// Here count is the number of interleaved floats, not of pairs. An odd last value is ignored: a
// count of 9 writes four values to each output.
int DeinterleavePairs(float* first, float* second, const float* interleaved, int count) {
  const int pairs = count / 2;
  int i = 0;
  for (; i + 4 <= pairs; i += 4) {
    const __m128 low = _mm_loadu_ps(interleaved + 2 * i);
    const __m128 high = _mm_loadu_ps(interleaved + 2 * i + 4);
    _mm_storeu_ps(first + i, _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
    _mm_storeu_ps(second + i, _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
  }
  for (; i < pairs; ++i) {
    first[i] = interleaved[2 * i];
    second[i] = interleaved[2 * i + 1];
  }
  return 0;
}

// Multiplies a by the conjugate of b for count complex values, so each array holds 2 × count
// floats. For a = 1 + 2i and b = 3 + 4i the result is 11 + 2i.
int MultiplyConjugateComplex(float* output, const float* a, const float* b, int count) {
  // Per complex value (real, imaginary): real = b.im × a.im + b.re × a.re and
  // imaginary = b.re × a.im − b.im × a.re; subtracting is adding the negated product.
  const __m128 oddSigns = _mm_setr_ps(0.0f, -0.0f, 0.0f, -0.0f);
  const auto multiply = [&](__m128 x, __m128 y) {
    // Lanes of y become re, re and im, im for each value, while x is swapped to im, re. The sign
    // flip then negates only the imaginary lanes of the cross product.
    const __m128 real = _mm_shuffle_ps(y, y, _MM_SHUFFLE(2, 2, 0, 0));
    const __m128 imaginary = _mm_shuffle_ps(y, y, _MM_SHUFFLE(3, 3, 1, 1));
    const __m128 swapped = _mm_shuffle_ps(x, x, _MM_SHUFFLE(2, 3, 0, 1));
    const __m128 cross = _mm_xor_ps(_mm_mul_ps(imaginary, swapped), oddSigns);
    return _mm_add_ps(cross, _mm_mul_ps(real, x));
  };
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    // All four loads come before the first store, so output may be the same array as a or b.
    const __m128 xLow = _mm_loadu_ps(a + 2 * i);
    const __m128 xHigh = _mm_loadu_ps(a + 2 * i + 4);
    const __m128 yLow = _mm_loadu_ps(b + 2 * i);
    const __m128 yHigh = _mm_loadu_ps(b + 2 * i + 4);
    _mm_storeu_ps(output + 2 * i, multiply(xLow, yLow));
    _mm_storeu_ps(output + 2 * i + 4, multiply(xHigh, yHigh));
  }
  for (; i < count; ++i) {
    // One complex value fills the low half and zeros the high half; the store writes only those
    // two floats.
    const __m128 x = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(a + 2 * i));
    const __m128 y = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(b + 2 * i));
    _mm_storel_pi(reinterpret_cast<__m64*>(output + 2 * i), multiply(x, y));
  }
  return 0;
}

int SumOfSquares(float* output, const float* const* channels, int channelCount, int count) {
  // Returning here means an empty block never looks at the channel pointers.
  if (count <= 0) return 0;
  if (channelCount == 1) {
    MapLanes(output, channels[0], count, Square);
  } else if (channelCount == 2) {
    MapLanes(output, channels[0], channels[1], count,
             [](__m128 x, __m128 y) { return _mm_add_ps(Square(y), Square(x)); });
  } else {
    SumOfSquaresOfMany(output, channels, channelCount, count);
  }
  return 0;
}

int ScaledSumOfSquares(float* output, const float* const* channels, int channelCount, int count, float factor) {
  if (count <= 0) return 0;
  const __m128 f = _mm_set1_ps(factor);
  if (channelCount == 1) {
    // The channel is passed twice to use the two-input form of MapLanes, and the lambda ignores
    // the second vector. The last argument turns false when output starts just after the channel,
    // where a two-vector step would destroy unread samples.
    MapLanes(output, channels[0], channels[0], count, [&](__m128 x, __m128) { return _mm_mul_ps(Square(x), f); },
             !StartsJustAfter(output, channels[0]));
  } else if (channelCount == 2) {
    MapLanes(
        output, channels[0], channels[1], count,
        [&](__m128 x, __m128 y) { return _mm_mul_ps(_mm_add_ps(Square(y), Square(x)), f); },
        !StartsJustAfter(output, channels[0]) && !StartsJustAfter(output, channels[1]));
  } else {
    // With other channel counts the unscaled sum is written to output first and scaled there in a
    // second pass.
    SumOfSquaresOfMany(output, channels, channelCount, count);
    platform::VectorMultiplyConstantInPlace(factor, output, count);
  }
  return 0;
}

// Builds one 2 × 2 matrix from width, balance and gain, then leaves the samples to StereoLoop.
// Width 1 keeps the channels apart (b0 = 0, b1 about 1), width 0 gives both the same mix (b0 = b1,
// about 0.707), and width −1 swaps them.
int StereoWidthBalance(float* firstOut, float* secondOut, const float* firstIn, const float* secondIn, int count,
                       float gain, float balance, float width, bool add, const float* gains) {
  if (count <= 0) return 0;
  // u = 0.5 / sqrt(s): the estimate of 1 / sqrt(s) refined by one Newton step, so B0² + B1² = 1.
  const float s = 0.5f + 0.5f * (width * width);
  // s is at least 0.5 for any finite width, so the reciprocal root never meets zero.
  const float r = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(s)));
  const float u = 0.25f * r * (3.0f - s * (r * r));
  const float b0 = u * (1.0f - width);
  const float b1 = u * (1.0f + width);
  // Balance moves part of one widened channel into the other. At gain 1, a balance of 0.25 gives p
  // = 0.75, q = 0, rr = 0.25 and ss = 1: the first output keeps three quarters of its channel and
  // the second gains the remaining quarter.
  const bool right = balance >= 0.0f;
  const float p = right ? (1.0f - balance) * gain : gain;
  const float q = right ? 0.0f : -balance * gain;
  const float rr = right ? balance * gain : 0.0f;
  const float ss = right ? gain : (1.0f + balance) * gain;
  // The fields are in the order f0, f1, e0, e1. Each is a balance row times a width column, so
  // width and balance cost nothing extra per sample.
  const StereoMatrix matrix{_mm_set1_ps(q * b1 + p * b0), _mm_set1_ps(q * b0 + p * b1), _mm_set1_ps(ss * b1 + rr * b0),
                            _mm_set1_ps(ss * b0 + rr * b1)};
  // Both choices are made once per block, and a null gains reaches only the loops that never load
  // it.
  if (gains != nullptr) {
    add ? StereoLoop<true, true>(firstOut, secondOut, firstIn, secondIn, count, matrix, gains)
        : StereoLoop<false, true>(firstOut, secondOut, firstIn, secondIn, count, matrix, gains);
  } else {
    add ? StereoLoop<true, false>(firstOut, secondOut, firstIn, secondIn, count, matrix, gains)
        : StereoLoop<false, false>(firstOut, secondOut, firstIn, secondIn, count, matrix, gains);
  }
  return 0;
}

#include "dsp/kernels/ChannelKernelBodies.h"

}  // namespace sse2
