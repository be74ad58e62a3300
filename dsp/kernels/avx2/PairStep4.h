#pragma once

// The four-sample step of a fourth-order section pair in the AVX2 build, for the pair kernel and
// the cascade; the AVX-512 build runs the same steps. Only sources of those two builds include
// this file: everything here has internal linkage, so no baseline code can be linked to it.

#include <immintrin.h>

#include "dsp/filters/YFilterSectionPair.h"
#include "dsp/kernels/avx2/SectionStep4.h"

namespace avx2 {
namespace {

// One step of a pair from its block table (twelve rows of four lanes, lane j what the row's
// quantity adds to y[n+j], in the form YFilterSectionPair describes). x points at x[n−4] of the
// inputs x[n−4] … x[n+3]; lanes 0 … 3 of y hold the outputs y[n−4] … y[n−1]. The inputs' terms
// are summed while the outputs before are still on their way; those come last, in two chains.
inline __m256d PairStep4(const double* table, bool offsetForm, const double* x, __m256d y) {
  const auto row = [table](int r) { return _mm256_load_pd(table + 4 * r); };
  const auto at = [](const double* p) { return _mm256_broadcast_sd(p); };
  const __m256d x1 = at(x + 3), x2 = at(x + 2), x3 = at(x + 1), x4 = at(x);
  __m256d inputs = _mm256_mul_pd(at(x + 4), row(4));
  __m256d history = _mm256_mul_pd(x1, row(0));
  inputs = _mm256_fmadd_pd(at(x + 5), row(5), inputs);
  history = _mm256_fmadd_pd(x2, row(1), history);
  inputs = _mm256_fmadd_pd(at(x + 6), row(6), inputs);
  history = _mm256_fmadd_pd(x3, row(2), history);
  inputs = _mm256_fmadd_pd(at(x + 7), row(7), inputs);
  history = _mm256_fmadd_pd(x4, row(3), history);
  const __m256d y1 = Lane3(y), y2 = Lane2(y), y3 = _mm256_permute4x64_pd(y, 0x55);
  const __m256d y4 = _mm256_broadcastsd_pd(_mm256_castpd256_pd128(y));
  const __m256d q1 = offsetForm ? _mm256_sub_pd(y1, x1) : y1;
  const __m256d q2 = _mm256_sub_pd(y2, offsetForm ? x2 : y1);
  const __m256d q3 = _mm256_sub_pd(y3, offsetForm ? x3 : y2);
  const __m256d q4 = _mm256_sub_pd(y4, offsetForm ? x4 : y3);
  inputs = _mm256_fmadd_pd(q1, row(8), inputs);
  history = _mm256_fmadd_pd(q3, row(10), history);
  inputs = _mm256_fmadd_pd(q2, row(9), inputs);
  history = _mm256_fmadd_pd(q4, row(11), history);
  return _mm256_add_pd(inputs, history);
}

// Pairs in series over a chunk of count samples (a multiple of 4, at most ChunkLength) in place,
// from their block tables (current) and memories, staged (RunStaged). Each stage reads a buffer
// holding its four inputs before the chunk and writes the next stage's.
template <int Stages>
void ProcessPairsStaged(const YFilterSectionPair* const* pairs, YFilterSectionPairState* states, double* samples,
                        int count) {
  alignas(32) double buffers[Stages][4 + ChunkLength];
  __m256d y[Stages];
  for (int m = 0; m < Stages; ++m) {
    const YFilterSectionPairState& s = states[m];
    buffers[m][0] = s.x4;
    buffers[m][1] = s.x3;
    buffers[m][2] = s.x2;
    buffers[m][3] = s.x1;
    y[m] = _mm256_set_pd(s.y1, s.y2, s.y3, s.y4);
  }
  for (int j = 0; j < count; j += 4) _mm256_store_pd(buffers[0] + 4 + j, _mm256_loadu_pd(samples + j));
  RunStaged<Stages>(count / 4, [&](int m, int g) {
    y[m] = PairStep4(pairs[m]->blockTable, pairs[m]->offsetForm != 0, buffers[m] + 4 * g, y[m]);
    _mm256_storeu_pd(m + 1 < Stages ? buffers[m + 1] + 4 + 4 * g : samples + 4 * g, y[m]);
  });
  for (int m = 0; m < Stages; ++m) {
    const double* x = buffers[m] + count;
    alignas(32) double last[4];
    _mm256_store_pd(last, y[m]);
    states[m] = {x[3], x[2], x[1], x[0], last[3], last[2], last[1], last[0]};
  }
}

}  // namespace
}  // namespace avx2
