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

int NegateFloat(float* data, int count) {
  const __m256 signBits = _mm256_set1_ps(-0.0f);
  MapFloats(data, count, [&](__m256 x) { return _mm256_xor_ps(x, signBits); }, data);
  return 0;
}

double RampFillFloat(float* output, int count, double start, double step) {
  if (count <= 0) return start;
  RampCurve<false>(output, count, start, step, [](__m256 x) { return x; });
  return start + static_cast<double>(count) * step;
}

int ClampFloat(float* output, const float* input, int count, float lower, float upper) {
  const __m256 low = _mm256_set1_ps(lower);
  const __m256 high = _mm256_set1_ps(upper);
  MapFloats(output, count, [&](__m256 x) { return Clamp(x, low, high); }, input);
  return 0;
}

double RampGainFloat(float* output, const float* input, int count, double gain, double step) {
  return Ramp(
      count, gain, step,
      [&](int i, __m256 g) { _mm256_storeu_ps(output + i, _mm256_mul_ps(g, _mm256_loadu_ps(input + i))); },
      [&](int i, float g) { output[i] = g * input[i]; });
}

void MultiplyAddConstFloat(float* output, const float* input, int count, float factor) {
  const __m256 f = _mm256_set1_ps(factor);
  MapFloats(output, count, [&](__m256 x, __m256 y) { return _mm256_fmadd_ps(f, x, y); }, input, output);
}

int OffsetScaleFloat(float* output, const float* input, int count, float offset, float scale) {
  const __m256 o = _mm256_set1_ps(offset);
  const __m256 s = _mm256_set1_ps(scale);
  MapFloats(output, count, [&](__m256 x) { return _mm256_mul_ps(_mm256_add_ps(o, x), s); }, input);
  return 0;
}

int OffsetScaleClampFloat(float* output, const float* input, int count, float offset, float scale, float lower,
                          float upper) {
  const __m256 o = _mm256_set1_ps(offset);
  const __m256 s = _mm256_set1_ps(scale);
  const __m256 low = _mm256_set1_ps(lower);
  const __m256 high = _mm256_set1_ps(upper);
  MapFloats(
      output, count, [&](__m256 x) { return Clamp(_mm256_mul_ps(_mm256_add_ps(o, x), s), low, high); }, input);
  return 0;
}

void ScaleOffsetFloat(float* output, const float* input, int count, float scale, float offset) {
  const __m256 s = _mm256_set1_ps(scale);
  const __m256 o = _mm256_set1_ps(offset);
  MapFloats(output, count, [&](__m256 x) { return _mm256_fmadd_ps(x, s, o); }, input);
}

int MixTwoFloat(float* output, const float* first, const float* second, int count, float firstGain,
                float secondGain) {
  const __m256 g1 = _mm256_set1_ps(firstGain);
  const __m256 g2 = _mm256_set1_ps(secondGain);
  MapFloats(
      output, count, [&](__m256 x, __m256 y) { return _mm256_fmadd_ps(g2, y, _mm256_mul_ps(g1, x)); }, first,
      second);
  return 0;
}

// The mix of the output itself (gain keep) and the input (gain add).
int BlendIntoFloat(float* output, const float* input, int count, float keep, float add) {
  return MixTwoFloat(output, output, input, count, keep, add);
}

int FourthPowerFloat(float* output, const float* input, int count) {
  MapFloats(
      output, count,
      [](__m256 x) {
        const __m256 square = _mm256_mul_ps(x, x);
        return _mm256_mul_ps(square, square);
      },
      input);
  return 0;
}

}  // namespace avx2
