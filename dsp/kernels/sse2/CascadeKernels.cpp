// SSE2 body of the filter-cascade kernel: a channel through a cascade of sections in chunks of
// double samples, section by section or two sections at a time as fourth-order pairs.

#include <algorithm>
#include <cmath>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "platform/vector/PlatformVector.h"

namespace sse2 {

namespace {

constexpr int ChunkLength = 256;

// The pair kernel has no guard of its own: an input that is not finite enters as 0, as in the
// per-sample chain, so it cannot poison the pairs' memory.
void ZeroNonFinite(double* samples, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(samples[i])) samples[i] = 0.0;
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
  alignas(16) double work[2][ChunkLength];
  const int chunked = sampleCount & ~3;
  for (int done = 0; done < chunked; done += ChunkLength) {
    const int n = std::min(ChunkLength, chunked - done);
    double* current = work[0];
    double* other = work[1];
    platform::VectorConvert(input + done, current, n);
    int next = 0;
    if (pairs) {
      // The pair kernel runs in place on the buffer that holds the signal.
      ZeroNonFinite(current, n);
      for (; next + 1 < sectionCount; next += 2) {
        sections[next].ProcessPair(sections[next + 1], states[next], states[next + 1], current, n);
      }
    }
    for (; next < sectionCount; ++next) {
      section(&sections[next], &states[next], current, other, n);
      std::swap(current, other);
    }
    platform::VectorConvert(current, output + done, n);
  }
  YFilterSection::ProcessChainPerSample(sections, states, sectionCount, input + chunked, output + chunked,
                                        sampleCount - chunked, pairForm);
}

}  // namespace sse2
