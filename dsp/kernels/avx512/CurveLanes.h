#pragma once

// Lane helpers of the AVX-512 curve, double and resampler bodies: sixteen floats or eight doubles
// a step, the last few through masked loads and stores, so every element takes the same
// operations wherever it falls and nothing past the last element is read or written. Only
// AVX-512 sources include this file: everything here has internal linkage.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include "dsp/kernels/LaneOperations.h"
#include "dsp/kernels/avx512/Lanes512.h"

namespace avx512 {
namespace {

// Sixteen floats a step, and their operations for the bodies shared with the AVX2 build; a mask
// is a lane mask.
struct FloatLanes16 {
  using Mask = __mmask16;
  KELVORY_FUSED_FLOAT_LANES(_mm512, 512, _mm512_cmp_ps_mask)
  static V LoadTail(const float* at, int n) { return _mm512_maskz_loadu_ps(FirstLanes16(n), at); }
  static void StoreTail(float* at, V v, int n) { _mm512_mask_storeu_ps(at, FirstLanes16(n), v); }
  // The 14-bit estimate.
  static V Reciprocal(V q) { return _mm512_rcp14_ps(q); }
  static V Abs(V x) { return _mm512_abs_ps(x); }
  // m with the sign bit of x (no DQ: through the integer lanes).
  static V WithSignOf(V x, V m) {
    const __m512i sign = _mm512_and_si512(_mm512_castps_si512(x), _mm512_set1_epi32(static_cast<int>(0x80000000u)));
    return _mm512_castsi512_ps(_mm512_or_si512(_mm512_castps_si512(m), sign));
  }
  static V Nearest(V v) { return _mm512_roundscale_ps(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }
  static Mask Either(Mask a, Mask b) { return static_cast<Mask>(a | b); }
  static V Select(Mask m, V a, V b) { return _mm512_mask_blend_ps(m, b, a); }
  static bool Any(Mask m) { return m != 0; }
  static bool All(Mask m) { return m == 0xffff; }
  static V Where(Mask m, V v) { return _mm512_maskz_mov_ps(m, v); }
  static V WhereNot(Mask m, V v) { return _mm512_maskz_mov_ps(static_cast<Mask>(~m), v); }
};

struct DoubleLanes8 {
  using V = __m512d;
  using Mask = __mmask8;
  KELVORY_FUSED_LANES(_mm512, pd, double, _mm512_cmp_pd_mask)
  static V LoadTail(const double* at, int n) { return _mm512_maskz_loadu_pd(FirstLanes8(n), at); }
  static void StoreTail(double* at, V v, int n) { _mm512_mask_storeu_pd(at, FirstLanes8(n), v); }
};

// output[i] = map(input[i]) a group at a time, the last few masked. Each group is loaded before it
// is stored, so output may be input.
template <typename Lanes, typename T, typename Map>
inline void MapGroups512(T* output, const T* input, int count, Map map) {
  constexpr int w = Lanes::Width;
  int i = 0;
  for (; i + w <= count; i += w) Lanes::Store(output + i, map(Lanes::Load(input + i)));
  if (i < count) Lanes::StoreTail(output + i, map(Lanes::LoadTail(input + i, count - i)), count - i);
}

KELVORY_MAP_LANES(MapGroups512, FloatLanes16, DoubleLanes8)

// The positions start + i·step of eight elements from their indices, each rounded once from one
// fused step. The indices are whole numbers, exact however they are reached.
inline __m512d Positions(__m512d index, __m512d start, __m512d step) { return _mm512_fmadd_pd(index, step, start); }

inline __m512d FirstIndices() { return _mm512_setr_pd(0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0); }

// The ramps take sixteen positions a step, the second eight's indices from the first's, so the
// loop carries one addition per sixteen positions: with one per eight, the latency of that chain
// alone held a double ramp to the AVX2 body's speed.
inline __m512d EightOn(__m512d index) { return _mm512_add_pd(index, _mm512_set1_pd(8.0)); }
inline __m512d SixteenOn(__m512d index) { return _mm512_add_pd(index, _mm512_set1_pd(16.0)); }

// A ramp of float output: sixteen positions a step, in double, to evaluate (which takes and gives
// sixteen floats, or with EvaluateInDouble eight doubles at a time).
template <bool EvaluateInDouble, typename Map>
inline void RampCurve(float* output, int count, double start, double step, Map evaluate) {
  const __m512d s = _mm512_set1_pd(start), d = _mm512_set1_pd(step);
  __m512d index = FirstIndices();
  for (int i = 0; i < count; i += 16) {
    const __m512d low = Positions(index, s, d);
    const __m512d high = Positions(EightOn(index), s, d);
    index = SixteenOn(index);
    __m512 values;
    if constexpr (EvaluateInDouble) {
      values = FloatsFromDoubles(evaluate(low), evaluate(high));
    } else {
      values = evaluate(FloatsFromDoubles(low, high));
    }
    if (i + 16 <= count) {
      FloatLanes16::Store(output + i, values);
    } else {
      FloatLanes16::StoreTail(output + i, values, count - i);
    }
  }
}

// A ramp of double output, always evaluated in double: two groups of eight a step, then the last
// (up to fifteen) eight at a time, the last few masked.
template <bool EvaluateInDouble = true, typename Map>
inline void RampCurve(double* output, int count, double start, double step, Map evaluate) {
  const __m512d s = _mm512_set1_pd(start), d = _mm512_set1_pd(step);
  __m512d index = FirstIndices();
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m512d low = evaluate(Positions(index, s, d));
    const __m512d high = evaluate(Positions(EightOn(index), s, d));
    index = SixteenOn(index);
    DoubleLanes8::Store(output + i, low);
    DoubleLanes8::Store(output + i + 8, high);
  }
  for (; i < count; i += 8) {
    const __m512d values = evaluate(Positions(index, s, d));
    index = EightOn(index);
    if (i + 8 <= count) {
      DoubleLanes8::Store(output + i, values);
    } else {
      DoubleLanes8::StoreTail(output + i, values, count - i);
    }
  }
}

}  // namespace
}  // namespace avx512
