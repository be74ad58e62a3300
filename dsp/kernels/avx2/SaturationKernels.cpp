// AVX2 body of the saturation-kernel selector and the block kernels it hands out for every curve
// kind: the clip, fold, knee and knee-fold forms eight samples at a time, the last 0 to 7 through
// masked loads and stores, so a sample's value does not depend on where a block ends. The
// anti-aliased forms go one sample at a time by nature: those of the rational, tanh, rational-tanh
// and atan curves are here, in double with fused products; the sine, cubic and quadratic ones
// are the SSE2 build's kernels.
//
// The arithmetic is the SSE2 groups' operation for operation, but for the sine series, whose
// products are fused with their sums (a step or two of a float from the SSE2 one); the quotients, from a reciprocal estimate and one
// fused Newton step; and tanh and atan, inline lanes where the SSE2 groups call the library per
// lane (a few float steps apart).

#include <immintrin.h>

#include <cmath>

#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/AntialiasedSaturation.h"
#include "dsp/kernels/avx2/Avx2Lanes.h"
#include "dsp/kernels/avx2/SaturationLanes.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "dsp/saturation/YSaturator.h"

namespace avx2 {

namespace {

template <Curve C, Variant V, bool EvenTerm>
void Groups(const YSaturator& s, const float* input, float* output, int count) {
  const Fields k(s);
  MapLanes(output, input, count, [&](__m256 x) { return SaturatedLanes<C, V, EvenTerm>(k, x); });
}

template <Curve C, Variant V>
void Saturate(const YSaturator* s, YSaturatorState*, const float* input, float* output, int count) {
  // The even-harmonic term is left out altogether at a weight of 1e-8 or less.
  if (static_cast<double>(s->evenFactor) > 1e-8) {
    Groups<C, V, true>(*s, input, output, count);
  } else {
    Groups<C, V, false>(*s, input, output, count);
  }
}

template <Curve C>
constexpr SaturationKernel* Forms[4] = {&Saturate<C, Clip>, &Saturate<C, Fold>, &Saturate<C, Knee>,
                                        &Saturate<C, KneeFold>};

// The forms of each curve kind 0 to 6; kinds 7 and 8 fold the curves of 1 and 6.
constexpr SaturationKernel* const* CurveForms[7] = {Forms<Sine>,     Forms<Cubic>,        Forms<Quadratic>, Forms<Rational>,
                                                    Forms<Tanh>,     Forms<RationalTanh>, Forms<Atan>};

// Kinds 3 to 6 by their curve; the others are the SSE2 build's.
constexpr SaturationKernel* AntialiasedForms[7] = {nullptr,
                                                   nullptr,
                                                   nullptr,
                                                   &SaturateAntialiased<Rational>,
                                                   &SaturateAntialiased<Tanh>,
                                                   &SaturateAntialiased<RationalTanh>,
                                                   &SaturateAntialiased<Atan>};

}  // namespace

SaturationKernel* SaturationKernelSelector(bool antiAliased, bool driven, bool folded, int kind) {
  if (kind < 0 || kind > 8) return nullptr;
  const int curve = kind == 7 ? 1 : kind == 8 ? 6 : kind;
  if (antiAliased) {
    SaturationKernel* const own = AntialiasedForms[curve];
    return own != nullptr ? own : sse2::SaturationKernelSelector(true, driven, folded, kind);
  }
  return CurveForms[curve][(driven ? 2 : 0) + (folded ? 1 : 0)];
}

}  // namespace avx2
