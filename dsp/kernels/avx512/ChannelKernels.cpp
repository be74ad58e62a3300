// AVX-512 bodies of the two-output and complex kernels: sixteen floats a group, the last few
// through masked loads and stores.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/VectorLanes512.h"

namespace avx512 {

int ScaleToPair(float* first, float* second, const float* input, int count, float factor) {
  const __m512 f = _mm512_set1_ps(factor);
  MapToPair<false>(first, second, input, input, count,
                   [&](__m512 x, __m512, __m512& one, __m512& two) { one = two = _mm512_mul_ps(x, f); });
  return 0;
}

int MultiplyAddConstToPair(float* first, float* second, const float* input, int count, float factor) {
  const __m512 f = _mm512_set1_ps(factor);
  MapToPair<true>(first, second, input, input, count, [&](__m512 x, __m512, __m512& one, __m512& two) {
    const __m512 p = _mm512_mul_ps(x, f);
    one = _mm512_add_ps(p, one);
    two = _mm512_add_ps(p, two);
  });
  return 0;
}

int MultiplyToPair(float* first, float* second, const float* a, const float* b, int count) {
  MapToPair<false>(first, second, a, b, count,
                   [](__m512 x, __m512 y, __m512& one, __m512& two) { one = two = _mm512_mul_ps(x, y); });
  return 0;
}

int MultiplyAddToPair(float* first, float* second, const float* a, const float* b, int count) {
  MapToPair<true>(first, second, a, b, count, [](__m512 x, __m512 y, __m512& one, __m512& two) {
    const __m512 p = _mm512_mul_ps(x, y);
    one = _mm512_add_ps(p, one);
    two = _mm512_add_ps(p, two);
  });
  return 0;
}

int HalfSumDifference(float* first, float* second, const float* a, const float* b, int count) {
  const __m512 half = _mm512_set1_ps(0.5f);
  MapToPair<false>(first, second, a, b, count, [&](__m512 x, __m512 y, __m512& one, __m512& two) {
    one = _mm512_mul_ps(_mm512_add_ps(y, x), half);
    two = _mm512_mul_ps(_mm512_sub_ps(x, y), half);
  });
  return 0;
}

int SumDifference(float* first, float* second, const float* a, const float* b, int count) {
  MapToPair<false>(first, second, a, b, count, [](__m512 x, __m512 y, __m512& one, __m512& two) {
    one = _mm512_add_ps(y, x);
    two = _mm512_sub_ps(x, y);
  });
  return 0;
}

// a·conj(b) per complex value (real, imaginary), eight a group: real = b.im·a.im + b.re·a.re with
// the first product fused, imaginary = b.re·a.im − b.im·a.re with the first product fused.
int MultiplyConjugateComplex(float* output, const float* a, const float* b, int count) {
  const __mmask16 imaginaryLanes = _cvtu32_mask16(0xaaaau);
  for (int i = 0; i < count; i += 8) {
    const __mmask16 lanes = FirstLanes(2 * (count - i));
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

}  // namespace avx512
