// AVX2 bodies of the two passes of a bicubic stretch: two pixels' channels a step along a row,
// thirty-two values a step across four rows, with the SSE2 build's operations lane for lane; and
// the bytes of its source rows as floats, thirty-two a step.

#include <immintrin.h>

#include "dsp/kernels/CatmullRomSteps.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"

namespace avx2 {

namespace {

inline __m256i Bytes(__m256 value) {
  return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(value, _mm256_setzero_ps()), _mm256_set1_ps(255)));
}

}  // namespace

void CubicAlongRowFloat(const float* row, const YCubicTaps* taps, int count, float* output) {
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    const YCubicTaps& a = taps[i];
    const YCubicTaps& b = taps[i + 1];
    const float* inA = row + 4 * a.first;
    const float* inB = row + 4 * b.first;
    const auto tap = [&](int k) { return _mm256_loadu2_m128(inB + 4 * k, inA + 4 * k); };
    const __m256 t = _mm256_setr_m128(_mm_set1_ps(a.t), _mm_set1_ps(b.t));
    _mm256_storeu_ps(output + 4 * i, _mm256_cvtepi32_ps(Bytes(CatmullRom(tap(0), tap(1), tap(2), tap(3), t))));
  }
  if (i < count) _mm_storeu_ps(output + 4 * i, CatmullRomAlongRowOne(row, taps[i]));
}

void CubicAcrossRowsBytes(const float* const* rows, float t, int count, std::uint8_t* output) {
  const __m256 lanesT = _mm256_set1_ps(t);
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    __m256i bytes[4];
    for (int k = 0; k < 4; ++k) {
      const int at = i + 8 * k;
      bytes[k] = Bytes(CatmullRom(_mm256_loadu_ps(rows[0] + at), _mm256_loadu_ps(rows[1] + at),
                                  _mm256_loadu_ps(rows[2] + at), _mm256_loadu_ps(rows[3] + at), lanesT));
    }
    // The packs work within each half, so the groups of four come out as 0, 2, 4, 6, 1, 3, 5, 7.
    const __m256i packed =
        _mm256_packus_epi16(_mm256_packs_epi32(bytes[0], bytes[1]), _mm256_packs_epi32(bytes[2], bytes[3]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(output + i),
                        _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
  }
  CatmullRomAcrossRowsTail(rows, t, i, count, output);
}

void BytesToFloat(const std::uint8_t* input, int count, float* output) {
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    for (int k = 0; k < 32; k += 8) {
      const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(input + i + k));
      _mm256_storeu_ps(output + i + k, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes)));
    }
  }
  for (; i < count; ++i) output[i] = input[i];
}

}  // namespace avx2
