// AVX-512 bodies of the single-precision vector arithmetic kernels: sixteen floats a group, the
// last few through the AVX2 build's own passes or masked loads and stores, so every element takes
// the same operations wherever it falls. Products are fused with the sum that follows where the
// kernel's formula says so.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/VectorLanes512.h"

namespace avx512 {

bool AnyAboveThreshold(const float* input, int count, float threshold) {
  const __m512i magnitude = _mm512_set1_epi32(0x7fffffff);
  const __m512 t = _mm512_set1_ps(threshold);
  // An ordered comparison: a NaN sample never reaches the threshold.
  const auto reaches = [&](__m512 x) {
    return _mm512_cmp_ps_mask(_mm512_castsi512_ps(_mm512_and_si512(_mm512_castps_si512(x), magnitude)), t,
                              _CMP_GE_OQ);
  };
  int i = 0;
  for (; i + 64 <= count; i += 64) {
    const __mmask16 a = reaches(_mm512_loadu_ps(input + i));
    const __mmask16 b = reaches(_mm512_loadu_ps(input + i + 16));
    const __mmask16 c = reaches(_mm512_loadu_ps(input + i + 32));
    const __mmask16 d = reaches(_mm512_loadu_ps(input + i + 48));
    if (!_mm512_kortestz(_mm512_kor(a, b), _mm512_kor(c, d))) return true;
  }
  for (; i < count; i += 16) {
    const __mmask16 lanes = FirstLanes16(count - i);
    if (_mm512_mask2int(_mm512_kand(lanes, reaches(_mm512_maskz_loadu_ps(lanes, input + i)))) != 0) return true;
  }
  return false;
}

double RampFillFloat(float* output, int count, double start, double step) {
  return Ramp(count, start, step,
              [&](int i, __mmask16 lanes, __m512 values) { _mm512_mask_storeu_ps(output + i, lanes, values); });
}

double RampGainFloat(float* output, const float* input, int count, double gain, double step) {
  return Ramp(count, gain, step, [&](int i, __mmask16 lanes, __m512 g) {
    _mm512_mask_storeu_ps(output + i, lanes, _mm512_mul_ps(g, _mm512_maskz_loadu_ps(lanes, input + i)));
  });
}

int RampGainAddFloat(float* output, const float* input, int count, double gain, double step) {
  Ramp(count, gain, step, [&](int i, __mmask16 lanes, __m512 g) {
    const __m512 x = _mm512_maskz_loadu_ps(lanes, input + i);
    _mm512_mask_storeu_ps(output + i, lanes, _mm512_fmadd_ps(x, g, _mm512_maskz_loadu_ps(lanes, output + i)));
  });
  return 0;
}

int LinearRampFloat(const LinearCurve* curve, float* output, double start, double step, int count) {
  if (count <= 0) return 0;
  RampFillFloat(output, count, __builtin_fma(start, curve->slope, curve->offset), step * curve->slope);
  return 0;
}

#include "dsp/kernels/FloatMapKernelBodies.h"

}  // namespace avx512
