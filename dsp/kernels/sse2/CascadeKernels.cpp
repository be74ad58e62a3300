// SSE2 body of the filter-cascade kernel: a channel through a cascade of sections in chunks of
// double samples, section by section or two sections at a time as fourth-order pairs.

#include <cmath>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/CascadeChunks.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "platform/vector/PlatformVector.h"

namespace sse2 {

namespace {

// The cascade frame's SSE2 parts.
struct Sse2Cascade {
  static constexpr int kChunkLength = 256;
  static constexpr int kAlignment = 16;

  static void Widen(const float* input, double* output, int count) { platform::VectorConvert(input, output, count); }
  static void Narrow(const double* input, float* output, int count) { platform::VectorConvert(input, output, count); }
  // An input that is not finite enters the pairs as 0, as in the per-sample chain, so it cannot
  // poison the pairs' memory.
  static void ZeroNonFinite(double* samples, int count) {
    for (int i = 0; i < count; ++i) {
      if (!std::isfinite(samples[i])) samples[i] = 0.0;
    }
  }
  // One pair at a time, through the table.
  static int RunPairs(YFilterSection* sections, YFilterSectionState* states, int /*left*/, double* samples,
                      int count) {
    sections[0].ProcessPair(sections[1], states[0], states[1], samples, count);
    return 2;
  }
  // One section at a time, through the table.
  static int RunSections(KernelType<KernelSlot::SectionProcessDouble>* section, YFilterSection* sections,
                         YFilterSectionState* states, int /*left*/, const double* input, double* output, int count) {
    section(sections, states, input, output, count);
    return 1;
  }
};

}  // namespace

void FilterCascadeKernel(YFilterSection* sections, YFilterSectionState* states, int sectionCount, const float* input,
                         float* output, int sampleCount, bool allowPairs) {
  RunCascadeInChunks<Sse2Cascade>(sections, states, sectionCount, input, output, sampleCount, allowPairs);
}

}  // namespace sse2
