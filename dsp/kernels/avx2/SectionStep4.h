#pragma once

// The four-sample step of a filter section in the AVX2 build, for the section kernels and the
// cascade; the AVX-512 build runs the same steps. Only sources of those two builds include this
// file: everything here has internal linkage, so no baseline code can be linked to it.

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "dsp/filters/SectionStep.h"
#include "dsp/filters/YFilterSection.h"

namespace avx2 {
namespace {

using section::Finite;
using section::OutputLimit;
using section::SectionStep;

constexpr int ChunkLength = 256;

// a·b + c rounded once.
inline double MulAdd(double a, double b, double c) { return __builtin_fma(a, b, c); }

inline __m256d Lane2(__m256d v) { return _mm256_permute4x64_pd(v, 0xaa); }
inline __m256d Lane3(__m256d v) { return _mm256_permute4x64_pd(v, 0xff); }
inline double Last(__m256d v) { return _mm_cvtsd_f64(_mm256_extractf128_pd(Lane3(v), 0)); }
inline double BeforeLast(__m256d v) { return _mm_cvtsd_f64(_mm256_extractf128_pd(Lane2(v), 0)); }

// Whether all four lanes lie within the output limit (false for a lane that is not a number).
inline bool WithinLimit(__m256d y) {
  const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), y);
  return _mm256_movemask_pd(_mm256_cmp_pd(magnitude, _mm256_set1_pd(OutputLimit), _CMP_LE_OQ)) == 0xf;
}

// Stages in series over groups of four samples, stage m one group behind stage m − 1, so that
// their recursions, each waiting on its own last outputs, overlap: step(m, g) runs group g of
// stage m after stage m − 1 has run it.
template <int Stages, typename Step>
inline void RunStaged(int groups, Step step) {
  for (int t = 0; t < groups + Stages - 1; ++t) {
    for (int m = 0; m < Stages; ++m) {
      const int g = t - m;
      if (g >= 0 && g < groups) step(m, g);
    }
  }
}

// The four-sample step matrix of the all-pole part w[m] = v[m] + c1·w[m−1] + c2·w[m−2]: rows for
// w[n−2], w[n−1], v[n] … v[n+3], lane j what the row's quantity adds to w[n+j].
inline void AllPoleRows(double c1, double c2, double* rows) {
  const double c1Squared = c1 * c1;
  const double c1Cubed = c1Squared * c1;
  const double c1c2 = c1 * c2;
  const double twoSteps = c1Squared + c2;
  const double threeSteps = MulAdd(c1c2, 2.0, c1Cubed);
  const double fourSteps = MulAdd(c2, MulAdd(c1Squared, 3.0, c2), c1Squared * c1Squared);
  const double values[24] = {
      c2,  c1c2, twoSteps * c2, threeSteps * c2,  // w[n−2]
      c1,  twoSteps, threeSteps, fourSteps,       // w[n−1]
      1.0, c1, twoSteps, threeSteps,              // v[n]
      0.0, 1.0, c1, twoSteps,                     // v[n+1]
      0.0, 0.0, 1.0, c1,                          // v[n+2]
      0.0, 0.0, 0.0, 1.0,                         // v[n+3]
  };
  for (int i = 0; i < 24; ++i) rows[i] = values[i];
}

// A section's step on its inputs: with v[m] = b0·x[m] + b1·x[m−1] + b2·x[m−2], the rows of
// x[n−2], x[n−1], x[n] … x[n+3]; and the outputs' as y[n−1] and the difference y[n−2] − y[n−1]:
// with poles near z = 1 the two outputs nearly cancel in the step, while their difference is exact
// when they lie within a factor of two and its row is small.
struct SectionSteps {
  __m256d byInput[6];
  __m256d byDifference, byY1;
};

