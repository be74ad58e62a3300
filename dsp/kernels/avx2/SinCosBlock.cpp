// The vector sine and cosine over a block: groups of 8, one group of 4, and the library's sine and
// cosine for the last count mod 4.

#include <cmath>
#include <immintrin.h>

#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/SinCosLanes.h"

namespace avx2 {

void SineCosineFloat(float* sine, float* cosine, const float* input, int count) {
  int i = 0;
  __m256 s, c;
  for (; i + 8 <= count; i += 8) {
    SinCosLanes(_mm256_loadu_ps(input + i), s, c);
    _mm256_storeu_ps(sine + i, s);
    _mm256_storeu_ps(cosine + i, c);
  }
  if (i + 4 <= count) {
    const __m256i lanes = FirstLanes(4);
    SinCosLanes(_mm256_maskload_ps(input + i, lanes), s, c);
    _mm256_maskstore_ps(sine + i, lanes, s);
    _mm256_maskstore_ps(cosine + i, lanes, c);
    i += 4;
  }
  for (; i < count; ++i) {
    const float x = input[i];
    sine[i] = std::sin(x);
    cosine[i] = std::cos(x);
  }
}

}  // namespace avx2
