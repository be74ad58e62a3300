// AVX-512 bodies of the single-precision vector arithmetic kernels: sixteen floats a group.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"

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
    const int left = count - i;
    const __mmask16 lanes = _cvtu32_mask16(left >= 16 ? 0xffffu : (1u << left) - 1u);
    if (_mm512_mask2int(_mm512_kand(lanes, reaches(_mm512_maskz_loadu_ps(lanes, input + i)))) != 0) return true;
  }
  return false;
}

}  // namespace avx512
