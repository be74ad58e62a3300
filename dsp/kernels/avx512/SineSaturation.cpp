// The AVX-512 saturation kernels of the sine curve: sin(S·u) scaled, u = |v|, clipped at the
// ceiling from 1 on, folded, or above a linear knee. The lanes take the vector sine, the last
// count mod 4 samples the library's.

#include "dsp/kernels/avx512/SineSaturation.h"

#include <cmath>

#include "dsp/kernels/avx512/Avx512Intrinsics.h"
#include "dsp/kernels/avx512/SaturationFrame512.h"
#include "dsp/kernels/avx512/SinCosLanes512.h"

namespace avx512 {
namespace {

// sin(S·t) times P × G.
inline __m512 PeakSineLanes(const SaturationFields& k, __m512 t) {
  return _mm512_mul_ps(k.peak, VectorSin(_mm512_mul_ps(k.inputScale, t)));
}
inline float PeakSineOne(const YSaturator& s, float t) { return PeakOf(s) * std::sin(s.driveFactor * t); }

// G × (b + P × sin(argument)), the sum fused.
inline __m512 KneeCurveLanes(const SaturationFields& k, __m512 argument) {
  return _mm512_mul_ps(k.gain, _mm512_fmadd_ps(k.curveScale, VectorSin(argument), k.amount));
}
inline float KneeCurveOne(const YSaturator& s, float argument) {
  return s.gain * __builtin_fmaf(s.scale, std::sin(argument), s.amount);
}

// Below the amount (or NaN) the linear part G × u wins over the other candidates.
inline __m512 LinearBelowAmount(const SaturationFields& k, __m512 a, __m512 other) {
  return _mm512_mask_blend_ps(_mm512_cmp_ps_mask(a, k.amount, _CMP_NGE_UQ), other, _mm512_mul_ps(k.gain, a));
}

// From 1 on, the ceiling.
inline __m512 CeilingFromOne(const SaturationFields& k, __m512 a, __m512 other) {
  return _mm512_mask_blend_ps(_mm512_cmp_ps_mask(a, _mm512_set1_ps(1.0f), _CMP_GE_OQ), other, k.top);
}

struct Clip {
  static __m512 Lanes(const SaturationFields& k, __m512 a) { return CeilingFromOne(k, a, PeakSineLanes(k, a)); }
  static float One(const YSaturator& s, float a) { return a >= 1.0f ? s.top : PeakSineOne(s, a); }
};

// The lanes fold every magnitude, a sample alone only those above 1; [0, 1] folds to itself.
struct Fold {
  static __m512 Lanes(const SaturationFields& k, __m512 a) { return PeakSineLanes(k, FoldLanes(a)); }
  static float One(const YSaturator& s, float a) { return PeakSineOne(s, a > 1.0f ? saturation::Fold(a) : a); }
};

struct Knee {
  static __m512 Lanes(const SaturationFields& k, __m512 a) {
    const __m512 curve = KneeCurveLanes(k, _mm512_mul_ps(k.inputScale, _mm512_sub_ps(a, k.amount)));
    return LinearBelowAmount(k, a, CeilingFromOne(k, a, curve));
  }
  static float One(const YSaturator& s, float a) {
    if (!(a >= s.amount)) return s.gain * a;
    if (a >= 1.0f) return s.top;
    return KneeCurveOne(s, s.driveFactor * (a - s.amount));
  }
};

// The excess over the knee is folded after the fold scale and scaled back by 1 − amount, within
// the input scale. The lanes fold every excess; a sample alone up to 1 takes the excess as it is,
// the same where fold scale × (1 − amount) is 1 (the fold scale is not capped).
struct KneeFold {
  static __m512 Lanes(const SaturationFields& k, __m512 a) {
    const __m512 folded = FoldLanes(_mm512_mul_ps(_mm512_sub_ps(a, k.amount), k.foldScale));
    return LinearBelowAmount(k, a, KneeCurveLanes(k, _mm512_mul_ps(k.kneeReach, folded)));
  }
  static float One(const YSaturator& s, float a) {
    if (!(a >= s.amount)) return s.gain * a;
    const float excess = a - s.amount;
    if (a <= 1.0f) return KneeCurveOne(s, s.driveFactor * excess);
    return KneeCurveOne(s, KneeReachOf(s) * saturation::Fold(excess * s.limitedDrive));
  }
};

template <class Shape, bool EvenTerm>
void Body(const YSaturator* s, YSaturatorState*, const float* input, float* output, int count) {
  RunSaturation<Shape, EvenTerm>(*s, input, output, count);
}

}  // namespace

void SaturateSineClip_Asymmetric(const YSaturator* s, YSaturatorState* state, const float* input, float* output,
                                 int count) {
  Body<Clip, true>(s, state, input, output, count);
}
void SaturateSineClip_Symmetric(const YSaturator* s, YSaturatorState* state, const float* input, float* output,
                                int count) {
  Body<Clip, false>(s, state, input, output, count);
}
void SaturateSineFold_Asymmetric(const YSaturator* s, YSaturatorState* state, const float* input, float* output,
                                 int count) {
  Body<Fold, true>(s, state, input, output, count);
}
void SaturateSineFold_Symmetric(const YSaturator* s, YSaturatorState* state, const float* input, float* output,
                                int count) {
  Body<Fold, false>(s, state, input, output, count);
}
void SaturateSineKnee_Asymmetric(const YSaturator* s, YSaturatorState* state, const float* input, float* output,
                                 int count) {
  Body<Knee, true>(s, state, input, output, count);
}
void SaturateSineKnee_Symmetric(const YSaturator* s, YSaturatorState* state, const float* input, float* output,
                                int count) {
  Body<Knee, false>(s, state, input, output, count);
}
void SaturateSineKneeFold_Asymmetric(const YSaturator* s, YSaturatorState* state, const float* input, float* output,
                                     int count) {
  Body<KneeFold, true>(s, state, input, output, count);
}
void SaturateSineKneeFold_Symmetric(const YSaturator* s, YSaturatorState* state, const float* input, float* output,
                                    int count) {
  Body<KneeFold, false>(s, state, input, output, count);
}

void SaturateSineClip(const YSaturator* s, YSaturatorState* state, const float* input, float* output, int count) {
  RunBodyFor(SaturateSineClip_Asymmetric, SaturateSineClip_Symmetric, s, state, input, output, count);
}
void SaturateSineFold(const YSaturator* s, YSaturatorState* state, const float* input, float* output, int count) {
  RunBodyFor(SaturateSineFold_Asymmetric, SaturateSineFold_Symmetric, s, state, input, output, count);
}
void SaturateSineKnee(const YSaturator* s, YSaturatorState* state, const float* input, float* output, int count) {
  RunBodyFor(SaturateSineKnee_Asymmetric, SaturateSineKnee_Symmetric, s, state, input, output, count);
}
void SaturateSineKneeFold(const YSaturator* s, YSaturatorState* state, const float* input, float* output, int count) {
  RunBodyFor(SaturateSineKneeFold_Asymmetric, SaturateSineKneeFold_Symmetric, s, state, input, output, count);
}

// The anti-aliased form is the AVX2 build's.
constinit const SaturationForms SineSaturationForms = {
    {nullptr, &SaturateSineClip, &SaturateSineFold, &SaturateSineKnee, &SaturateSineKneeFold}};

}  // namespace avx512
