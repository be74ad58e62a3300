// The inline exponential, logarithm and power lanes over a block: groups of 8, one group of 4, and
// the library's functions for the last count mod 4.

#include <cmath>
#include <immintrin.h>

#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/WaveLanes.h"

namespace avx2 {
namespace {

template <typename Lanes, typename One>
void RunGroups(float* output, const float* a, const float* b, int count, Lanes lanes, One one) {
  int i = 0;
  for (; i + 8 <= count; i += 8) _mm256_storeu_ps(output + i, lanes(_mm256_loadu_ps(a + i), _mm256_loadu_ps(b + i)));
  if (i + 4 <= count) {
    StoreFour(output + i, lanes(LoadFour(a + i), LoadFour(b + i)));
    i += 4;
  }
  for (; i < count; ++i) output[i] = one(a[i], b[i]);
}

}  // namespace

void VectorExpFloat(float* output, const float* input, int count) {
  RunGroups(
      output, input, input, count, [](__m256 x, __m256) { return ExpLanes(x); },
      [](float x, float) { return std::exp(x); });
}

void VectorLogFloat(float* output, const float* input, int count) {
  RunGroups(
      output, input, input, count, [](__m256 x, __m256) { return ShortSeriesLogLanes(x); },
      [](float x, float) { return std::log(x); });
}

void VectorPowFloat(float* output, const float* base, const float* exponent, int count) {
  RunGroups(
      output, base, exponent, count, [](__m256 h, __m256 k) { return ShortSeriesPowerLanes(h, k); },
      [](float h, float k) { return std::pow(h, k); });
}

}  // namespace avx2
