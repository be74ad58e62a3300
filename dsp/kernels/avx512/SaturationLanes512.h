#pragma once

// The saturation curves of kinds 1 to 6, the fold and the four forms on sixteen magnitudes, and the
// output stage: the AVX2 lanes operation for operation (so the cubic and quadratic curves give its
// very bits), but for the 14-bit reciprocal estimate of the quotients. Only AVX-512 sources include
// this file; everything here has internal linkage.

// First, so that its warning setting holds where the intrinsics' header is read.
#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include "dsp/kernels/avx2/SaturationLanes.h"
#include "dsp/kernels/avx512/SaturationFrame512.h"
#include "dsp/kernels/avx512/TanhAtanLanes512.h"
#include "dsp/saturation/YSaturator.h"

namespace avx512 {
namespace {

using avx2::Curve;
using avx2::Variant;

// The curve at the magnitudes t, times the output scale.
template <Curve C>
inline __m512 ShapeLanes(__m512 t, __m512 drive, __m512 scale) {
  static_assert(C != avx2::Sine, "the sine lanes are the vector sine's");
  const __m512 u = _mm512_mul_ps(t, drive);
  __m512 c;
  if constexpr (C == avx2::Rational) {
    // t / (1 + u²) has no output scale.
    return EstimatedQuotient(t, _mm512_fmadd_ps(u, u, _mm512_set1_ps(1.0f)));
  } else if constexpr (C == avx2::Tanh) {
    c = TanhLanes(u);
  } else if constexpr (C == avx2::Atan) {
    c = AtanLanes(u);
  } else if constexpr (C == avx2::RationalTanh) {
    const __m512 square = _mm512_mul_ps(u, u);
    const __m512 n = _mm512_mul_ps(u, _mm512_add_ps(square, _mm512_set1_ps(27.0f)));
    c = EstimatedQuotient(n, _mm512_fmadd_ps(_mm512_set1_ps(9.0f), square, _mm512_set1_ps(27.0f)));
  } else if constexpr (C == avx2::Cubic) {
    const __m512 square = _mm512_mul_ps(_mm512_mul_ps(_mm512_set1_ps(0.15f), u), u);
    c = _mm512_sub_ps(_mm512_sub_ps(u, square), _mm512_mul_ps(square, u));
  } else {
    const __m512 v = _mm512_sub_ps(u, _mm512_set1_ps(1.0f));
    c = _mm512_sub_ps(_mm512_set1_ps(1.0f), _mm512_mul_ps(v, v));
  }
  return _mm512_mul_ps(c, scale);
}

// The triangle fold of the lanes above 1 (a NaN lane stays NaN).
inline __m512 FoldAboveOne(__m512 a) {
  return Select(_mm512_cmp_ps_mask(a, _mm512_set1_ps(1.0f), _CMP_GT_OQ), FoldLanes(a), a);
}

struct Fields {
  explicit Fields(const YSaturator& s)
      : gain(_mm512_set1_ps(s.gain)),
        top(_mm512_set1_ps(s.top)),
        drive(_mm512_set1_ps(s.driveFactor)),
        scale(_mm512_set1_ps(s.scale)),
        amount(_mm512_set1_ps(s.amount)),
        foldScale(_mm512_set1_ps(s.limitedDrive)),
        headroom(_mm512_set1_ps(1.0f - s.amount)),
        mix(_mm512_set1_ps(s.mix)),
        keep(_mm512_set1_ps(1.0f - s.mix)),
        weight(_mm512_set1_ps(s.evenFactor)) {}
  __m512 gain, top, drive, scale, amount, foldScale, headroom, mix, keep, weight;
};

template <Curve C, Variant V>
inline __m512 MagnitudeLanes(const Fields& k, __m512 a) {
  const __m512 one = _mm512_set1_ps(1.0f);
  if constexpr (V == avx2::Clip) {
    // A lane from 1 on takes the top value, so its curve is taken at 1 (a NaN lane stays NaN).
    const __m512 curve = _mm512_mul_ps(ShapeLanes<C>(_mm512_min_ps(one, a), k.drive, k.scale), k.gain);
    return Select(_mm512_cmp_ps_mask(a, one, _CMP_GE_OQ), k.top, curve);
  } else if constexpr (V == avx2::Fold) {
    return _mm512_mul_ps(ShapeLanes<C>(FoldAboveOne(a), k.drive, k.scale), k.gain);
  } else {
    const __m512 linear = _mm512_mul_ps(a, k.gain);
    __m512 r = _mm512_sub_ps(a, k.amount);
    if constexpr (V == avx2::KneeFold) {
      const __m512 folded = _mm512_mul_ps(FoldAboveOne(_mm512_mul_ps(r, k.foldScale)), k.headroom);
      r = Select(_mm512_cmp_ps_mask(a, one, _CMP_GT_OQ), folded, r);
    } else {
      // A lane from 1 on takes the top value: its curve is taken within the knee's reach.
      r = _mm512_min_ps(r, k.headroom);
    }
    // A lane below the amount never reaches the curve with a negative r.
    const __mmask16 below = _mm512_cmp_ps_mask(a, k.amount, _CMP_NGE_UQ);
    r = _mm512_maskz_mov_ps(static_cast<__mmask16>(~below), r);
    __m512 curve = _mm512_mul_ps(_mm512_add_ps(ShapeLanes<C>(r, k.drive, k.scale), k.amount), k.gain);
    if constexpr (V == avx2::Knee) curve = Select(_mm512_cmp_ps_mask(a, one, _CMP_GE_OQ), k.top, curve);
    return Select(below, linear, curve);
  }
}

// The output stage on sixteen samples x: the shaped value takes the sign of x and is blended with
// it, plus the even-harmonic term.
template <Curve C, Variant V, bool EvenTerm>
inline __m512 SaturatedLanes(const Fields& k, __m512 x) {
  const __m512 m = MagnitudeLanes<C, V>(k, _mm512_abs_ps(x));
  const __m512 y = WithSignOf(x, m);
  __m512 shaped = y;
  if constexpr (EvenTerm) {
    const __m512 e = _mm512_min_ps(_mm512_abs_ps(y), _mm512_abs_ps(_mm512_sub_ps(y, x)));
    shaped = _mm512_add_ps(y, _mm512_mul_ps(k.weight, _mm512_mul_ps(e, e)));
  }
  return _mm512_add_ps(_mm512_mul_ps(x, k.keep), _mm512_mul_ps(shaped, k.mix));
}

}  // namespace
}  // namespace avx512
