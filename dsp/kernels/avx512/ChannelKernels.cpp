// AVX-512 bodies of the two-output and complex kernels: sixteen floats a group, the last few
// through masked loads and stores.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include <cstddef>
#include <cstdint>

#include "dsp/kernels/ChannelSquares.h"
#include "dsp/kernels/avx2/ChannelLanes.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/VectorLanes512.h"
#include "platform/vector/PlatformVector.h"

namespace avx512 {

namespace {

// Sixteen elements input[k·stride] from the index vector k·stride (the last few masked, the other
// lanes never read); added to the output when Accumulate is set.
template <bool Accumulate>
void Strided(float* output, const float* input, int count, int stride) {
  __m512i index = _mm512_mullo_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                     _mm512_set1_epi32(stride));
  for (int i = 0; i < count; i += 16) {
    const __mmask16 lanes = FirstLanes16(count - i);
    const float* base = input + static_cast<std::ptrdiff_t>(i) * stride;
    // The gather's indices restart at each group, so no index outgrows 16 strides.
    __m512 values = _mm512_mask_i32gather_ps(_mm512_setzero_ps(), lanes, index, base, 4);
    if constexpr (Accumulate) values = _mm512_add_ps(_mm512_maskz_loadu_ps(lanes, output + i), values);
    _mm512_mask_storeu_ps(output + i, lanes, values);
  }
}

using channel_squares::SumOfSquaresOfMany;

// The sum of one or two channels' squares (the second square fused), times factor when Scaled.
template <bool Scaled>
void SumOfFewSquares(float* output, const float* const* channels, int channelCount, int count, float factor) {
  const float* first = channels[0];
  const float* second = channelCount == 2 ? channels[1] : channels[0];
  const auto one = [&](auto x) {
    const auto square = Mul(x, x);
    if constexpr (Scaled) return Mul(square, Broadcast(x, factor));
    return square;
  };
  const auto two = [&](auto x, auto y) {
    const auto sum = MulAdd(y, y, Mul(x, x));
    if constexpr (Scaled) return Mul(sum, Broadcast(x, factor));
    return sum;
  };
  // A pass of 32 reads ahead of what it writes: an output just after a channel goes element by
  // element.
  if (avx2::StartsWithinAPassAfter(output, first) || avx2::StartsWithinAPassAfter(output, second)) {
    for (int i = 0; i < count; ++i) {
      float value = channelCount == 2 ? __builtin_fmaf(second[i], second[i], first[i] * first[i]) : first[i] * first[i];
      if constexpr (Scaled) value *= factor;
      output[i] = value;
    }
  } else if (channelCount == 2) {
    MapFloats(output, count, two, first, second);
  } else {
    MapFloats(output, count, one, first);
  }
}

// The AVX2 build's stereo matrix over groups of 16, the rest through its own loop: the inputs first
// multiplied by the per-sample gains when there are gains, the results added to the outputs when Add
// is set. Each group reads all its inputs before it writes, so the outputs may be the inputs.
template <bool Add, bool Gains>
void StereoGroups(float* firstOut, float* secondOut, const float* firstIn, const float* secondIn, int count,
                const avx2::StereoMatrix& matrix, const float* gains) {
  const __m512 v = _mm512_set1_ps(_mm256_cvtss_f32(matrix.v)), w = _mm512_set1_ps(_mm256_cvtss_f32(matrix.w));
  const __m512 a = _mm512_set1_ps(_mm256_cvtss_f32(matrix.a)), b = _mm512_set1_ps(_mm256_cvtss_f32(matrix.b));
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    __m512 x = _mm512_loadu_ps(firstIn + i);
    __m512 y = _mm512_loadu_ps(secondIn + i);
    if constexpr (Gains) {
      const __m512 g = _mm512_loadu_ps(gains + i);
      x = _mm512_mul_ps(x, g);
      y = _mm512_mul_ps(y, g);
    }
    __m512 left, right;
    if constexpr (Add) {
      left = _mm512_fmadd_ps(w, y, _mm512_fmadd_ps(v, x, _mm512_loadu_ps(firstOut + i)));
      right = _mm512_fmadd_ps(b, y, _mm512_fmadd_ps(a, x, _mm512_loadu_ps(secondOut + i)));
    } else {
      left = _mm512_fmadd_ps(w, y, _mm512_mul_ps(v, x));
      right = _mm512_fmadd_ps(b, y, _mm512_mul_ps(a, x));
    }
    _mm512_storeu_ps(firstOut + i, left);
    _mm512_storeu_ps(secondOut + i, right);
  }
  if (i < count) {
    avx2::StereoLoop<Add, Gains>(firstOut + i, secondOut + i, firstIn + i, secondIn + i, count - i, matrix,
                                 Gains ? gains + i : nullptr);
  }
}

}  // namespace

