// AVX2 bodies of the single-precision vector arithmetic kernels: passes of 32 floats, then the
// last 0 to 31 eight at a time through masked loads and stores, so every element takes the same
// operations wherever it falls. Products are fused with the sum that follows where the kernel's
// formula says so.

#include <immintrin.h>

#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/Avx2Lanes.h"
#include "dsp/kernels/avx2/RampLanes.h"
#include "dsp/kernels/avx2/VectorLanes.h"

namespace avx2 {

// A vector test per 32 samples; the result is whether any sample reaches the threshold, which no
// NaN does.
bool AnyAboveThreshold(const float* input, int count, float threshold) {
  const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
  const __m256 t = _mm256_set1_ps(threshold);
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256 a = _mm256_cmp_ps(_mm256_and_ps(_mm256_loadu_ps(input + i), magnitude), t, _CMP_GE_OQ);
    const __m256 b = _mm256_cmp_ps(_mm256_and_ps(_mm256_loadu_ps(input + i + 8), magnitude), t, _CMP_GE_OQ);
    const __m256 c = _mm256_cmp_ps(_mm256_and_ps(_mm256_loadu_ps(input + i + 16), magnitude), t, _CMP_GE_OQ);
    const __m256 d = _mm256_cmp_ps(_mm256_and_ps(_mm256_loadu_ps(input + i + 24), magnitude), t, _CMP_GE_OQ);
    if (_mm256_movemask_ps(_mm256_or_ps(_mm256_or_ps(a, b), _mm256_or_ps(c, d))) != 0) return true;
  }
  for (; i < count; ++i) {
    if (__builtin_fabsf(input[i]) >= threshold) return true;
  }
  return false;
}

double RampFillFloat(float* output, int count, double start, double step) {
  if (count <= 0) return start;
  RampCurve<false>(output, count, start, step, [](__m256 x) { return x; });
  return start + static_cast<double>(count) * step;
}

double RampGainFloat(float* output, const float* input, int count, double gain, double step) {
  return Ramp(
      count, gain, step,
      [&](int i, __m256 g) { _mm256_storeu_ps(output + i, _mm256_mul_ps(g, _mm256_loadu_ps(input + i))); },
      [&](int i, float g) { output[i] = g * input[i]; });
}

#include "dsp/kernels/FloatMapKernelBodies.h"

}  // namespace avx2
