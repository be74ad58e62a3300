// AVX2 bodies of the bilinear mixes of packed pixels: the SSE2 build's lanes, eight pixels a step.

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "dsp/kernels/avx2/Avx2Kernels.h"

namespace avx2 {

namespace {

constexpr int kPixels = 8;

// Each pair read as one 8-byte word; pairs 0, 1, 4, 5 in one vector and 2, 3, 6, 7 in the other,
// so that the shuffles, which work within each half, give the pixels in their order.
template <class Pixels>
inline void GatherPairs(const std::uint32_t* row, const std::int32_t* columns, Pixels& first, Pixels& second) {
  const auto pair = [&](int k) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + columns[k])); };
  const auto pairs = [&](int k) { return _mm_unpacklo_epi64(pair(k), pair(k + 1)); };
  const __m256 low = _mm256_castsi256_ps(_mm256_setr_m128i(pairs(0), pairs(4)));
  const __m256 high = _mm256_castsi256_ps(_mm256_setr_m128i(pairs(2), pairs(6)));
  first = (Pixels)_mm256_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
  second = (Pixels)_mm256_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1));
}

#include "dsp/kernels/BilinearPixels.h"

}  // namespace

KELVORY_BILINEAR_ROW_BODIES

}  // namespace avx2
