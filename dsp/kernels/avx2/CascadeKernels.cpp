// AVX2 body of the filter-cascade kernel: a channel through a cascade of sections in chunks of
// double samples, section by section or two sections at a time as fourth-order pairs, as the SSE2
// body does, with the sections run through the table.

#include <immintrin.h>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "platform/vector/PlatformVector.h"

namespace avx2 {

namespace {

constexpr int ChunkLength = 256;

// The pair's memory lives in the two section states: x[n−1], x[n−2] in the first's x1, x2,
// x[n−3], x[n−4] in the second's, and likewise y, as the per-sample chain keeps it.
void RunPair(YFilterSectionPair* pair, YFilterSectionState& first, YFilterSectionState& second, double* samples,
             int count) {
  YFilterSectionPairState memory{first.x1, first.x2, second.x1, second.x2, first.y1, first.y2, second.y1, second.y2};
  SimdKernelTable::Get<KernelSlot::SectionPairProcessDouble>()(pair, &memory, samples, count);
  first.x1 = memory.x1;
  first.x2 = memory.x2;
  second.x1 = memory.x3;
  second.x2 = memory.x4;
  first.y1 = memory.y1;
  first.y2 = memory.y2;
  second.y1 = memory.y3;
  second.y2 = memory.y4;
}

// Count is a multiple of 4.
void Widen(const float* input, double* output, int count) {
  for (int i = 0; i < count; i += 4) _mm256_store_pd(output + i, _mm256_cvtps_pd(_mm_loadu_ps(input + i)));
}
void Narrow(const double* input, float* output, int count) {
  for (int i = 0; i < count; i += 4) _mm_storeu_ps(output + i, _mm256_cvtpd_ps(_mm256_load_pd(input + i)));
}

// The pair kernel has no guard of its own: an input that is not finite enters as 0, as in the
// per-sample chain, so it cannot poison the pairs' memory.
void ZeroNonFinite(double* samples, int count) {
  const __m256d sign = _mm256_set1_pd(-0.0);
  const __m256d largest = _mm256_set1_pd(1.7976931348623157e308);
  for (int i = 0; i < count; i += 4) {
    const __m256d x = _mm256_load_pd(samples + i);
    const __m256d finite = _mm256_cmp_pd(_mm256_andnot_pd(sign, x), largest, _CMP_LE_OQ);
    _mm256_store_pd(samples + i, _mm256_and_pd(x, finite));
  }
}

}  // namespace

void FilterCascadeKernel(YFilterSection* sections, YFilterSectionState* states, int sectionCount, const float* input,
                         float* output, int sampleCount, bool allowPairs) {
  if (sampleCount <= 0) return;
  if (sectionCount <= 0) {
    if (input != output) platform::VectorCopy(input, output, sampleCount);
    return;
  }
  const bool pairForm = allowPairs && sections[0].pairingAllowed != 0;
  YFilterSection::EnterForm(sections, states, sectionCount, pairForm);
  if (sampleCount < 8) {
    YFilterSection::ProcessChainPerSample(sections, states, sectionCount, input, output, sampleCount, pairForm);
    return;
  }
  auto* const section = SimdKernelTable::Get<KernelSlot::SectionProcessDouble>();
  const bool pairs = pairForm && sectionCount >= 2;
  alignas(32) double work[2][ChunkLength];
  const int chunked = sampleCount & ~3;
  for (int done = 0; done < chunked; done += ChunkLength) {
    const int n = chunked - done < ChunkLength ? chunked - done : ChunkLength;
    double* current = work[0];
    double* other = work[1];
    Widen(input + done, current, n);
    int next = 0;
    if (pairs) {
      // The pair kernel runs in place on the buffer that holds the signal.
      ZeroNonFinite(current, n);
      for (; next + 1 < sectionCount; next += 2) {
        YFilterSectionPair* pair = sections[next].GetPair(sections[next + 1], &states[next], &states[next + 1]);
        RunPair(pair, states[next], states[next + 1], current, n);
      }
    }
    for (; next < sectionCount; ++next) {
      section(&sections[next], &states[next], current, other, n);
      double* swap = current;
      current = other;
      other = swap;
    }
    Narrow(current, output + done, n);
  }
  YFilterSection::ProcessChainPerSample(sections, states, sectionCount, input + chunked, output + chunked,
                                        sampleCount - chunked, pairForm);
}

}  // namespace avx2