// in[2k] to first[k] and in[2k + 1] to second[k], sixteen pairs a group; an odd last float is
// left alone.
int DeinterleavePairs(float* first, float* second, const float* interleaved, int count) {
  const int pairs = count / 2;
  const __m512i evens = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  const __m512i odds = _mm512_add_epi32(evens, _mm512_set1_epi32(1));
  for (int i = 0; i < pairs; i += 16) {
    const int left = pairs - i;
    const __m512 low = _mm512_maskz_loadu_ps(FirstLanes16(2 * left), interleaved + 2 * i);
    const __m512 high = _mm512_maskz_loadu_ps(FirstLanes16(left > 8 ? 2 * (left - 8) : 0), interleaved + 2 * i + 16);
    const __mmask16 lanes = FirstLanes16(left);
    _mm512_mask_storeu_ps(first + i, lanes, _mm512_permutex2var_ps(low, evens, high));
    _mm512_mask_storeu_ps(second + i, lanes, _mm512_permutex2var_ps(low, odds, high));
  }
  return 0;
}

int SumOfSquares(float* output, const float* const* channels, int channelCount, int count) {
  if (count <= 0) return 0;
  if (channelCount <= 2) {
    SumOfFewSquares<false>(output, channels, channelCount, count, 1.0f);
  } else {
    SumOfSquaresOfMany(output, channels, channelCount, count);
  }
  return 0;
}

int ScaledSumOfSquares(float* output, const float* const* channels, int channelCount, int count, float factor) {
  if (count <= 0) return 0;
  if (channelCount <= 2) {
    SumOfFewSquares<true>(output, channels, channelCount, count, factor);
  } else {
    SumOfSquaresOfMany(output, channels, channelCount, count);
    platform::VectorMultiplyConstantInPlace(factor, output, count);
  }
  return 0;
}

// a·conj(b) per complex value (real, imaginary), eight a group: real = b.im·a.im + b.re·a.re with
// the first product fused, imaginary = b.re·a.im − b.im·a.re with the first product fused.
int MultiplyConjugateComplex(float* output, const float* a, const float* b, int count) {
  const __mmask16 imaginaryLanes = _cvtu32_mask16(0xaaaau);
  for (int i = 0; i < count; i += 8) {
    const __mmask16 lanes = FirstLanes16(2 * (count - i));
    const __m512 x = _mm512_maskz_loadu_ps(lanes, a + 2 * i);
    const __m512 y = _mm512_maskz_loadu_ps(lanes, b + 2 * i);
    const __m512 real = _mm512_shuffle_ps(y, y, _MM_SHUFFLE(2, 2, 0, 0));
    const __m512 imaginary = _mm512_shuffle_ps(y, y, _MM_SHUFFLE(3, 3, 1, 1));
    const __m512 swapped = _mm512_shuffle_ps(x, x, _MM_SHUFFLE(2, 3, 0, 1));
    const __m512 realParts = _mm512_fmadd_ps(imaginary, swapped, _mm512_mul_ps(real, x));
    const __m512 imaginaryParts = _mm512_fmsub_ps(real, x, _mm512_mul_ps(imaginary, swapped));
    _mm512_mask_storeu_ps(output + 2 * i, lanes, _mm512_mask_blend_ps(imaginaryLanes, realParts, imaginaryParts));
  }
  return 0;
}

int StereoWidthBalance(float* firstOut, float* secondOut, const float* firstIn, const float* secondIn, int count,
                       float gain, float balance, float width, bool add, const float* gains) {
  if (count <= 0) return 0;
  const avx2::StereoMatrix matrix = avx2::StereoMatrixOf(gain, balance, width);
  avx2::WithStereoFlags(add, gains != nullptr, [&]<bool Add, bool Gains>() {
    StereoGroups<Add, Gains>(firstOut, secondOut, firstIn, secondIn, count, matrix, gains);
  });
  return 0;
}

#include "dsp/kernels/ChannelKernelBodies.h"

}  // namespace avx512
