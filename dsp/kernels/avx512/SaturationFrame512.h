#pragma once

// What the AVX-512 saturation kernels of every curve kind share: the record's values broadcast
// once per call, the triangle fold, the sign of the input given back, the output stage, the block
// driver and the wrapper that picks a body by the even-term weight. A kind describes its shaped
// magnitude in a Shape (below) and lists its kernels in a SaturationForms. The helpers have
// internal linkage; only AVX-512 sources include this file.

#include <cmath>
#include <cstring>

#include "dsp/kernels/KernelSignatures.h"
#include "dsp/kernels/avx512/Avx512Intrinsics.h"
#include "dsp/saturation/SaturatorCurves.h"
#include "dsp/saturation/YSaturator.h"

namespace avx512 {

// The kernels of one curve kind, in the order of saturation::Form; a null entry takes the AVX2
// build's kernel of that form.
struct SaturationForms {
  SaturationKernel* kernels[saturation::FormCount];
};

#define SATURATION_KIND(kind, forms) extern const SaturationForms forms;
#include "dsp/kernels/avx512/SaturationKindList.h"
#undef SATURATION_KIND

namespace {

// The record's fields as one call reads them, in sixteen lanes.
struct SaturationFields {
  explicit SaturationFields(const YSaturator& s)
      : inputScale(_mm512_set1_ps(s.driveFactor)),
        curveScale(_mm512_set1_ps(s.scale)),
        gain(_mm512_set1_ps(s.gain)),
        peak(_mm512_set1_ps(s.scale * s.gain)),
        top(_mm512_set1_ps(s.top)),
        amount(_mm512_set1_ps(s.amount)),
        foldScale(_mm512_set1_ps(s.limitedDrive)),
        kneeReach(_mm512_set1_ps(__builtin_fmaf(-s.amount, s.driveFactor, s.driveFactor))),
        mix(_mm512_set1_ps(s.mix)),
        keep(_mm512_set1_ps(1.0f - s.mix)),
        weight(_mm512_set1_ps(s.evenFactor)) {}
  // peak = curveScale × gain; kneeReach = inputScale × (1 − amount), the input scale of the folded
  // excess over the knee.
  __m512 inputScale, curveScale, gain, peak, top, amount, foldScale, kneeReach, mix, keep, weight;
};

// The same two products for the samples taken one at a time, rounded as the lanes have them.
inline float PeakOf(const YSaturator& s) { return s.scale * s.gain; }
inline float KneeReachOf(const YSaturator& s) { return __builtin_fmaf(-s.amount, s.driveFactor, s.driveFactor); }

// The triangle fold of every lane (x ≥ 0): 1 − r for an odd integer part, r for an even one. The
// lanes are limited to 2^24 first, from where every float is an even integer (which folds to 0),
// so no conversion leaves the integer range; a NaN lane becomes 0 (its sample stays NaN through
// the output stage).
inline __m512 FoldLanes(__m512 x) {
  const __m512 limited = _mm512_min_ps(x, _mm512_set1_ps(16777216.0f));
  const __m512i n = _mm512_cvttps_epi32(limited);
  const __m512 r = _mm512_sub_ps(limited, _mm512_cvtepi32_ps(n));
  const __mmask16 odd = _mm512_test_epi32_mask(n, _mm512_set1_epi32(1));
  return _mm512_mask_sub_ps(r, odd, _mm512_set1_ps(1.0f), r);
}

// The magnitude m negated where v < 0 (a negative zero counts as positive).
inline __m512 WithSignOf(__m512 v, __m512 m) {
  const __mmask16 negative = _mm512_cmp_ps_mask(v, _mm512_setzero_ps(), _CMP_LT_OQ);
  const __m512i bits = _mm512_castps_si512(m);
  return _mm512_castsi512_ps(
      _mm512_mask_xor_epi32(bits, negative, bits, _mm512_set1_epi32(static_cast<int>(0x80000000u))));
}

// The output stage of the lanes: m × (y + k·e²) + v × (1 − m), e = min(|y|, |y − v|), the even
// term fused into y and the last step fused.
template <bool EvenTerm>
inline __m512 MixLanes(const SaturationFields& k, __m512 v, __m512 y) {
  __m512 wet = y;
  if constexpr (EvenTerm) {
    const __m512 e = _mm512_min_ps(_mm512_abs_ps(y), _mm512_abs_ps(_mm512_sub_ps(y, v)));
    wet = _mm512_fmadd_ps(k.weight, _mm512_mul_ps(e, e), y);
  }
  return _mm512_fmadd_ps(k.mix, wet, _mm512_mul_ps(v, k.keep));
}

// The output stage of a sample taken alone: ((y − v) + k·e²) × m + v, both steps fused.
template <bool EvenTerm>
inline float MixOne(const YSaturator& s, float v, float y) {
  const float d = y - v;
  if constexpr (!EvenTerm) return __builtin_fmaf(d, s.mix, v);
  const float e = std::fmin(std::fabs(y), std::fabs(d));
  return __builtin_fmaf(__builtin_fmaf(e * e, s.evenFactor, d), s.mix, v);
}

// A Shape gives the shaped magnitude of a = |v|: Shape::Lanes(fields, a) on sixteen lanes, without
// branches, and Shape::One(record, a) for one sample. All but the last count mod 4 samples go
// through the lanes (sixteen at a time, the 4, 8 or 12 left through one group in a local block),
// the last count mod 4 one at a time. Each group is loaded before it is stored, so output may be
// input.
template <class Shape, bool EvenTerm>
void RunSaturation(const YSaturator& s, const float* input, float* output, int count) {
  if (count <= 0) return;
  const SaturationFields k(s);
  const auto lanes = [&](__m512 v) {
    return MixLanes<EvenTerm>(k, v, WithSignOf(v, Shape::Lanes(k, _mm512_abs_ps(v))));
  };
  const int grouped = count - count % 4;
  int i = 0;
  for (; i + 16 <= grouped; i += 16) _mm512_storeu_ps(output + i, lanes(_mm512_loadu_ps(input + i)));
  if (i < grouped) {
    alignas(64) float block[16] = {};
    const std::size_t bytes = static_cast<std::size_t>(grouped - i) * sizeof(float);
    std::memcpy(block, input + i, bytes);
    _mm512_store_ps(block, lanes(_mm512_load_ps(block)));
    std::memcpy(output + i, block, bytes);
  }
  for (i = grouped; i < count; ++i) {
    const float v = input[i];
    const float m = Shape::One(s, std::fabs(v));
    output[i] = MixOne<EvenTerm>(s, v, v < 0.0f ? -m : m);
  }
}

// A wrapper's choice, once per call: the body with the even term when the weight, widened to
// double, is above 1e-8, else the body without it (also for a NaN weight).
inline void RunBodyFor(SaturationKernel& asymmetric, SaturationKernel& symmetric, const YSaturator* s,
                       YSaturatorState* state, const float* input, float* output, int count) {
  if (saturation::WithEvenTerm(*s)) {
    asymmetric(s, state, input, output, count);
  } else {
    symmetric(s, state, input, output, count);
  }
}

}  // namespace
}  // namespace avx512
