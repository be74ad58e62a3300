// AVX2 body of the filter-cascade kernel: a channel through a cascade of sections in chunks of
// double samples, section by section or two sections at a time as fourth-order pairs, as the SSE2
// body does. Runs of sections and of pairs are staged here; a last single section runs through
// the table.

#include <immintrin.h>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/CascadeChunks.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/PairStep4.h"
#include "dsp/kernels/avx2/SectionStep4.h"

namespace avx2 {

namespace {

// Stages sections in series over a chunk (count a multiple of 4), staged (RunStaged). Each stage
// reads a buffer holding its two inputs before the chunk and writes the next stage's.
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
  RunStaged<Stages>(count / 4, [&](int m, int g) {
    y[m] = SectionStep4(steps[m], sections[m], buffers[m] + 4 * g, y[m]);
    _mm256_storeu_pd(m + 1 < Stages ? buffers[m + 1] + 2 + 4 * g : output + 4 * g, y[m]);
  });
  for (int m = 0; m < Stages; ++m) {
    const double* x = buffers[m] + count;
    states[m] = {Last(y[m]), Finite(x[1]), BeforeLast(y[m]), Finite(x[0])};
  }
}

// The cascade frame's AVX2 parts; counts are multiples of 4.
struct Avx2Cascade {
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
  // Up to four pairs staged at once; five (the oversampler's ten sections) as three and two, so
  // that neither group waits on its recursions.
  static int RunPairs(YFilterSection* sections, YFilterSectionState* states, int left, double* samples, int count) {
    const int pairCount = left / 2;
    const int stages = pairCount == 5 ? 3 : (pairCount < 4 ? pairCount : 4);
    const YFilterSectionPair* pairs[4];
    YFilterSectionPairState memories[4];
    for (int p = 0; p < stages; ++p) {
      pairs[p] = sections[2 * p].GetPair(sections[2 * p + 1], &states[2 * p], &states[2 * p + 1]);
      memories[p] = YFilterSection::PairMemory(states[2 * p], states[2 * p + 1]);
    }
    switch (stages) {
      case 4:
        ProcessPairsStaged<4>(pairs, memories, samples, count);
        break;
      case 3:
        ProcessPairsStaged<3>(pairs, memories, samples, count);
        break;
      case 2:
        ProcessPairsStaged<2>(pairs, memories, samples, count);
        break;
      default:
        ProcessPairsStaged<1>(pairs, memories, samples, count);
    }
    for (int p = 0; p < stages; ++p) YFilterSection::KeepPairMemory(memories[p], states[2 * p], states[2 * p + 1]);
    return 2 * stages;
  }
  // Four or two sections staged at once, a last one through the table.
  static int RunSections(KernelType<KernelSlot::SectionProcessDouble>* section, YFilterSection* sections,
                         YFilterSectionState* states, int left, const double* input, double* output, int count) {
    if (left >= 4) {
      ProcessSectionsStaged<4>(sections, states, input, output, count);
      return 4;
    }
    if (left >= 2) {
      ProcessSectionsStaged<2>(sections, states, input, output, count);
      return 2;
    }
    section(sections, states, input, output, count);
    return 1;
  }
};

}  // namespace

void FilterCascadeKernel(YFilterSection* sections, YFilterSectionState* states, int sectionCount, const float* input,
                         float* output, int sampleCount, bool allowPairs) {
  RunCascadeInChunks<Avx2Cascade>(sections, states, sectionCount, input, output, sampleCount, allowPairs);
}

}  // namespace avx2
