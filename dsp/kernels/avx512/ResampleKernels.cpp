// AVX-512 body of the cubic resampler: sixteen fixed-point positions a step from the table's
// position ramp (the SSE2 body at every level, reached through the table), their four neighbours
// loaded as four contiguous vectors where the sixteen indices follow one another inside the
// input, gathered otherwise.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include <cstdint>

#include "dsp/kernels/ResampleFrame.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/CurveLanes.h"

namespace avx512 {

namespace {

// n ≤ 8 positions, the rest of the vector 0 (moved as doubles: the loads are the same).
inline __m512i LoadPositions(const std::int64_t* at, int n) {
  return _mm512_castpd_si512(_mm512_maskz_loadu_pd(FirstLanes8(n), reinterpret_cast<const double*>(at)));
}

// The upper and the lower 32 bits of sixteen 64-bit positions, in position order.
inline void SplitPositions(__m512i first, __m512i second, __m512i& whole, __m512i& fraction) {
  const __m512i odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
  const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  whole = _mm512_permutex2var_epi32(first, odd, second);
  fraction = _mm512_permutex2var_epi32(first, even, second);
}

// Sixteen resampled values at the positions (whole sample, 32-bit fraction); a negative position
// gives 0. Neighbours beyond either end of the input read as the end sample, so no position
// reads outside the input.
inline __m512 CubicLanes(const float* input, __m512i last, __m512i whole, __m512i fraction) {
  // The fraction as a float rounded once from its 32 bits (two exact halves, one fused sum), times
  // 2^-32.
  const __m512 high = _mm512_cvtepi32_ps(_mm512_srli_epi32(fraction, 16));
  const __m512 low = _mm512_cvtepi32_ps(_mm512_and_si512(fraction, _mm512_set1_epi32(0xffff)));
  const __m512 t =
      _mm512_mul_ps(_mm512_fmadd_ps(high, _mm512_set1_ps(65536.0f), low), _mm512_set1_ps(1.0f / 4294967296.0f));
  const __m512i zero = _mm512_setzero_si512();
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i iota = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __mmask16 inside = _mm512_cmpgt_epi32_mask(whole, zero) &
                           _mm512_cmpgt_epi32_mask(_mm512_sub_epi32(last, one), whole);
  const int first = _mm_cvtsi128_si32(_mm512_castsi512_si128(whole));
  const __mmask16 following = _mm512_cmpeq_epi32_mask(whole, _mm512_add_epi32(_mm512_set1_epi32(first), iota));
  __m512 p0, p1, p2, p3;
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
  // p1 + t·((p2 − p0)/2 + t·(p0 − 2.5·p1 + 2·p2 − 0.5·p3 + t·(3·(p1 − p2) + p3 − p0)/2)).
  const __m512 half = _mm512_set1_ps(0.5f);
  const __m512 cubic =
      _mm512_mul_ps(_mm512_sub_ps(_mm512_fmadd_ps(_mm512_set1_ps(3.0f), _mm512_sub_ps(p1, p2), p3), p0), half);
  __m512 square = _mm512_fmadd_ps(_mm512_set1_ps(-2.5f), p1, p0);
  square = _mm512_fmadd_ps(_mm512_set1_ps(2.0f), p2, square);
  square = _mm512_fmadd_ps(_mm512_set1_ps(-0.5f), p3, square);
  const __m512 linear = _mm512_mul_ps(_mm512_sub_ps(p2, p0), half);
  const __m512 y = _mm512_fmadd_ps(t, _mm512_fmadd_ps(t, _mm512_fmadd_ps(t, cubic, square), linear), p1);
  return _mm512_maskz_mov_ps(_mm512_cmpge_epi32_mask(whole, zero), y);
}

}  // namespace

void ResampleCubicFloat(float* output, int count, const float* input, int inputLength, double start, double step) {
  const __m512i last = _mm512_set1_epi32(inputLength - 1);
  resample_frame::ResampleThroughPositions(
      output, count, inputLength, start, step, [&](const std::int64_t* positions, int n, float* values) {
        for (int i = 0; i < n; i += 16) {
          // Lanes past the usable positions read position 0 and are not stored.
          const int lanes = n - i < 16 ? n - i : 16;
          const __m512i first = LoadPositions(positions + i, lanes < 8 ? lanes : 8);
          const __m512i second = LoadPositions(positions + i + 8, lanes > 8 ? lanes - 8 : 0);
          __m512i whole, fraction;
          SplitPositions(first, second, whole, fraction);
          const __m512 y = CubicLanes(input, last, whole, fraction);
          if (lanes == 16) {
            FloatLanes16::Store(values + i, y);
          } else {
            FloatLanes16::StoreTail(values + i, y, lanes);
          }
        }
      });
}

}  // namespace avx512
