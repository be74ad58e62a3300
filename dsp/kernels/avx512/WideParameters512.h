#pragma once

// The parameters of the AVX-512 mode steps that gather through 64-bit indices for every shift, 0
// included (the sign step of mode 18, the value steps of modes 20 and 21, the mixes and factors
// of modes 26 to 29): sample j's index first + j widened to 64 bits, shifted right logically and
// gathered eight at a time; and the loop of such a step, groups of sixteen, then one of eight
// (AVX2 code), then the last count mod 8 one by one. Only AVX-512 sources include this file: everything here has
// internal linkage.

#include "dsp/kernels/avx512/ModeFrame512.h"

namespace avx512 {
namespace {

// (One broadcast where the lanes share an index, as with one parameter for the block: gathers
// are slow.)
inline __m256 WideParameters8(const float* parameters, int position, int shift) {
  const unsigned first = static_cast<unsigned>(position) >> shift;
  if (first == static_cast<unsigned>(position + 7) >> shift) return _mm256_broadcast_ss(parameters + first);
  const __m256i count = _mm256_set1_epi64x(shift);
  const __m256i at = _mm256_set1_epi64x(position);
  const __m256i low = _mm256_srlv_epi64(_mm256_add_epi64(at, _mm256_setr_epi64x(0, 1, 2, 3)), count);
  const __m256i high = _mm256_srlv_epi64(_mm256_add_epi64(at, _mm256_setr_epi64x(4, 5, 6, 7)), count);
  return _mm256_set_m128(_mm256_i64gather_ps(parameters, high, 4), _mm256_i64gather_ps(parameters, low, 4));
}

inline __m512 WideParameters16(const float* parameters, int position, int shift) {
  const unsigned first = static_cast<unsigned>(position) >> shift;
  if (first == static_cast<unsigned>(position + 15) >> shift) return _mm512_set1_ps(parameters[first]);
  const __m512i count = _mm512_set1_epi64(shift);
  const __m512i at = _mm512_set1_epi64(position);
  const __m512i low = _mm512_srlv_epi64(_mm512_add_epi64(at, _mm512_setr_epi64(0, 1, 2, 3, 4, 5, 6, 7)), count);
  const __m512i high =
      _mm512_srlv_epi64(_mm512_add_epi64(at, _mm512_setr_epi64(8, 9, 10, 11, 12, 13, 14, 15)), count);
  const __m256 a = _mm512_i64gather_ps(low, parameters, 4);
  const __m256 b = _mm512_i64gather_ps(high, parameters, 4);
  return _mm512_castpd_ps(_mm512_insertf64x4(_mm512_castps_pd(_mm512_castps256_ps512(a)), _mm256_castps_pd(b), 1));
}

// The step over out[0 … count), sample j taking parameters[(first + j) >> shift].
template <class Step>
inline void RunWideStep(float* out, const float* phases, const float* parameters, int first, int shift, int count) {
  int j = 0;
  for (; j + 16 <= count; j += 16) {
    const __m512 x = Step::ReadsPhase ? _mm512_loadu_ps(phases + j) : _mm512_setzero_ps();
    const __m512 y = Step::ReadsOutput ? _mm512_loadu_ps(out + j) : _mm512_setzero_ps();
    _mm512_storeu_ps(out + j, Step::Wide(x, y, WideParameters16(parameters, first + j, shift)));
  }
  if (j + 8 <= count) {
    const __m256 x = Step::ReadsPhase ? _mm256_loadu_ps(phases + j) : _mm256_setzero_ps();
    const __m256 y = Step::ReadsOutput ? _mm256_loadu_ps(out + j) : _mm256_setzero_ps();
    _mm256_storeu_ps(out + j, Step::Lanes(x, y, WideParameters8(parameters, first + j, shift)));
    j += 8;
  }
  for (; j < count; ++j) {
    const float x = Step::ReadsPhase ? phases[j] : 0.0f;
    const float y = Step::ReadsOutput ? out[j] : 0.0f;
    out[j] = Step::One(x, y, avx2::ParameterAt(parameters, first + j, shift));
  }
}

// The table at every phase, then the values changed in place by such a step.
template <class Change>
void WideValueMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
                   int count, bool cubic) {
  ReadTable(table, output, phases, count, cubic);
  RunWideStep<Change>(output, phases, parameters, 0, shift, count);
}

}  // namespace
}  // namespace avx512
