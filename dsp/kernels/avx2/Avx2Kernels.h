#pragma once

#include "dsp/kernels/KernelSignatures.h"

// The AVX2 bodies of the kernel slots listed in Avx2BodyList.h; each has exactly its slot's type.
// They are built with AVX2, FMA and BMI2 and may only run where the processor level is 8 or more:
// only the kernel table (and tests and benchmarks that compare the builds) call them by name.
namespace avx2 {

#define AVX2_BODY(name) KernelType<KernelSlot::name> name;
#include "dsp/kernels/avx2/Avx2BodyList.h"
#undef AVX2_BODY

// Not a slot: the block form of the inline sine and cosine lanes the kernels share, so that tests
// and benchmarks can hold the lanes against the library's sine and cosine.
void SineCosineFloat(float* sine, float* cosine, const float* input, int count);
// Not slots either: the tanh and atan lanes of the saturation kernels over a block.
void TanhFloat(float* output, const float* input, int count);
void AtanFloat(float* output, const float* input, int count);
// Not slots: the exponential, logarithm and power lanes of the mode kernels over a block, groups of
// 8 and one of 4, the library's functions for the last count mod 4. Output may be input.
void VectorExpFloat(float* output, const float* input, int count);
void VectorLogFloat(float* output, const float* input, int count);
void VectorPowFloat(float* output, const float* base, const float* exponent, int count);

}  // namespace avx2
