// AVX2 bodies of the cubic resampler and the byte scrambler. The fixed-point position ramp the
// resampler builds on stays the SSE2 body at every level, reached through the table.

#include <immintrin.h>

#include <cstdint>

#include "dsp/kernels/ResampleSteps.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/Avx2Lanes.h"
#include "foundation/memory/TransformBytes.h"

namespace avx2 {

namespace {

// The resampler's eight lanes.
struct ResampleLanes : FloatLanes {
  // n ≤ 4 positions, the rest of the vector 0.
  static __m256i LoadPositions(const std::int64_t* at, int n) {
    return _mm256_maskload_epi64(reinterpret_cast<const long long*>(at), DoubleLanes::TailLanes(n));
  }

  // The upper and the lower 32 bits of eight 64-bit positions, in position order.
  static void SplitPositions(__m256i first, __m256i second, __m256i& whole, __m256i& fraction) {
    const __m256 a = _mm256_castsi256_ps(first), b = _mm256_castsi256_ps(second);
    const auto ordered = [](__m256 v) {
      return _mm256_castpd_si256(_mm256_permute4x64_pd(_mm256_castps_pd(v), _MM_SHUFFLE(3, 1, 2, 0)));
    };
    whole = ordered(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    fraction = ordered(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
  }

  // The four neighbours of each lane, loaded as one row of four and turned into four vectors of
  // eight (gathers are slower here); a lane near either end takes its neighbours one by one.
  static void Neighbours(const float* input, I last, I whole, V& p0, V& p1, V& p2, V& p3) {
    const __m256i zero = _mm256_setzero_si256();
    alignas(32) std::int32_t index[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(index), whole);
    const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(whole, zero),
                                            _mm256_cmpgt_epi32(_mm256_sub_epi32(last, _mm256_set1_epi32(1)), whole));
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
  }

  static V ZeroWhereNegative(I whole, V y) {
    return _mm256_andnot_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_setzero_si256(), whole)), y);
  }
};

}  // namespace

void ResampleCubicFloat(float* output, int count, const float* input, int inputLength, double start, double step) {
  resample_steps::ResampleCubic<ResampleLanes>(output, count, input, inputLength, start, step);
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
