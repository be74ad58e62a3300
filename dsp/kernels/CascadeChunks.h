#pragma once

#include <utility>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"

// The frame of the filter-cascade kernel that every instruction-set body shares: the cascade's
// start, then chunks of double samples (a multiple of 4 long), each widened, run through the
// fourth-order pairs in place and then through the sections from one buffer to the other, and
// narrowed; the rest per sample. Body supplies, in an unnamed namespace of its own file (each
// body is compiled for its own instruction set):
//   Body::kChunkLength, Body::kAlignment,
//   Body::Widen(const float*, double*, int), Body::Narrow(const double*, float*, int),
//   Body::ZeroNonFinite(double*, int): the pairs have no guard of their own,
//   Body::RunPairs(sections, states, left, samples, count): runs one or more of the pairs the
//   left sections (at least two) make in place and returns how many sections they took,
//   Body::RunSections(section kernel, sections, states, left, input, output, count): runs one or
//   more of the left sections from input into output and returns how many.
template <class Body>
void RunCascadeInChunks(YFilterSection* sections, YFilterSectionState* states, int sectionCount, const float* input,
                        float* output, int sampleCount, bool allowPairs) {
  bool pairForm = false;
  if (YFilterSection::StartCascade(sections, states, sectionCount, input, output, sampleCount, allowPairs, pairForm)) {
    return;
  }
  auto* const section = SimdKernelTable::Get<KernelSlot::SectionProcessDouble>();
  const bool pairs = pairForm && sectionCount >= 2;
  alignas(Body::kAlignment) double work[2][Body::kChunkLength];
  const int chunked = sampleCount & ~3;
  for (int done = 0; done < chunked; done += Body::kChunkLength) {
    const int n = chunked - done < Body::kChunkLength ? chunked - done : Body::kChunkLength;
    double* current = work[0];
    double* other = work[1];
    Body::Widen(input + done, current, n);
    int next = 0;
    if (pairs) {
      // The pair kernel runs in place on the buffer that holds the signal.
      Body::ZeroNonFinite(current, n);
      while (next + 1 < sectionCount) {
        next += Body::RunPairs(sections + next, states + next, sectionCount - next, current, n);
      }
    }
    while (next < sectionCount) {
      next += Body::RunSections(section, sections + next, states + next, sectionCount - next, current, other, n);
      std::swap(current, other);
    }
    Body::Narrow(current, output + done, n);
  }
  YFilterSection::ProcessChainPerSample(sections, states, sectionCount, input + chunked, output + chunked,
                                        sampleCount - chunked, pairForm);
}
