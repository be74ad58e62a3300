// AVX2 bodies of the cubic resampler and the byte scrambler. The fixed-point position ramp the
// resampler builds on stays the SSE2 body at every level, reached through the table.

#include <immintrin.h>

#include <cstdint>

#include "dsp/kernels/ResampleFrame.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/Avx2Lanes.h"
#include "foundation/memory/TransformBytes.h"

namespace avx2 {

namespace {

// The upper and the lower 32 bits of eight 64-bit positions, in position order.
inline void SplitPositions(__m256i first, __m256i second, __m256i& whole, __m256i& fraction) {
  const __m256 a = _mm256_castsi256_ps(first), b = _mm256_castsi256_ps(second);
  const auto ordered = [](__m256 v) {
    return _mm256_castpd_si256(_mm256_permute4x64_pd(_mm256_castps_pd(v), _MM_SHUFFLE(3, 1, 2, 0)));
  };
  whole = ordered(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
  fraction = ordered(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
}

// Eight resampled values at the positions (whole sample, 32-bit fraction); a negative position
// gives 0. Neighbours beyond either end of the input read as the end sample, so no position
// reads outside the input.
inline __m256 CubicLanes(const float* input, __m256i last, __m256i whole, __m256i fraction) {
  // The fraction as a float rounded once from its 32 bits (two exact halves, one sum), times 2^-32.
  const __m256 high = _mm256_cvtepi32_ps(_mm256_srli_epi32(fraction, 16));
  const __m256 low = _mm256_cvtepi32_ps(_mm256_and_si256(fraction, _mm256_set1_epi32(0xffff)));
  const __m256 t =
      _mm256_mul_ps(_mm256_fmadd_ps(high, _mm256_set1_ps(65536.0f), low), _mm256_set1_ps(1.0f / 4294967296.0f));
  const __m256i zero = _mm256_setzero_si256();
  // The four neighbours of each lane, loaded as one row of four and turned into four vectors of
  // eight (gathers are slower here); a lane near either end takes its neighbours one by one.
  alignas(32) std::int32_t index[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(index), whole);
  const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(whole, zero),
                                          _mm256_cmpgt_epi32(_mm256_sub_epi32(last, _mm256_set1_epi32(1)), whole));
  __m256 p0, p1, p2, p3;
  if (_mm256_movemask_ps(_mm256_castsi256_ps(inside)) == 0xff) {
    __m256 rows[4];
    for (int k = 0; k < 4; ++k) {
      rows[k] = _mm256_set_m128(_mm_loadu_ps(input + index[k + 4] - 1), _mm_loadu_ps(input + index[k] - 1));
    }
    const __m256 t0 = _mm256_unpacklo_ps(rows[0], rows[1]), t1 = _mm256_unpackhi_ps(rows[0], rows[1]);
    const __m256 t2 = _mm256_unpacklo_ps(rows[2], rows[3]), t3 = _mm256_unpackhi_ps(rows[2], rows[3]);
    p0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
    p1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
    p2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
    p3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
  } else {
    alignas(32) float neighbours[4][8];
    const std::int32_t end = _mm256_extract_epi32(last, 0);
    for (int k = 0; k < 8; ++k) {
      for (int j = 0; j < 4; ++j) {
        const std::int32_t i = index[k] + j - 1;
        neighbours[j][k] = input[i < 0 ? 0 : i > end ? end : i];
      }
    }
    p0 = _mm256_load_ps(neighbours[0]), p1 = _mm256_load_ps(neighbours[1]);
    p2 = _mm256_load_ps(neighbours[2]), p3 = _mm256_load_ps(neighbours[3]);
  }
  // p1 + t·((p2 − p0)/2 + t·(p0 − 2.5·p1 + 2·p2 − 0.5·p3 + t·(3·(p1 − p2) + p3 − p0)/2)).
  const __m256 half = _mm256_set1_ps(0.5f);
  const __m256 cubic = _mm256_mul_ps(_mm256_sub_ps(_mm256_fmadd_ps(_mm256_set1_ps(3.0f), _mm256_sub_ps(p1, p2), p3), p0), half);
  __m256 square = _mm256_fmadd_ps(_mm256_set1_ps(-2.5f), p1, p0);
  square = _mm256_fmadd_ps(_mm256_set1_ps(2.0f), p2, square);
  square = _mm256_fmadd_ps(_mm256_set1_ps(-0.5f), p3, square);
  const __m256 linear = _mm256_mul_ps(_mm256_sub_ps(p2, p0), half);
  const __m256 y = _mm256_fmadd_ps(t, _mm256_fmadd_ps(t, _mm256_fmadd_ps(t, cubic, square), linear), p1);
  return _mm256_andnot_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(zero, whole)), y);
}

}  // namespace

void ResampleCubicFloat(float* output, int count, const float* input, int inputLength, double start, double step) {
  const __m256i last = _mm256_set1_epi32(inputLength - 1);
  resample_frame::ResampleThroughPositions(
      output, count, inputLength, start, step, [&](const std::int64_t* positions, int n, float* values) {
        for (int i = 0; i < n; i += 8) {
          // Lanes past the usable positions read position 0 and are not stored.
          const int lanes = n - i < 8 ? n - i : 8;
          const __m256i firstLanes = DoubleLanes::TailLanes(lanes < 4 ? lanes : 4);
          const __m256i secondLanes = DoubleLanes::TailLanes(lanes > 4 ? lanes - 4 : 0);
          const __m256i first = _mm256_maskload_epi64(reinterpret_cast<const long long*>(positions + i), firstLanes);
          const __m256i second =
              _mm256_maskload_epi64(reinterpret_cast<const long long*>(positions + i + 4), secondLanes);
          __m256i whole, fraction;
          SplitPositions(first, second, whole, fraction);
          const __m256 y = CubicLanes(input, last, whole, fraction);
          if (lanes == 8) {
            _mm256_storeu_ps(values + i, y);
          } else {
            _mm256_maskstore_ps(values + i, FirstLanes(lanes), y);
          }
        }
      });
}

// The foundation's byte transform: the key runs through a fixed cycle of 256 values whatever the
// data, so a buffer of a cycle or more takes its keys from that cycle, made once per call by the
// transform itself, 32 bytes a step. A shorter one would spend as long making its keys as the
// transform spends on it.
int XorScrambleBytes(std::uint8_t* bytes, int length, std::uint8_t* key) {
  if (length < 256) {
    TransformBytes(bytes, length, key);
    return 0;
  }
  // keys[j] is the key of byte j and of every byte 256 further on: zeros transformed.
  alignas(32) std::uint8_t keys[256] = {};
  std::uint8_t k = *key;
  TransformBytes(keys, 256, &k);
  int i = 0;
  for (; i + 32 <= length; i += 32) {
    const __m256i data = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
    const __m256i cycle = _mm256_load_si256(reinterpret_cast<const __m256i*>(keys + (i & 255)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes + i), _mm256_xor_si256(data, cycle));
  }
  for (; i < length; ++i) bytes[i] ^= keys[i & 255];
  *key = keys[length & 255];
  return 0;
}

}  // namespace avx2
