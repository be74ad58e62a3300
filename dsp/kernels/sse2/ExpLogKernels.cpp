/*
 * Applies exponentials and logarithms to whole arrays of floats. The float kernels pass an ExpLog
 * function to MapLanes, while the exponential with double output has its own loop, since each
 * input vector fills two output vectors.
 */
#include "dsp/kernels/sse2/ExpLogLanes.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "dsp/kernels/sse2/Sse2Lanes.h"

namespace sse2 {

int ExpScaledDouble(double* output, const float* input, int count, double scale) {
  const __m128d k = _mm_set1_pd(scale);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128 x = _mm_loadu_ps(input + i);
    // The floats are widened before they are multiplied by scale, so the exponent is formed in
    // double precision.
    _mm_storeu_pd(output + i, ExpLog::Exp(_mm_mul_pd(LowDoubles(x), k)));
    _mm_storeu_pd(output + i + 2, ExpLog::Exp(_mm_mul_pd(HighDoubles(x), k)));
  }
  for (; i < count; ++i) {
    _mm_store_sd(output + i, ExpLog::Exp(_mm_mul_sd(_mm_cvtss_sd(_mm_setzero_pd(), _mm_load_ss(input + i)), k)));
  }
  return 0;
}

int LogFloat(float* output, const float* input, int count) {
  MapLanes(output, input, count, [](__m128 x) { return ExpLog::Log(x); });
  return 0;
}

int Log2Float(float* output, const float* input, int count) {
  MapLanes(output, input, count, [](__m128 x) { return ExpLog::Log2(x); });
  return 0;
}

int Exp2Float(float* output, const float* input, int count) {
  MapLanes(output, input, count, [](__m128 x) { return ExpLog::Exp2(x); });
  return 0;
}

}  // namespace sse2
