// AVX-512 body of the filter-cascade kernel: the cascade frame with chunks widened, screened and
// narrowed eight samples at a time, and the AVX2 build's staged four-sample steps for the pairs
// and the sections.

// Nothing here needs AVX-512 BW, and g++ 12 given BW without VL clears and copies small blocks
// with vmovdqu8 on xmm and ymm registers (and extracts lanes with vextractf64x2), which need VL
// and DQ: this file is built with F alone. The option comes before the intrinsics' header, whose
// functions take the options in force where it is included.
#pragma GCC target("no-avx512bw")

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/CascadeChunks.h"
#include "dsp/kernels/avx2/CascadeStages.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/SectionLanes512.h"

namespace avx512 {

namespace {

// The cascade frame's AVX-512 parts; counts are multiples of 4.
struct Avx512Cascade : avx2::StagedCascadeRuns {
  static constexpr int kChunkLength = avx2::ChunkLength;
  static constexpr int kAlignment = 64;

  static void Widen(const float* input, double* output, int count) { WidenEights(input, output, count); }
  static void Narrow(const double* input, float* output, int count) { NarrowEights(input, output, count); }
  // An input that is not finite enters the pairs as 0, as in the per-sample chain.
  static void ZeroNonFinite(double* samples, int count) { ZeroNonFiniteEights(samples, count); }
};

}  // namespace

void FilterCascadeKernel(YFilterSection* sections, YFilterSectionState* states, int sectionCount, const float* input,
                         float* output, int sampleCount, bool allowPairs) {
  RunCascadeInChunks<Avx512Cascade>(sections, states, sectionCount, input, output, sampleCount, allowPairs);
}

}  // namespace avx512
