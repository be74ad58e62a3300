#pragma once

#include "dsp/kernels/KernelSignatures.h"

// The AVX-512 saturation kernels of the curve kinds 1 to 6, for the build's kernel selector: each
// kind's clip, fold, knee and knee-fold forms (each choosing per call between its body with the
// even-harmonic term and its body without), then its anti-aliased form, null where that is the
// AVX2 build's routine. Kinds 7 and 8 fold the curves of 1 and 6.
namespace avx512 {

struct SaturationForms {
  SaturationKernel* clip;
  SaturationKernel* fold;
  SaturationKernel* knee;
  SaturationKernel* kneeFold;
  SaturationKernel* antialiased;
};

extern const SaturationForms PolynomialSaturation;
extern const SaturationForms QuadraticSaturation;
extern const SaturationForms RationalSaturation;
extern const SaturationForms TanhSaturation;
extern const SaturationForms RationalTanhSaturation;
extern const SaturationForms ArctanSaturation;

}  // namespace avx512
