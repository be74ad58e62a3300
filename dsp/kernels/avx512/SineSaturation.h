#pragma once

#include "dsp/kernels/KernelSignatures.h"

// The AVX-512 saturation kernels of the sine curve: four wrappers, each running its _Asymmetric
// body (with the even term) when the record's weight is above 1e-8 and its _Symmetric body
// otherwise. They may only run where the processor level is 9; the selector hands them out, and
// tests and benchmarks call them by name.
namespace avx512 {

SaturationKernel SaturateSineClip, SaturateSineFold, SaturateSineKnee, SaturateSineKneeFold;
SaturationKernel SaturateSineClip_Asymmetric, SaturateSineClip_Symmetric;
SaturationKernel SaturateSineFold_Asymmetric, SaturateSineFold_Symmetric;
SaturationKernel SaturateSineKnee_Asymmetric, SaturateSineKnee_Symmetric;
SaturationKernel SaturateSineKneeFold_Asymmetric, SaturateSineKneeFold_Symmetric;

}  // namespace avx512
