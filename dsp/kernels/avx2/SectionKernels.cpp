// AVX2 bodies of the filter-section kernels: sections and section pairs four samples per step,
// the one-pole filter, the combination of pairs and the block tables. Every value is a double;
// only the products the code asks for are fused.

#include <immintrin.h>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/OnePoleSteps.h"
#include "dsp/kernels/avx2/PairStep4.h"
#include "dsp/kernels/avx2/SectionStep4.h"

namespace avx2 {

void SectionProcessDouble(YFilterSectionDesign* section, YFilterSectionState* state, const double* input, double* output,
                          int count) {
  ProcessSection(*section, state, input, output, count, WidenFours<double>);
}

void SectionProcessFloat(YFilterSectionDesign* section, YFilterSectionState* state, const float* input, float* output,
                         int count) {
  ProcessSection(*section, state, input, output, count, WidenFours<float>);
}

double OnePoleProcessFloat(float* output, const float* input, int count, double gain, double pole, double state) {
  return OnePoleSteps(output, input, count, gain, pole, state);
}

// The products of the two numerators and of the two denominators (in the negated convention).
void SectionPairCombine(YFilterSectionPair* pair, const YFilterSection* first, const YFilterSection* second) {
  const YFilterSection& a = *first;
  const YFilterSection& b = *second;
  pair->B0 = a.b0 * b.b0;
  pair->B1 = MulAdd(a.b0, b.b1, b.b0 * a.b1);
  pair->B2 = MulAdd(a.b0, b.b2, MulAdd(b.b1, a.b1, b.b0 * a.b2));
  pair->B3 = MulAdd(b.b2, a.b1, b.b1 * a.b2);
  pair->B4 = b.b2 * a.b2;
  pair->C1 = b.c1 + a.c1;
  pair->C2 = MulAdd(-b.c1, a.c1, b.c2 + a.c2);
  pair->C3 = MulAdd(-b.c2, a.c1, -(b.c1 * a.c2));
  pair->C4 = b.c2 * -a.c2;
  pair->changed = 1;
}

// Whole steps from the block table in chunks, then the last count mod 4 samples through the
// recursion as the SSE2 body runs them. No limit and no guard against inputs that are not finite,
// as there: the cascade zeroes those before its pairs.
void SectionPairProcessDouble(YFilterSectionPair* pair, YFilterSectionPairState* state, double* samples, int count) {
  if (count <= 0) return;
  if (pair->changed || pair->blockTable == nullptr) SimdKernelTable::Get<KernelSlot::SectionPairBlockTablePrepare>()(pair);
  const YFilterSectionPair* const pairs[1] = {pair};
  const int grouped = count & ~3;
  int i = 0;
  for (; i < grouped; i += ChunkLength) {
    ProcessPairsStaged<1>(pairs, state, samples + i, grouped - i < ChunkLength ? grouped - i : ChunkLength);
  }
  for (i = grouped; i < count; ++i) samples[i] = section::PairStep(*pair, *state, samples[i]);
}

void SectionBlockTablePrepare(YFilterSection* section) {
  double* table = AlignedTable(section->blockTableArea);
  AllPoleRows(section->c1, section->c2, table);
  section->blockTable = table;
  section->changed = 0;
}

}  // namespace avx2
