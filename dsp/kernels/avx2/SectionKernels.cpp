// AVX2 bodies of the filter-section kernels: sections and section pairs four samples per step,
// the one-pole filter, the combination of pairs and the block tables. Every value is a double;
// only the products the code asks for are fused.

#include <immintrin.h>

#include <cstdint>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/PairStep4.h"
#include "dsp/kernels/avx2/SectionStep4.h"

namespace avx2 {

namespace {

inline __m256d Load4(const double* p) { return _mm256_loadu_pd(p); }
inline __m256d Load4(const float* p) { return _mm256_cvtps_pd(_mm_loadu_ps(p)); }
inline void Store4(double* p, __m256d v) { _mm256_storeu_pd(p, v); }
inline void Store4(float* p, __m256d v) { _mm_storeu_ps(p, _mm256_cvtpd_ps(v)); }

// Count samples through a section. From eight samples on, four samples per step from a chunk
// buffer in double that holds the two inputs before it: the outputs of a step depend on the step
// before only through its last two. The last count mod 4 samples go through the direct form. Each
// chunk is read before it is written, so output may be input.
template <typename Sample>
void ProcessSection(const YFilterSectionDesign& k, YFilterSectionState* state, const Sample* input, Sample* output,
                    int count) {
  if (count <= 0) return;
  YFilterSectionState s = *state;
  int i = 0;
  if (count >= 8) {
    const SectionSteps steps = MakeSectionSteps(k);
    const int grouped = count & ~3;
    alignas(32) double chunk[2 + ChunkLength];
    __m256d y = _mm256_set_pd(s.y1, s.y2, 0.0, 0.0);
    chunk[0] = s.x2;
    chunk[1] = s.x1;
    for (; i < grouped;) {
      const int n = grouped - i < ChunkLength ? grouped - i : ChunkLength;
      for (int j = 0; j < n; j += 4) Store4(chunk + 2 + j, Load4(input + i + j));
      for (int j = 0; j < n; j += 4) {
        y = SectionStep4(steps, k, chunk + j, y);
        Store4(output + i + j, y);
      }
      chunk[0] = chunk[n];
      chunk[1] = chunk[n + 1];
      i += n;
    }
    s = {Last(y), Finite(chunk[1]), BeforeLast(y), Finite(chunk[0])};
  }
  for (; i < count; ++i) output[i] = static_cast<Sample>(SectionStep(k, s, static_cast<double>(input[i])));
  *state = s;
}

template <std::size_t N>
double* AlignedTable(double (&area)[N]) {
  const auto address = reinterpret_cast<std::uintptr_t>(area);
  return reinterpret_cast<double*>((address + 31) & ~static_cast<std::uintptr_t>(31));
}

}  // namespace

void SectionProcessDouble(YFilterSectionDesign* section, YFilterSectionState* state, const double* input, double* output,
                          int count) {
  ProcessSection(*section, state, input, output, count);
}

void SectionProcessFloat(YFilterSectionDesign* section, YFilterSectionState* state, const float* input, float* output,
                         int count) {
  ProcessSection(*section, state, input, output, count);
}

// y = gain·x + pole·y: four samples per step from the last output, then pairs, then one.
double OnePoleProcessFloat(float* output, const float* input, int count, double gain, double pole, double state) {
  const double g = gain;
  const double k = pole;
  double y = state;
  int i = 0;
  if (count >= 4) {
    const double k2 = k * k;
    const double k3 = k2 * k;
    const double k4 = k3 * k;
    const double gk = g * k;
    const double gk2 = g * k2;
    const double gk3 = g * k3;
    const __m256d byX0 = _mm256_set_pd(gk3, gk2, gk, g);
    const __m256d byX1 = _mm256_set_pd(gk2, gk, g, 0.0);
    const __m256d byX2 = _mm256_set_pd(gk, g, 0.0, 0.0);
    const __m256d byX3 = _mm256_set_pd(g, 0.0, 0.0, 0.0);
    const __m256d byY = _mm256_set_pd(k4, k3, k2, k);
    __m256d last = _mm256_set1_pd(y);
    for (; i + 4 <= count; i += 4) {
      const __m256d x = Load4(input + i);
      __m256d next = _mm256_mul_pd(_mm256_permute4x64_pd(x, 0x00), byX0);
      next = _mm256_fmadd_pd(_mm256_permute4x64_pd(x, 0x55), byX1, next);
      next = _mm256_fmadd_pd(_mm256_permute4x64_pd(x, 0xaa), byX2, next);
      next = _mm256_fmadd_pd(_mm256_permute4x64_pd(x, 0xff), byX3, next);
      next = _mm256_fmadd_pd(last, byY, next);
      Store4(output + i, next);
      last = Lane3(next);
    }
    y = _mm_cvtsd_f64(_mm256_castpd256_pd128(last));
    for (; i + 2 <= count; i += 2) {
      const double x0 = input[i];
      const double x1 = input[i + 1];
      const double first = Fused(y, k, g * x0);
      const double second = Fused(y, k2, Fused(x1, g, x0 * gk));
      output[i] = static_cast<float>(first);
      output[i + 1] = static_cast<float>(second);
      y = second;
    }
  }
  for (; i < count; ++i) {
    y = Fused(static_cast<double>(input[i]), g, k * y);
    output[i] = static_cast<float>(y);
  }
  return y;
}

// The products of the two numerators and of the two denominators (in the negated convention).
void SectionPairCombine(YFilterSectionPair* pair, const YFilterSection* first, const YFilterSection* second) {
  const YFilterSection& a = *first;
  const YFilterSection& b = *second;
  pair->B0 = a.b0 * b.b0;
  pair->B1 = Fused(a.b0, b.b1, b.b0 * a.b1);
  pair->B2 = Fused(a.b0, b.b2, Fused(b.b1, a.b1, b.b0 * a.b2));
  pair->B3 = Fused(b.b2, a.b1, b.b1 * a.b2);
  pair->B4 = b.b2 * a.b2;
  pair->C1 = b.c1 + a.c1;
  pair->C2 = Fused(-b.c1, a.c1, b.c2 + a.c2);
  pair->C3 = Fused(-b.c2, a.c1, -(b.c1 * a.c2));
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
