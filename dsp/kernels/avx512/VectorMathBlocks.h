#pragma once

// Not slots: the inline exponential, logarithm, power and sine of the AVX-512 bodies over a block,
// so that tests and benchmarks can hold the lanes against the AVX2 build's and the library's.
// Groups of 16, then one group of 8 and one of 4 (the AVX2 build's lanes), the last count mod 4
// through the library's single-precision functions. Output may be input, but for the sine's and
// cosine's. They may only run where the processor level is 9.
namespace avx512 {

void VectorExpFloat(float* output, const float* input, int count);
void VectorLogFloat(float* output, const float* input, int count);
void VectorPowFloat(float* output, const float* base, const float* exponent, int count);
void SineCosineFloat(float* sine, float* cosine, const float* input, int count);

}  // namespace avx512
