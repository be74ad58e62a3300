#pragma once

// The runs of pairs and of sections, staged four samples per step, that the cascade frame
// (CascadeChunks.h) calls in the AVX2 build and in the AVX-512 build, whose 4-lane parts are this
// code. Only those sources include this file: everything here has internal linkage.

#include <immintrin.h>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/avx2/PairStep4.h"
#include "dsp/kernels/avx2/SectionStep4.h"

namespace avx2 {
namespace {

struct StagedCascadeRuns {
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
}  // namespace avx2
