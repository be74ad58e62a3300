#pragma once

// The steps of the AVX2 mode kernels that bend the phase before the table is read, or multiply
// the value read by a window or a sine of the phase: Lanes for eight lanes, One for a single
// sample (exact division and the runtime's functions, as the SSE2 build computes them). The
// AVX-512 kernels reuse them for their groups of eight and four and their single samples. Only
// vector sources include this file: everything here has internal linkage.

#include <algorithm>
#include <cmath>

#include "dsp/kernels/avx2/ModeFrame.h"
#include "dsp/kernels/avx2/SinCosLanes.h"

namespace avx2 {
namespace {

inline __m256 Cosine(__m256 x) {
  __m256 s, c;
  SinCosLanes(x, s, c);
  return c;
}

inline __m256 Sine(__m256 x) {
  __m256 s, c;
  SinCosLanes(x, s, c);
  return s;
}

// |2x − 1| from one fused step: the phase folded about the middle of the cycle.
inline __m256 Folded(__m256 x) { return Abs(_mm256_fmsub_ps(x, Set(2.0f), Set(1.0f))); }
inline float Folded(float x) { return std::fabs(std::fmaf(x, 2.0f, -1.0f)); }

// The middle of the cycle moves to m = 0.98k + 0.01, each half played linearly (of the folded
// phase with Fold).
template <bool Fold>
struct Skew : PhaseStep {
  static __m256 Lanes(__m256 p, __m256, __m256 k) {
    const __m256 x = Fold ? Folded(p) : p;
    const __m256 m = _mm256_fmadd_ps(k, Set(0.98f), Set(0.01f));
    const __m256 below = Quotient(_mm256_mul_ps(x, Set(0.5f)), m);
    const __m256 above =
        _mm256_add_ps(Quotient(_mm256_mul_ps(_mm256_sub_ps(x, m), Set(0.5f)), _mm256_sub_ps(Set(1.0f), m)), Set(0.5f));
    return Select(_mm256_cmp_ps(x, m, _CMP_LE_OQ), below, above);
  }
  static float One(float p, float, float k) {
    const float x = Fold ? Folded(p) : p;
    const float f = 0.98f * k;
    const float m = f + 0.01f;
    const bool above = Fold ? x > m : !(x <= m);
    if (above) return (x - m) * 0.5f / (0.99f - f) + 0.5f;
    return x * 0.5f / m;
  }
};

// x^E from k = 0.5 up with E = 8^(2k − 1), below 1 − (1 − x)^E with E = 8^(1 − 2k), at least 0;
// with Fold of the folded phase and at most 1.
template <bool Fold>
struct Bend : PhaseStep {
  static __m256 Lanes(__m256 p, __m256, __m256 k) {
    const __m256 x = Fold ? Folded(p) : p;
    const __m256 up = _mm256_cmp_ps(Set(0.5f), k, _CMP_LE_OQ);
    const __m256 twice = _mm256_add_ps(k, k);
    const __m256 d = Select(up, _mm256_add_ps(twice, Set(-1.0f)), _mm256_sub_ps(Set(1.0f), twice));
    // 8^d: the reduction's integer is 3d rounded, the exact power of two.
    const __m256 exponent = ExpLanesWith(_mm256_mul_ps(d, Set(2.0794415f)), Nearest(_mm256_mul_ps(d, Set(3.0f))));
    const __m256 v = ShortSeriesPowerLanes(Select(up, x, _mm256_sub_ps(Set(1.0f), x)), exponent);
    const __m256 high = Fold ? _mm256_min_ps(v, Set(1.0f)) : v;
    return Select(up, high, _mm256_max_ps(_mm256_sub_ps(Set(1.0f), v), _mm256_setzero_ps()));
  }
  static float One(float p, float, float k) {
    const float x = Fold ? Folded(p) : p;
    if (k < 0.5f) return std::max(1.0f - std::pow(1.0f - x, std::exp2(3.0f - 6.0f * k)), 0.0f);
    const float v = std::pow(x, std::exp2(6.0f * k + -3.0f));
    return Fold ? std::min(v, 1.0f) : v;
  }
};

// x / w up to w = 0.99k + 0.01, then entry 0.
struct Compress : PhaseStep {
  static __m256 Lanes(__m256 x, __m256, __m256 k) {
    const __m256 w = _mm256_fmadd_ps(k, Set(0.99f), Set(0.01f));
    return _mm256_and_ps(_mm256_cmp_ps(x, w, _CMP_LE_OQ), Quotient(x, w));
  }
  static float One(float x, float, float k) {
    const float w = std::fmaf(k, 0.99f, 0.01f);
    return x <= w ? x / w : 0.0f;
  }
};

// 1 + 15k periods per cycle.
struct Multiply : PhaseStep {
  static __m256 Lanes(__m256 x, __m256, __m256 k) { return _mm256_fmadd_ps(x, _mm256_mul_ps(Set(15.0f), k), x); }
  static float One(float x, float, float k) { return std::fmaf(x, 15.0f * k, x); }
};

// x + 15k x²: the rate rises from 1 to 1 + 30k over the cycle.
struct Quadratic : PhaseStep {
  static __m256 Lanes(__m256 x, __m256, __m256 k) {
    return _mm256_fmadd_ps(_mm256_mul_ps(_mm256_mul_ps(x, Set(15.0f)), k), x, x);
  }
  static float One(float x, float, float k) { return std::fmaf(15.0f * k, x * x, x); }
};

// 0.5 (2x)^e on the first half, min(1 − 0.5 (2 − 2x)^e, 1) on the second, e = exp(8k − 4).
struct Curve : PhaseStep {
  static __m256 Lanes(__m256 x, __m256, __m256 k) {
    const __m256 g = _mm256_fmadd_ps(k, Set(8.0f), Set(-4.0f));
    const __m256 low = _mm256_cmp_ps(x, Set(0.5f), _CMP_LE_OQ);
    const __m256 twice = _mm256_add_ps(x, x);
    const __m256 m = Select(low, twice, _mm256_sub_ps(Set(2.0f), twice));
    const __m256 half = _mm256_mul_ps(Set(0.5f), ShortSeriesPowerLanes(m, ExpLanes(g)));
    return Select(low, half, _mm256_min_ps(_mm256_sub_ps(Set(1.0f), half), Set(1.0f)));
  }
  static float One(float x, float, float k) {
    const float e = std::exp(std::fmaf(k, 8.0f, -4.0f));
    if (x <= 0.5f) return 0.5f * std::pow(x + x, e);
    return std::min(std::fmaf(std::pow(2.0f - (x + x), e), -0.5f, 1.0f), 1.0f);
  }
};

// The whole period within the first g = 0.98k + 0.01 of the cycle, then again within the rest.
struct SplitPeriod : PhaseStep {
  static __m256 Lanes(__m256 x, __m256, __m256 k) {
    const __m256 g = _mm256_fmadd_ps(k, Set(0.98f), Set(0.01f));
    const __m256 above =
        _mm256_add_ps(Quotient(_mm256_sub_ps(x, Set(1.0f)), _mm256_sub_ps(Set(1.0f), g)), Set(1.0f));
    return Select(_mm256_cmp_ps(x, g, _CMP_LT_OQ), Quotient(x, g), above);
  }
  static float One(float x, float, float k) {
    const float f = 0.98f * k;
    const float g = f + 0.01f;
    return x < g ? x / g : (x - 1.0f) / (0.99f - f) + 1.0f;
  }
};

// Forwards up to k, then backwards from the mirror image of the phase.
struct MirrorAfter : PhaseStep {
  static __m256 Lanes(__m256 x, __m256, __m256 k) {
    return Select(_mm256_cmp_ps(k, x, _CMP_LE_OQ), _mm256_max_ps(_mm256_sub_ps(Set(1.0f), x), _mm256_setzero_ps()), x);
  }
  static float One(float x, float, float k) {
    const float mirrored = 1.0f - x;
    return x < k ? x : (mirrored > 0.0f ? mirrored : 0.0f);
  }
};

// The windows multiply the value read at the bent phase by a window of the phase before bending.

// Rises over the first quarter of the cycle and falls over the last, 1 between.
struct Tukey : PhaseAndValueStep {
  static __m256 Lanes(__m256 x, __m256 y, __m256) {
    const __m256 d = _mm256_sub_ps(x, Set(0.5f));
    const __m256 a = Select(_mm256_cmp_ps(x, Set(0.5f), _CMP_LT_OQ), x, d);
    const __m256 window = _mm256_fnmadd_ps(Set(0.5f), Cosine(_mm256_mul_ps(a, Set(12.566371f))), Set(0.5f));
    return _mm256_mul_ps(y, Select(_mm256_cmp_ps(Abs(d), Set(0.25f), _CMP_GT_OQ), window, Set(1.0f)));
  }
  static float One(float x, float y, float) {
    double c;
    if (x < 0.25f) {
      c = std::cos(x * 12.566370614359172);
    } else if (x > 0.75f) {
      c = std::cos(std::fma(static_cast<double>(x), 12.566370614359172, -6.283185307179586));
    } else {
      return y;
    }
    return y * static_cast<float>(std::fma(-0.5, c, 0.5));
  }
};

// 0.5 − 0.5 cos 2πx over the cycle.
struct Hann : PhaseAndValueStep {
  static __m256 Lanes(__m256 x, __m256 y, __m256) {
    const __m256 c = Cosine(_mm256_mul_ps(Set(6.2831855f), x));
    return _mm256_mul_ps(y, _mm256_fmadd_ps(Set(-0.5f), c, Set(0.5f)));
  }
  static float One(float x, float y, float) {
    const double c = std::cos(static_cast<double>(x) * 6.283185307179586);
    return static_cast<float>(std::fma(-0.5, c, 0.5)) * y;
  }
};

// The value read times sin(2π x (1 + 15k)).
struct RingSine : PhaseAndValueStep {
  static __m256 Lanes(__m256 x, __m256 y, __m256 k) {
    const __m256 a = _mm256_mul_ps(Set(6.2831855f), x);
    return _mm256_mul_ps(y, Sine(_mm256_fmadd_ps(a, _mm256_mul_ps(Set(15.0f), k), a)));
  }
  static float One(float x, float y, float k) {
    const float a = 6.2831855f * x;
    return y * std::sin(std::fmaf(a, 15.0f * k, a));
  }
};

// The value read inverted past k (so 0 becomes −0 there); the mask of the eight lanes picks them.
struct InvertAfter : PhaseAndValueStep {
  static __m256 Lanes(__m256 x, __m256 y, __m256 k) {
    return _mm256_xor_ps(y, _mm256_and_ps(_mm256_cmp_ps(k, x, _CMP_LT_OQ), Set(-0.0f)));
  }
  static float One(float x, float y, float k) { return k >= x ? y : -y; }
};

}  // namespace
}  // namespace avx2
