#pragma once

// The one-pole filter of the AVX2 build, for its body and for the AVX-512 body's last samples.
// Only those sources include this file: everything here has internal linkage.

#include <immintrin.h>

#include "dsp/kernels/avx2/SectionStep4.h"

namespace avx2 {
namespace {

// y = gain·x + pole·y: four samples per step from the last output, then pairs, then one.
inline double OnePoleSteps(float* output, const float* input, int count, double gain, double pole, double state) {
  const double g = gain;
  const double k = pole;
  double y = state;
  int i = 0;
  if (count >= 4) {
    const double k2 = k * k;
    const double k3 = k2 * k;
    const double k4 = k3 * k;
    const double gk = g * k;
    const double gk2 = g * k2;
    const double gk3 = g * k3;
    const __m256d byX0 = _mm256_set_pd(gk3, gk2, gk, g);
    const __m256d byX1 = _mm256_set_pd(gk2, gk, g, 0.0);
    const __m256d byX2 = _mm256_set_pd(gk, g, 0.0, 0.0);
    const __m256d byX3 = _mm256_set_pd(g, 0.0, 0.0, 0.0);
    const __m256d byY = _mm256_set_pd(k4, k3, k2, k);
    __m256d last = _mm256_set1_pd(y);
    for (; i + 4 <= count; i += 4) {
      const __m256d x = Load4(input + i);
      __m256d next = _mm256_mul_pd(_mm256_permute4x64_pd(x, 0x00), byX0);
      next = _mm256_fmadd_pd(_mm256_permute4x64_pd(x, 0x55), byX1, next);
      next = _mm256_fmadd_pd(_mm256_permute4x64_pd(x, 0xaa), byX2, next);
      next = _mm256_fmadd_pd(_mm256_permute4x64_pd(x, 0xff), byX3, next);
      next = _mm256_fmadd_pd(last, byY, next);
      Store4(output + i, next);
      last = Lane3(next);
    }
    y = _mm_cvtsd_f64(_mm256_castpd256_pd128(last));
    for (; i + 2 <= count; i += 2) {
      const double x0 = input[i];
      const double x1 = input[i + 1];
      const double first = MulAdd(y, k, g * x0);
      const double second = MulAdd(y, k2, MulAdd(x1, g, x0 * gk));
      output[i] = static_cast<float>(first);
      output[i + 1] = static_cast<float>(second);
      y = second;
    }
  }
  for (; i < count; ++i) {
    y = MulAdd(static_cast<double>(input[i]), g, k * y);
    output[i] = static_cast<float>(y);
  }
  return y;
}

}  // namespace
}  // namespace avx2
