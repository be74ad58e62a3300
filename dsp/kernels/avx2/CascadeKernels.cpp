// AVX2 body of the filter-cascade kernel: a channel through a cascade of sections in chunks of
// double samples, section by section or two sections at a time as fourth-order pairs, as the SSE2
// body does. Runs of sections and of pairs are staged here; a last single section runs through
// the table.

#include <immintrin.h>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/CascadeChunks.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/CascadeStages.h"

namespace avx2 {

namespace {

// The cascade frame's AVX2 parts; counts are multiples of 4.
struct Avx2Cascade : StagedCascadeRuns {
  static constexpr int kChunkLength = ChunkLength;
  static constexpr int kAlignment = 32;

  static void Widen(const float* input, double* output, int count) {
    for (int i = 0; i < count; i += 4) _mm256_store_pd(output + i, _mm256_cvtps_pd(_mm_loadu_ps(input + i)));
  }
  static void Narrow(const double* input, float* output, int count) {
    for (int i = 0; i < count; i += 4) _mm_storeu_ps(output + i, _mm256_cvtpd_ps(_mm256_load_pd(input + i)));
  }
  // An input that is not finite enters the pairs as 0, as in the per-sample chain, so it cannot
  // poison the pairs' memory.
  static void ZeroNonFinite(double* samples, int count) {
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d largest = _mm256_set1_pd(1.7976931348623157e308);
    for (int i = 0; i < count; i += 4) {
      const __m256d x = _mm256_load_pd(samples + i);
      const __m256d finite = _mm256_cmp_pd(_mm256_andnot_pd(sign, x), largest, _CMP_LE_OQ);
      _mm256_store_pd(samples + i, _mm256_and_pd(x, finite));
    }
  }
};

}  // namespace

void FilterCascadeKernel(YFilterSection* sections, YFilterSectionState* states, int sectionCount, const float* input,
                         float* output, int sampleCount, bool allowPairs) {
  RunCascadeInChunks<Avx2Cascade>(sections, states, sectionCount, input, output, sampleCount, allowPairs);
}

}  // namespace avx2
