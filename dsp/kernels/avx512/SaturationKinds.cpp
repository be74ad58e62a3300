// AVX-512 saturation kernels of the curve kinds 1 to 6. A block goes sixteen samples at a time,
// then through one group of eight and one of four of the AVX2 lanes themselves (each group loaded
// before it is stored, so output may be input), and its last count mod 4 samples one at a time
// through the per-sample forms, with true quotients and the library's tanh and atan. So a
// sample's last bits may depend on where it falls in the block (the estimates and the approximated
// functions differ there), never on its neighbours.

// First, so that its warning setting holds where the intrinsics' header is read.
#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include <tuple>

#include "dsp/kernels/avx2/AntialiasedSaturation.h"
#include "dsp/kernels/avx2/Avx2Lanes.h"
#include "dsp/kernels/avx2/SaturationLanes.h"
#include "dsp/kernels/avx512/SaturationFrame512.h"
#include "dsp/kernels/avx512/SaturationLanes512.h"
#include "dsp/saturation/SaturatorCurves.h"

namespace avx512 {

namespace {

// The per-sample curve of each lane curve, in the order of avx2::Curve.
template <Curve C>
using SampleCurve = std::tuple_element_t<C, std::tuple<saturation::SineCurve, saturation::PolynomialCurve,
                                                       saturation::ParabolaCurve, saturation::RationalCurve,
                                                       saturation::TanhCurve, saturation::RationalTanhCurve,
                                                       saturation::AtanCurve>>;

template <Curve C, Variant V>
inline float MagnitudeOne(const YSaturator& s, float a) {
  using K = SampleCurve<C>;
  if constexpr (V == avx2::Clip) return saturation::ClipMagnitude<K>(s, a);
  if constexpr (V == avx2::Fold) return saturation::FoldMagnitude<K>(s, a);
  if constexpr (V == avx2::Knee) return saturation::KneeMagnitude<K>(s, a);
  return saturation::KneeFoldMagnitude<K>(s, a);
}

template <Curve C, Variant V, bool EvenTerm>
void Groups(const YSaturator& s, const float* input, float* output, int count) {
  int i = 0;
  const Fields k(s);
  for (; i + 16 <= count; i += 16) {
    const __m512 y = SaturatedLanes<C, V, EvenTerm>(k, _mm512_loadu_ps(input + i));
    _mm512_storeu_ps(output + i, y);
  }
  if (count - i >= 4) {
    const avx2::Fields k8(s);
    if (count - i >= 8) {
      const __m256 y = avx2::SaturatedLanes<C, V, EvenTerm>(k8, _mm256_loadu_ps(input + i));
      _mm256_storeu_ps(output + i, y);
      i += 8;
    }
    if (count - i >= 4) {
      const __m256 x = avx2::FloatLanes::LoadTail(input + i, 4);
      const __m256 y = avx2::SaturatedLanes<C, V, EvenTerm>(k8, x);
      avx2::FloatLanes::StoreTail(output + i, y, 4);
      i += 4;
    }
  }
  for (; i < count; ++i) {
    const float x = input[i];
    output[i] = saturation::Output(s, x, MagnitudeOne<C, V>(s, std::fabs(x)), EvenTerm);
  }
}

// The wrapper of a form: its body with the even term or without, chosen once per call.
template <Curve C, Variant V>
void Saturate(const YSaturator* s, YSaturatorState*, const float* input, float* output, int count) {
  if (saturation::WithEvenTerm(*s)) {
    Groups<C, V, true>(*s, input, output, count);
  } else {
    Groups<C, V, false>(*s, input, output, count);
  }
}

template <Curve C>
constexpr SaturationForms FormsOf(SaturationKernel* antialiased) {
  return {{antialiased, &Saturate<C, avx2::Clip>, &Saturate<C, avx2::Fold>, &Saturate<C, avx2::Knee>,
           &Saturate<C, avx2::KneeFold>}};
}

}  // namespace

// The anti-aliased rational form is the AVX2 build's routine.
constinit const SaturationForms PolynomialSaturationForms =
    FormsOf<avx2::Cubic>(&avx2::SaturateAntialiased<avx2::Cubic>);
constinit const SaturationForms QuadraticSaturationForms =
    FormsOf<avx2::Quadratic>(&avx2::SaturateAntialiased<avx2::Quadratic>);
constinit const SaturationForms RationalSaturationForms = FormsOf<avx2::Rational>(nullptr);
constinit const SaturationForms TanhSaturationForms = FormsOf<avx2::Tanh>(&avx2::SaturateAntialiased<avx2::Tanh>);
constinit const SaturationForms RationalTanhSaturationForms =
    FormsOf<avx2::RationalTanh>(&avx2::SaturateAntialiased<avx2::RationalTanh>);
constinit const SaturationForms ArctanSaturationForms = FormsOf<avx2::Atan>(&avx2::SaturateAntialiased<avx2::Atan>);

}  // namespace avx512
