// The AVX2 body of an AlphaBlend blit's row: the SSE2 build's lanes eight pixels a step, the last
// count mod 8 from a padded copy.

#include <immintrin.h>

#include <cstring>

#include "dsp/kernels/avx2/Avx2Kernels.h"

namespace avx2 {

namespace {

// (d * (255 - a) + s * a) >> 8 on bytes widened to 16 bits, d or s added in where a is 0 or 255
// when such a lane may be there.
template <bool kEnds>
inline __m256i BlendPair(__m256i d, __m256i s, __m256i a) {
  __m256i sum =
      _mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a)), _mm256_mullo_epi16(s, a));
  if constexpr (kEnds) {
    const __m256i kept = _mm256_and_si256(d, _mm256_cmpeq_epi16(a, _mm256_setzero_si256()));
    const __m256i taken = _mm256_and_si256(s, _mm256_cmpeq_epi16(a, _mm256_set1_epi16(255)));
    sum = _mm256_add_epi16(sum, _mm256_add_epi16(kept, taken));
  }
  return _mm256_srli_epi16(sum, 8);
}

// Unpacks and packs stay within each 128-bit half, so the pixels come back in their order.
template <bool kEnds>
inline __m256i BlendEight(__m256i d, __m256i s, __m256i a) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i doubled = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
  const __m256i low = BlendPair<kEnds>(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero),
                                       _mm256_unpacklo_epi32(doubled, doubled));
  const __m256i high = BlendPair<kEnds>(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero),
                                        _mm256_unpackhi_epi32(doubled, doubled));
  return _mm256_packus_epi16(low, high);
}

inline void AlphaBlendEight(std::uint32_t* target, const std::uint32_t* source, std::uint32_t opacity) {
  const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
  __m256i a = _mm256_srli_epi32(s, 24);
  if (opacity != 255) {
    const __m256i weight = _mm256_set1_epi32(static_cast<std::int32_t>(opacity));
    a = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_add_epi32(a, _mm256_set1_epi32(1)), weight), 8);
  }
  const int none = _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, _mm256_setzero_si256()));
  if (none == -1) return;
  const int whole = _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, _mm256_set1_epi32(255)));
  const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target));
  __m256i blended = s;
  if (whole != -1) blended = (none | whole) == 0 ? BlendEight<false>(d, s, a) : BlendEight<true>(d, s, a);
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<std::int32_t>(0xFF000000));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(target),
                      _mm256_or_si256(_mm256_andnot_si256(alphaBytes, blended), _mm256_and_si256(d, alphaBytes)));
}

}  // namespace

void AlphaBlendRow(std::uint32_t* row, const std::uint32_t* source, int count, std::uint32_t opacity) {
  int i = 0;
  for (; i + 8 <= count; i += 8) AlphaBlendEight(row + i, source + i, opacity);
  if (i >= count) return;
  // Lanes past the row hold alpha 0, which leaves them alone.
  std::uint32_t pixels[8] = {};
  std::uint32_t samples[8] = {};
  const auto rest = static_cast<std::size_t>(count - i);
  std::memcpy(pixels, row + i, rest * 4);
  std::memcpy(samples, source + i, rest * 4);
  AlphaBlendEight(pixels, samples, opacity);
  std::memcpy(row + i, pixels, rest * 4);
}

}  // namespace avx2