inline SectionSteps MakeSectionSteps(const YFilterSectionDesign& k) {
  alignas(32) double rows[24];
  AllPoleRows(k.c1, k.c2, rows);
  const __m256d v[4] = {_mm256_load_pd(rows + 8), _mm256_load_pd(rows + 12), _mm256_load_pd(rows + 16),
                        _mm256_load_pd(rows + 20)};
  const __m256d zero = _mm256_setzero_pd();
  const auto row = [&](int j) { return j >= 0 && j < 4 ? v[j] : zero; };
  const __m256d b0 = _mm256_set1_pd(k.b0);
  const __m256d b1 = _mm256_set1_pd(k.b1);
  const __m256d b2 = _mm256_set1_pd(k.b2);
  SectionSteps steps;
  // x[n+j] enters v[n+j] by b0, v[n+j+1] by b1 and v[n+j+2] by b2.
  for (int j = -2; j < 4; ++j) {
    steps.byInput[j + 2] = _mm256_fmadd_pd(b2, row(j + 2), _mm256_fmadd_pd(b1, row(j + 1), _mm256_mul_pd(b0, row(j))));
  }
  steps.byDifference = _mm256_load_pd(rows);
  steps.byY1 = _mm256_add_pd(_mm256_load_pd(rows), _mm256_load_pd(rows + 4));
  return steps;
}

// One four-sample step from x, which points at x[n−2] of the inputs x[n−2] … x[n+3], after the
// outputs y (lanes 2 and 3 hold y[n−2] and y[n−1]). A step whose outputs leave the limit, or are
// not numbers (an input that is not finite), goes again through the direct form, which limits each
// sample and reads such an input as 0.
inline __m256d SectionStep4(const SectionSteps& steps, const YFilterSectionDesign& k, const double* x, __m256d y) {
  __m256d next = _mm256_mul_pd(_mm256_broadcast_sd(x), steps.byInput[0]);
  for (int m = 1; m < 6; ++m) next = _mm256_fmadd_pd(_mm256_broadcast_sd(x + m), steps.byInput[m], next);
  const __m256d y1 = Lane3(y);
  next = _mm256_fmadd_pd(y1, steps.byY1, next);
  next = _mm256_fmadd_pd(_mm256_sub_pd(Lane2(y), y1), steps.byDifference, next);
  if (WithinLimit(next)) return next;
  YFilterSectionState t{Last(y), Finite(x[1]), BeforeLast(y), Finite(x[0])};
  alignas(32) double direct[4];
  for (int m = 0; m < 4; ++m) direct[m] = SectionStep(k, t, x[2 + m]);
  return _mm256_load_pd(direct);
}

// The first 32-byte boundary of a record's table area.
template <std::size_t N>
double* AlignedTable(double (&area)[N]) {
  const auto address = reinterpret_cast<std::uintptr_t>(area);
  return reinterpret_cast<double*>((address + 31) & ~static_cast<std::uintptr_t>(31));
}

inline __m256d Load4(const double* p) { return _mm256_loadu_pd(p); }
inline __m256d Load4(const float* p) { return _mm256_cvtps_pd(_mm_loadu_ps(p)); }
inline void Store4(double* p, __m256d v) { _mm256_storeu_pd(p, v); }
inline void Store4(float* p, __m256d v) { _mm_storeu_ps(p, _mm256_cvtpd_ps(v)); }

// count samples (a multiple of 4) as doubles, four per step.
template <typename Sample>
inline void WidenFours(const Sample* input, double* output, int count) {
  for (int j = 0; j < count; j += 4) Store4(output + j, Load4(input + j));
}

// Count samples through a section. From eight samples on, four samples per step from a chunk
// buffer in double that holds the two inputs before it: the outputs of a step depend on the step
// before only through its last two. The last count mod 4 samples go through the direct form. Each
// chunk is read before it is written, so output may be input. widen(input, chunk, n) fills a
// chunk (n a multiple of 4).
template <typename Sample, typename Widen>
void ProcessSection(const YFilterSectionDesign& k, YFilterSectionState* state, const Sample* input, Sample* output,
                    int count, Widen widen) {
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
      widen(input + i, chunk + 2, n);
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

}  // namespace
}  // namespace avx2
