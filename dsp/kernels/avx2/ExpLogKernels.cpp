// AVX2 bodies of the exponential and logarithm kernels of the dynamic bands: the SSE2 build's
// reductions and series on four doubles or eight floats, each series step one fused multiply-add;
// the elements past the last whole group through masked loads and stores, so every element takes
// the same operations wherever it falls.

#include <immintrin.h>

#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/ExpLogLanes.h"

namespace avx2 {

int ExpScaledDouble(double* output, const float* input, int count, double scale) {
  const __m256d k = _mm256_set1_pd(scale);
  int i = 0;
  // Four series side by side, each a long chain of fused steps.
  for (; i + 16 <= count; i += 16) {
    const __m256 x = _mm256_loadu_ps(input + i);
    const __m256 y = _mm256_loadu_ps(input + i + 8);
    const __m256d a = ExpLog::Exp(_mm256_mul_pd(LowDoubles(x), k));
    const __m256d b = ExpLog::Exp(_mm256_mul_pd(HighDoubles(x), k));
    const __m256d c = ExpLog::Exp(_mm256_mul_pd(LowDoubles(y), k));
    const __m256d d = ExpLog::Exp(_mm256_mul_pd(HighDoubles(y), k));
    _mm256_storeu_pd(output + i, a);
    _mm256_storeu_pd(output + i + 4, b);
    _mm256_storeu_pd(output + i + 8, c);
    _mm256_storeu_pd(output + i + 12, d);
  }
  for (; i < count; i += 4) {
    const int left = count - i < 4 ? count - i : 4;
    const __m128i lanes = _mm256_castsi256_si128(FirstLanes(left));
    const __m256d x = _mm256_cvtps_pd(_mm_maskload_ps(input + i, lanes));
    _mm256_maskstore_pd(output + i, _mm256_cvtepi32_epi64(lanes), ExpLog::Exp(_mm256_mul_pd(x, k)));
  }
  return 0;
}

int LogFloat(float* output, const float* input, int count) {
  MapLanes(output, input, count, [](__m256 x) { return ExpLog::Log(x); });
  return 0;
}

int Log2Float(float* output, const float* input, int count) {
  MapLanes(output, input, count, [](__m256 x) { return ExpLog::Log2(x); });
  return 0;
}

int Exp2Float(float* output, const float* input, int count) {
  MapLanes(output, input, count, [](__m256 x) { return ExpLog::Exp2(x); });
  return 0;
}

}  // namespace avx2
