// AVX-512 bodies of the two passes of a bicubic stretch: four pixels' channels a step along a row,
// sixty-four values a step across four rows, with the SSE2 build's operations lane for lane; the
// last few through the AVX2 bodies.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include "dsp/kernels/CatmullRomSteps.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"

namespace avx512 {

namespace {

inline __m512i Bytes(__m512 value) {
  return _mm512_cvttps_epi32(_mm512_min_ps(_mm512_max_ps(value, _mm512_setzero_ps()), _mm512_set1_ps(255)));
}

// Quarters (w, x) of a then (y, z) of b, as floats.
template <int selection>
inline __m512 Quarters(__m512 a, __m512 b) {
  return _mm512_castsi512_ps(_mm512_shuffle_i32x4(_mm512_castps_si512(a), _mm512_castps_si512(b), selection));
}

}  // namespace

void CubicAlongRowFloat(const float* row, const YCubicTaps* taps, int count, float* output) {
  // Each pixel's t over its four channels, from the t of four taps read as floats.
  const __m512i spreadT = _mm512_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3, 5, 5, 5, 5, 7, 7, 7, 7);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    // The sixteen floats of each pixel's four taps, their quarters then regrouped by tap.
    const __m512 a = _mm512_loadu_ps(row + 4 * taps[i].first);
    const __m512 b = _mm512_loadu_ps(row + 4 * taps[i + 1].first);
    const __m512 c = _mm512_loadu_ps(row + 4 * taps[i + 2].first);
    const __m512 d = _mm512_loadu_ps(row + 4 * taps[i + 3].first);
    const __m512 ab01 = Quarters<_MM_SHUFFLE(1, 0, 1, 0)>(a, b);
    const __m512 ab23 = Quarters<_MM_SHUFFLE(3, 2, 3, 2)>(a, b);
    const __m512 cd01 = Quarters<_MM_SHUFFLE(1, 0, 1, 0)>(c, d);
    const __m512 cd23 = Quarters<_MM_SHUFFLE(3, 2, 3, 2)>(c, d);
    const __m512 p0 = Quarters<_MM_SHUFFLE(2, 0, 2, 0)>(ab01, cd01);
    const __m512 p1 = Quarters<_MM_SHUFFLE(3, 1, 3, 1)>(ab01, cd01);
    const __m512 p2 = Quarters<_MM_SHUFFLE(2, 0, 2, 0)>(ab23, cd23);
    const __m512 p3 = Quarters<_MM_SHUFFLE(3, 1, 3, 1)>(ab23, cd23);
    const __m512 t =
        _mm512_permutexvar_ps(spreadT, _mm512_castps256_ps512(_mm256_loadu_ps(reinterpret_cast<const float*>(taps + i))));
    _mm512_storeu_ps(output + 4 * i, _mm512_cvtepi32_ps(Bytes(CatmullRom(p0, p1, p2, p3, t))));
  }
  if (i < count) avx2::CubicAlongRowFloat(row, taps + i, count - i, output + 4 * i);
}

void CubicAcrossRowsBytes(const float* const* rows, float t, int count, std::uint8_t* output) {
  const __m512 lanesT = _mm512_set1_ps(t);
  // The packs work within each quarter, so value group g of quarter q comes out at 4q + g.
  const __m512i order = _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
  int i = 0;
  for (; i + 64 <= count; i += 64) {
    __m512i bytes[4];
    for (int k = 0; k < 4; ++k) {
      const int at = i + 16 * k;
      bytes[k] = Bytes(CatmullRom(_mm512_loadu_ps(rows[0] + at), _mm512_loadu_ps(rows[1] + at),
                                  _mm512_loadu_ps(rows[2] + at), _mm512_loadu_ps(rows[3] + at), lanesT));
    }
    const __m512i packed =
        _mm512_packus_epi16(_mm512_packs_epi32(bytes[0], bytes[1]), _mm512_packs_epi32(bytes[2], bytes[3]));
    _mm512_storeu_si512(output + i, _mm512_permutexvar_epi32(order, packed));
  }
  if (i < count) {
    const float* const rest[4] = {rows[0] + i, rows[1] + i, rows[2] + i, rows[3] + i};
    avx2::CubicAcrossRowsBytes(rest, t, count - i, output + i);
  }
}

}  // namespace avx512
