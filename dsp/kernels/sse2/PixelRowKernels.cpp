// The SSE2 body of an AlphaBlend blit's row: four pixels a step, the last count mod 4 through the
// same lanes from a padded copy.

#include <cstring>

#include "dsp/kernels/sse2/AlphaBlendLanes.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"

namespace sse2 {

namespace {

// ((alpha + 1) * opacity) >> 8 in each 32-bit lane (16-bit products suffice); at opacity 255 that
// is the alpha itself.
inline __m128i EffectiveAlphas(__m128i s, std::uint32_t opacity) {
  const __m128i alphas = _mm_srli_epi32(s, 24);
  if (opacity == 255) return alphas;
  const __m128i weight = _mm_set1_epi32(static_cast<std::int32_t>(opacity));
  return _mm_srli_epi16(_mm_mullo_epi16(_mm_add_epi32(alphas, _mm_set1_epi32(1)), weight), 8);
}

}  // namespace

void AlphaBlendRow(std::uint32_t* row, const std::uint32_t* source, int count, std::uint32_t opacity) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    AlphaBlendFour(row + i, s, EffectiveAlphas(s, opacity));
  }
  if (i >= count) return;
  // Lanes past the row hold alpha 0, which leaves them alone.
  std::uint32_t pixels[4] = {};
  std::uint32_t samples[4] = {};
  const auto rest = static_cast<std::size_t>(count - i);
  std::memcpy(pixels, row + i, rest * 4);
  std::memcpy(samples, source + i, rest * 4);
  const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples));
  AlphaBlendFour(pixels, s, EffectiveAlphas(s, opacity));
  std::memcpy(row + i, pixels, rest * 4);
}

}  // namespace sse2
