// SSE2 bodies of the two passes of a bicubic stretch: one pixel's four channels a step along a
// row, sixteen values a step across four rows; and the bytes of its source rows as floats, sixteen
// a step.

#include <emmintrin.h>

#include "dsp/kernels/CatmullRomSteps.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"

namespace sse2 {

void CubicAlongRowFloat(const float* row, const YCubicTaps* taps, int count, float* output) {
  for (int i = 0; i < count; ++i) _mm_storeu_ps(output + 4 * i, CatmullRomAlongRowOne(row, taps[i]));
}

void CubicAcrossRowsBytes(const float* const* rows, float t, int count, std::uint8_t* output) {
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i bytes[4];
    for (int k = 0; k < 4; ++k) {
      const int at = i + 4 * k;
      bytes[k] = CatmullRomBytes(CatmullRom(_mm_loadu_ps(rows[0] + at), _mm_loadu_ps(rows[1] + at),
                                            _mm_loadu_ps(rows[2] + at), _mm_loadu_ps(rows[3] + at), t));
    }
    // Each lane holds 0..255, so the saturating packs only gather the low bytes.
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(bytes[0], bytes[1]), _mm_packs_epi32(bytes[2], bytes[3]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(output + i), packed);
  }
  CatmullRomAcrossRowsTail(rows, t, i, count, output);
}

void BytesToFloat(const std::uint8_t* input, int count, float* output) {
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(input + i));
    const __m128i low = _mm_unpacklo_epi8(bytes, zero);
    const __m128i high = _mm_unpackhi_epi8(bytes, zero);
    _mm_storeu_ps(output + i, _mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero)));
    _mm_storeu_ps(output + i + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero)));
    _mm_storeu_ps(output + i + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero)));
    _mm_storeu_ps(output + i + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero)));
  }
  for (; i < count; ++i) output[i] = input[i];
}

}  // namespace sse2
