// AVX2 body of the filter-cascade kernel: a channel through a cascade of sections in chunks of
// double samples, section by section or two sections at a time as fourth-order pairs, as the SSE2
// body does, with the sections run through the table.

#include <immintrin.h>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/SectionStep4.h"

namespace avx2 {

namespace {

// Stages sections in series over a chunk (count a multiple of 4), stage m one step behind stage
// m − 1, so their recursions, each waiting on its own last outputs, overlap. Each stage reads a
// buffer holding its two inputs before the chunk and writes the next stage's.
template <int Stages>
void ProcessSectionsStaged(const YFilterSection* sections, YFilterSectionState* states, const double* input,
                           double* output, int count) {
  SectionSteps steps[Stages];
  __m256d y[Stages];
  alignas(32) double buffers[Stages][2 + ChunkLength];
  for (int m = 0; m < Stages; ++m) {
    steps[m] = MakeSectionSteps(sections[m]);
    y[m] = _mm256_set_pd(states[m].y1, states[m].y2, 0.0, 0.0);
    buffers[m][0] = states[m].x2;
    buffers[m][1] = states[m].x1;
  }
  for (int j = 0; j < count; j += 4) _mm256_storeu_pd(buffers[0] + 2 + j, _mm256_load_pd(input + j));
  const int groups = count / 4;
  for (int t = 0; t < groups + Stages - 1; ++t) {
    for (int m = 0; m < Stages; ++m) {
      const int g = t - m;
      if (g < 0 || g >= groups) continue;
      y[m] = SectionStep4(steps[m], sections[m], buffers[m] + 4 * g, y[m]);
      _mm256_storeu_pd(m + 1 < Stages ? buffers[m + 1] + 2 + 4 * g : output + 4 * g, y[m]);
    }
  }
  for (int m = 0; m < Stages; ++m) {
    const double* x = buffers[m] + count;
    states[m] = {Last(y[m]), Finite(x[1]), BeforeLast(y[m]), Finite(x[0])};
  }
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
  bool pairForm = false;
  if (YFilterSection::StartCascade(sections, states, sectionCount, input, output, sampleCount, allowPairs, pairForm)) {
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
        sections[next].ProcessPair(sections[next + 1], states[next], states[next + 1], current, n);
      }
    }
    for (; next < sectionCount;) {
      const int left = sectionCount - next;
      if (left >= 4) {
        ProcessSectionsStaged<4>(sections + next, states + next, current, other, n);
        next += 4;
      } else if (left >= 2) {
        ProcessSectionsStaged<2>(sections + next, states + next, current, other, n);
        next += 2;
      } else {
        section(&sections[next], &states[next], current, other, n);
        next += 1;
      }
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
