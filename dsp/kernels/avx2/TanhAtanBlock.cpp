// The inline tanh and atan lanes over a block, eight at a time and the last 0 to 7 masked.

#include <immintrin.h>

#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/TanhAtanLanes.h"

namespace avx2 {

void TanhFloat(float* output, const float* input, int count) {
  MapLanes(output, input, count, [](__m256 x) { return TanhLanes(x); });
}

void AtanFloat(float* output, const float* input, int count) {
  MapLanes(output, input, count, [](__m256 x) { return AtanLanes(x); });
}

}  // namespace avx2
