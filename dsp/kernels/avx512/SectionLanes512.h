#pragma once

// Lane helpers of the AVX-512 filter-section kernels and cascade: eight doubles per step where
// samples are widened, narrowed or screened, the AVX2 build's four-lane code for the rest. Only
// AVX-512 sources include this file: everything here has internal linkage.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include <cstdint>

#include "dsp/filters/SectionStep.h"
#include "dsp/kernels/avx2/Avx2Lanes.h"
#include "dsp/kernels/avx2/SectionStep4.h"

namespace avx512 {
namespace {

inline __m512d Load8(const double* p) { return _mm512_loadu_pd(p); }
inline __m512d Load8(const float* p) { return _mm512_cvtps_pd(_mm256_loadu_ps(p)); }

// count samples (a multiple of 4) as doubles: eight per step, then four.
template <typename Sample>
inline void WidenEights(const Sample* input, double* output, int count) {
  int j = 0;
  for (; j + 8 <= count; j += 8) _mm512_storeu_pd(output + j, Load8(input + j));
  avx2::WidenFours(input + j, output + j, count - j);
}

// count doubles (a multiple of 4) rounded to floats: eight per step, then four.
inline void NarrowEights(const double* input, float* output, int count) {
  int j = 0;
  for (; j + 8 <= count; j += 8) _mm256_storeu_ps(output + j, _mm512_cvtpd_ps(_mm512_loadu_pd(input + j)));
  for (; j < count; j += 4) avx2::Store4(output + j, avx2::Load4(input + j));
}

// Without DQ there is no floating-point and: the magnitude comes from the integer lanes.
inline __m512d Magnitude(__m512d x) {
  return _mm512_castsi512_pd(
      _mm512_and_si512(_mm512_castpd_si512(x), _mm512_set1_epi64(static_cast<long long>(0x7fffffffffffffffULL))));
}

// count doubles (a multiple of 4) in place, a value that is not finite made 0.
inline void ZeroNonFiniteEights(double* samples, int count) {
  const __m512d largest = _mm512_set1_pd(1.7976931348623157e308);
  int j = 0;
  for (; j + 8 <= count; j += 8) {
    const __m512d x = _mm512_loadu_pd(samples + j);
    _mm512_storeu_pd(samples + j, _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(Magnitude(x), largest, _CMP_LE_OQ), x));
  }
  for (; j < count; j += 4) _mm256_storeu_pd(samples + j, avx2::FiniteOrZero(_mm256_loadu_pd(samples + j)));
}

}  // namespace
}  // namespace avx512
