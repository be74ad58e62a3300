#pragma once

// The steps of the AVX2 mode kernels that change the value read, quantise the phase or mix two
// reads (modes 19 to 29): Lanes for eight lanes, One for a single sample (exact division and the
// runtime's functions, as the SSE2 build computes them). The AVX-512 kernels reuse them for their
// groups of eight and four and their single samples. Only vector sources include this file:
// everything here has internal linkage.

#include <cmath>

#include "dsp/kernels/avx2/ModeFrame.h"

namespace avx2 {
namespace {

// The level t = 2k − 1, one rounding.
inline __m256 Level(__m256 k) { return _mm256_fmadd_ps(Set(2.0f), k, Set(-1.0f)); }
inline float Level(float k) { return std::fmaf(2.0f, k, -1.0f); }

// Values from the level t up turn upside down within [t, 1]: 2k − v.
struct Flip : ValueStep {
  static __m256 Lanes(__m256, __m256 v, __m256 k) {
    const __m256 t = Level(k);
    return Select(_mm256_cmp_ps(t, v, _CMP_LE_OQ), _mm256_add_ps(_mm256_sub_ps(Set(1.0f), v), t), v);
  }
  static float One(float, float v, float k) { return v < (k + k) + -1.0f ? v : (k + k) - v; }
};

// Values below the level are lifted to it; a NaN value passes.
struct FloorClip : ValueStep {
  static __m256 Lanes(__m256, __m256 v, __m256 k) {
    const __m256 t = Level(k);
    return Select(_mm256_cmp_ps(t, v, _CMP_GT_OQ), t, v);
  }
  static float One(float, float v, float k) {
    const float t = Level(k);
    return t > v ? t : v;
  }
};

// Values whose magnitude stays below k become +0: a NaN value stays in the lanes and becomes +0
// one by one.
struct Gate : ValueStep {
  static __m256 Lanes(__m256, __m256 v, __m256 k) { return _mm256_andnot_ps(_mm256_cmp_ps(Abs(v), k, _CMP_LT_OQ), v); }
  static float One(float, float v, float k) { return k <= std::fabs(v) ? v : 0.0f; }
};

// sign(v)·|v|^e with e = 20^(2k − 1).
struct SignedPower : ValueStep {
  static __m256 Lanes(__m256, __m256 v, __m256 k) {
    const __m256 t = Level(k);
    // 20^t: the reduction's integer is t·log2 20 rounded.
    const __m256 e = ExpLanesWith(_mm256_mul_ps(t, Set(2.9957323f)), Nearest(_mm256_mul_ps(t, Set(4.321928f))));
    const __m256 r = ShortSeriesPowerLanes(Abs(v), e);
    return _mm256_xor_ps(r, _mm256_andnot_ps(_mm256_cmp_ps(_mm256_setzero_ps(), v, _CMP_LE_OQ), Set(-0.0f)));
  }
  static float One(float, float v, float k) {
    const float e = std::exp2(std::fmaf(k, 8.643856f, -4.321928f));
    return v < 0.0f ? -std::pow(-v, e) : std::pow(v, e);
  }
};

// floor(q p) / q with q = 100k² + 2 steps.
struct Quantize : PhaseStep {
  static __m256 Lanes(__m256 p, __m256, __m256 k) {
    const __m256 q = _mm256_fmadd_ps(Set(100.0f), _mm256_mul_ps(k, k), Set(2.0f));
    return Quotient(_mm256_floor_ps(_mm256_mul_ps(q, p)), q);
  }
  static float One(float p, float, float k) {
    const float q = std::fmaf(100.0f, k * k, 2.0f);
    return std::floor(q * p) / q;
  }
};

// From the first read at k = 0 to its product with the second (passed as the phases) at k = 1:
// x − k (x − m x), two fused steps.
struct RingMix : PhaseAndValueStep {
  static __m256 Lanes(__m256 m, __m256 x, __m256 k) {
    return _mm256_fnmadd_ps(k, _mm256_fnmadd_ps(m, x, x), x);
  }
  static float One(float m, float x, float k) { return std::fmaf(-k, std::fmaf(-m, x, x), x); }
};

// The value read, clamped to −1 … 1, as a phase of up to 2g = 1 + 2G k² cycles: g c + g with
// g = G k² + 0.5.
template <int G>
struct ValueAsPhase : ValueStep {
  static __m256 Lanes(__m256, __m256 v, __m256 k) {
    const __m256 g = _mm256_fmadd_ps(Set(static_cast<float>(G)), _mm256_mul_ps(k, k), Set(0.5f));
    const __m256 c = _mm256_max_ps(_mm256_min_ps(v, Set(1.0f)), Set(-1.0f));
    return _mm256_fmadd_ps(g, c, g);
  }
  static float One(float, float v, float k) {
    const float g = std::fmaf(static_cast<float>(G), k * k, 0.5f);
    const float upper = v < 1.0f ? v : 1.0f;
    return std::fmaf(g, upper > -1.0f ? upper : -1.0f, g);
  }
};

// The value read as a phase within the cycle, clamp(0.5v + 0.5, 0, 1), exact.
inline __m256 ValueInCycle(__m256 v) {
  return _mm256_max_ps(_mm256_min_ps(_mm256_fmadd_ps(v, Set(0.5f), Set(0.5f)), Set(1.0f)), _mm256_setzero_ps());
}

}  // namespace
}  // namespace avx2
