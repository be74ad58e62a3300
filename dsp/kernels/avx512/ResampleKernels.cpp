// AVX-512 body of the cubic resampler: sixteen fixed-point positions a step from the table's
// position ramp (the SSE2 body at every level, reached through the table), their four neighbours
// loaded as four contiguous vectors where the sixteen indices follow one another inside the
// input, gathered otherwise.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include <cstdint>

#include "dsp/kernels/ResampleSteps.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/CurveLanes.h"

namespace avx512 {

namespace {

// The resampler's sixteen lanes.
struct ResampleLanes : FloatLanes16 {
  // n ≤ 8 positions, the rest of the vector 0 (moved as doubles: the loads are the same).
  static __m512i LoadPositions(const std::int64_t* at, int n) {
    return _mm512_castpd_si512(_mm512_maskz_loadu_pd(FirstLanes8(n), reinterpret_cast<const double*>(at)));
  }

  // The upper and the lower 32 bits of sixteen 64-bit positions, in position order.
  static void SplitPositions(__m512i first, __m512i second, __m512i& whole, __m512i& fraction) {
    const __m512i odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    whole = _mm512_permutex2var_epi32(first, odd, second);
    fraction = _mm512_permutex2var_epi32(first, even, second);
  }

  // The four neighbours of each lane: four contiguous vectors where the sixteen indices follow one
  // another inside the input, gathered otherwise.
  static void Neighbours(const float* input, I last, I whole, V& p0, V& p1, V& p2, V& p3) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i iota = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __mmask16 inside = _mm512_cmpgt_epi32_mask(whole, zero) &
                             _mm512_cmpgt_epi32_mask(_mm512_sub_epi32(last, one), whole);
    const int first = _mm_cvtsi128_si32(_mm512_castsi512_si128(whole));
    const __mmask16 following = _mm512_cmpeq_epi32_mask(whole, _mm512_add_epi32(_mm512_set1_epi32(first), iota));
    if (inside == 0xffff && following == 0xffff) {
      const float* row = input + first - 1;
      p0 = _mm512_loadu_ps(row), p1 = _mm512_loadu_ps(row + 1);
      p2 = _mm512_loadu_ps(row + 2), p3 = _mm512_loadu_ps(row + 3);
    } else {
      const auto at = [&](int offset) {
        const __m512i i = _mm512_add_epi32(whole, _mm512_set1_epi32(offset));
        return _mm512_i32gather_ps(_mm512_min_epi32(_mm512_max_epi32(i, zero), last), input, 4);
      };
      p0 = at(-1), p1 = at(0), p2 = at(1), p3 = at(2);
    }
  }

  static V ZeroWhereNegative(I whole, V y) {
    return _mm512_maskz_mov_ps(_mm512_cmpge_epi32_mask(whole, _mm512_setzero_si512()), y);
  }
};

}  // namespace

void ResampleCubicFloat(float* output, int count, const float* input, int inputLength, double start, double step) {
  resample_steps::ResampleCubic<ResampleLanes>(output, count, input, inputLength, start, step);
}

}  // namespace avx512
