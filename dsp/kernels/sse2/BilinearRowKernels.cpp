// SSE2 bodies of the bilinear mixes of packed pixels: four pixels a step.

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "dsp/kernels/sse2/Sse2Kernels.h"

namespace sse2 {

namespace {

constexpr int kPixels = 4;

// Each pair read as one 8-byte word, the first and second pixels then taken apart.
template <class Pixels>
inline void GatherPairs(const std::uint32_t* row, const std::int32_t* columns, Pixels& first, Pixels& second) {
  const auto pair = [&](int k) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + columns[k])); };
  const __m128 low = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(0), pair(1)));
  const __m128 high = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(2), pair(3)));
  first = (Pixels)_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
  second = (Pixels)_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1));
}

#include "dsp/kernels/BilinearPixels.h"

}  // namespace

KELVORY_BILINEAR_ROW_BODIES

}  // namespace sse2
