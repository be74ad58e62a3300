#include "dsp/kernels/sse2/ExpLogLanes.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "dsp/kernels/sse2/Sse2Lanes.h"

namespace sse2 {

int ExpScaledFloat(float* output, const float* input, int count, float scale) {
  const __m128 k = _mm_set1_ps(scale);
  MapFloats(output, input, count, [&](__m128 x) { return ExpLanes(_mm_mul_ps(x, k)); });
  return 0;
}

int LogFloat(float* output, const float* input, int count) {
  MapFloats(output, input, count, [](__m128 x) { return LogLanes(x); });
  return 0;
}

}  // namespace sse2
