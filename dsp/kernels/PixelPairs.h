#pragma once

#include <emmintrin.h>

#include <cstdint>

// The pixels at columns[k] and the ones after them, gathered alike by the builds of the bilinear
// mixes over a build's halves H: each pair read as one 8-byte word, two pairs to a 128-bit half;
// H::Join(pairs, k) holds pairs k and k + 1 (and k + 4 and k + 5 in a second half), and H::Firsts
// and H::Seconds take the pairs' first and second pixels from two of those. The shuffles work
// within each half, so pairs 0, 1, 4, 5 go in one vector and 2, 3, 6, 7 in the other to give the
// pixels in their order. Internal linkage on purpose: each build compiles its own copy.
namespace pixel_pairs {
namespace {

template <class H, class Pixels>
inline void Gather(const std::uint32_t* row, const std::int32_t* columns, Pixels& first, Pixels& second) {
  const auto pair = [&](int k) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + columns[k])); };
  const auto pairs = [&](int k) { return _mm_unpacklo_epi64(pair(k), pair(k + 1)); };
  const auto low = H::Join(pairs, 0);
  const auto high = H::Join(pairs, 2);
  first = (Pixels)H::Firsts(low, high);
  second = (Pixels)H::Seconds(low, high);
}

// One half: four pixels a gather.
struct Halves128 {
  using V = __m128;
  template <class Pairs>
  static __m128 Join(Pairs pairs, int k) {
    return _mm_castsi128_ps(pairs(k));
  }
  static __m128 Firsts(__m128 low, __m128 high) { return _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)); }
  static __m128 Seconds(__m128 low, __m128 high) { return _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)); }
};

#if defined(__AVX2__)
#include <immintrin.h>

// Two halves: eight pixels a gather.
struct Halves256 {
  using V = __m256;
  template <class Pairs>
  static __m256 Join(Pairs pairs, int k) {
    return _mm256_castsi256_ps(_mm256_setr_m128i(pairs(k), pairs(k + 4)));
  }
  static __m256 Firsts(__m256 low, __m256 high) { return _mm256_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)); }
  static __m256 Seconds(__m256 low, __m256 high) { return _mm256_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)); }
};
#endif

// The gather of the bilinear mixes (BilinearPixels.h) over halves H, as many pixels a step as H holds.
template <class H>
struct GatherIn {
  static constexpr int Pixels = static_cast<int>(sizeof(typename H::V) / sizeof(std::uint32_t));
  template <class P>
  static void Pairs(const std::uint32_t* row, const std::int32_t* columns, P& first, P& second) {
    Gather<H>(row, columns, first, second);
  }
};

}  // namespace
}  // namespace pixel_pairs
