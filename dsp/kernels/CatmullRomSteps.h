#pragma once

// The Catmull-Rom spline through whole numbers of 0 to 255 as the image stretches evaluate it, one
// body for the SSE2 and AVX2 builds and the single samples, so every lane takes the same
// operations in the same order (never fused): each result is clamped to 0..255 and truncated.
// Internal linkage on purpose: each build compiles its own instantiation for its own instructions.

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "dsp/kernels/CubicTaps.h"

namespace {

// The spline through p1 (t = 0) and p2 (t = 1) on every lane; t is a scalar or lanes of V.
template <typename V, typename T>
inline V CatmullRom(V p0, V p1, V p2, V p3, T t) {
  return ((2 * p2 + p0 + 0.5f * (-5 * p1 - p3 + (p3 - p0 + 3 * (p1 - p2)) * t)) * t + 0.5f * (p2 - p0)) * t + p1;
}

// At most 0 (and NaN) gives 0, at least 255 gives 255, anything else is truncated. maxps gives
// its second operand unless the first is greater, so a NaN becomes 0 as that comparison would.
inline __m128i CatmullRomBytes(__m128 value) {
  return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(value, _mm_setzero_ps()), _mm_set1_ps(255)));
}

inline std::uint8_t CatmullRomByte(float value) {
  const float low = value > 0 ? value : 0.0f;
  return static_cast<std::uint8_t>(low < 255 ? low : 255.0f);
}

// The vertical pass's values from i to count - 1 (a few): four a step, then one at a time.
inline void CatmullRomAcrossRowsTail(const float* const* rows, float t, int i, int count, std::uint8_t* output) {
  for (; i + 4 <= count; i += 4) {
    const __m128i value = CatmullRomBytes(CatmullRom(_mm_loadu_ps(rows[0] + i), _mm_loadu_ps(rows[1] + i),
                                                     _mm_loadu_ps(rows[2] + i), _mm_loadu_ps(rows[3] + i), t));
    const __m128i words = _mm_packs_epi32(value, value);
    const auto bytes = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    std::memcpy(output + i, &bytes, sizeof bytes);
  }
  for (; i < count; ++i) output[i] = CatmullRomByte(CatmullRom(rows[0][i], rows[1][i], rows[2][i], rows[3][i], t));
}

// One output of the horizontal pass: four channels at the taps of a row of four floats a pixel.
inline __m128 CatmullRomAlongRowOne(const float* row, const YCubicTaps& taps) {
  const float* in = row + 4 * taps.first;
  const __m128 value = CatmullRom(_mm_loadu_ps(in), _mm_loadu_ps(in + 4), _mm_loadu_ps(in + 8), _mm_loadu_ps(in + 12), taps.t);
  return _mm_cvtepi32_ps(CatmullRomBytes(value));
}

}  // namespace
