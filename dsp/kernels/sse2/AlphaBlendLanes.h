#pragma once

#include <cstdint>

#include <emmintrin.h>

// The SSE2 lanes of an AlphaBlend: the AlphaBlendRow body and the drawer's coverage rows mix
// pixels with them.
namespace sse2 {
// Internal linkage on purpose: these must never be merged with a copy built for another
// instruction set.
namespace {

// AlphaBlend of two pixels with their bytes widened to 16 bits, a holding each pixel's effective
// alpha (0 to 255) in all four of its lanes: (d * (255 - a) + s * a) >> 8, which never leaves 16
// bits. Where a may be 0 or 255, d or s is added in there, so that those give d and s exactly,
// as AlphaBlend::Apply does.
template <bool kEnds>
inline __m128i AlphaBlendPair(__m128i d, __m128i s, __m128i a) {
  __m128i sum = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)), _mm_mullo_epi16(s, a));
  if constexpr (kEnds) {
    const __m128i kept = _mm_and_si128(d, _mm_cmpeq_epi16(a, _mm_setzero_si128()));
    const __m128i taken = _mm_and_si128(s, _mm_cmpeq_epi16(a, _mm_set1_epi16(255)));
    sum = _mm_add_epi16(sum, _mm_add_epi16(kept, taken));
  }
  return _mm_srli_epi16(sum, 8);
}

// a holds each alpha in the low half of its 32-bit lane, the high half 0.
template <bool kEnds>
inline __m128i AlphaBlendFourLanes(__m128i d, __m128i s, __m128i a) {
  const __m128i zero = _mm_setzero_si128();
  // Each alpha in both halves of its lane, then each pixel's alpha in all four of its 16-bit lanes.
  const __m128i doubled = _mm_or_si128(a, _mm_slli_epi32(a, 16));
  const __m128i low = AlphaBlendPair<kEnds>(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero),
                                            _mm_unpacklo_epi32(doubled, doubled));
  const __m128i high = AlphaBlendPair<kEnds>(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero),
                                             _mm_unpackhi_epi32(doubled, doubled));
  return _mm_packus_epi16(low, high);
}

// Four pixels at the alphas that a holds in its four 32-bit lanes, the destination's alpha bytes
// kept. Four alphas of 0 leave the pixels alone and four of 255 write the source colours.
inline void AlphaBlendFour(std::uint32_t* target, __m128i s, __m128i a) {
  const int none = _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128()));
  if (none == 0xFFFF) return;
  const int whole = _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255)));
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target));
  __m128i blended = s;
  if (whole != 0xFFFF) blended = (none | whole) == 0 ? AlphaBlendFourLanes<false>(d, s, a) : AlphaBlendFourLanes<true>(d, s, a);
  const __m128i alphaBytes = _mm_set1_epi32(static_cast<std::int32_t>(0xFF000000));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(target),
                   _mm_or_si128(_mm_andnot_si128(alphaBytes, blended), _mm_and_si128(d, alphaBytes)));
}

}  // namespace
}  // namespace sse2
