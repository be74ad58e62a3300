#pragma once

// The sixteen lanes of the AVX-512 wave-table readers and mode kernels: gathers under an
// all-ones mask (two neighbouring entries as one 64-bit element), the linear read, the Catmull-Rom
// cubic and the reads over a block, whose last count mod 16 samples run the AVX2 readers (one
// group of eight, one of four, then single samples with the guards). Only AVX-512 sources include
// this file: everything here has internal linkage.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"
#include "dsp/kernels/avx2/WaveLanes.h"

namespace avx512 {

// The cubic read of the table (entries −1 … 8193) at each phase: sixteen lanes through the entry
// indexes masked to 0 … 8191, then the AVX2 reader's groups and single samples. Output may be
// phases.
void ReadWaveTableCubic(const float* table, float* output, const float* phases, int count);

namespace {

constexpr int WaveMask = 8191;
constexpr __mmask16 EveryLane = 0xffff;

inline __m512 Set16(float value) { return _mm512_set1_ps(value); }

// a where the mask is set, b elsewhere.
inline __m512 Select(__mmask16 mask, __m512 a, __m512 b) { return _mm512_mask_blend_ps(mask, b, a); }
inline __m512 Abs(__m512 v) {
  return _mm512_castsi512_ps(_mm512_and_si512(_mm512_castps_si512(v), _mm512_set1_epi32(0x7fffffff)));
}

// Sixteen entries, every lane enabled.
inline __m512 Gather(const float* table, __m512i index) {
  return _mm512_mask_i32gather_ps(_mm512_setzero_ps(), EveryLane, index, table, 4);
}

inline __m512i Masked(__m512i n) { return _mm512_and_si512(n, _mm512_set1_epi32(WaveMask)); }

// Entries k and k + 1 (k in 0 … 8191) of sixteen lanes, the entry after 8191 taken from entry 0:
// each lane's two entries come as one 64-bit element of two gathers of eight (half the elements
// of two gathers of sixteen), then the pairs are split. A pair at 8191 reads the guard entry
// after it, whose value is then replaced.
inline void EntryPairs(const float* table, __m512i k, __m512& a, __m512& b) {
  const __m512d low = _mm512_mask_i32gather_pd(_mm512_setzero_pd(), 0xff, _mm512_castsi512_si256(k), table, 4);
  const __m512d high =
      _mm512_mask_i32gather_pd(_mm512_setzero_pd(), 0xff, _mm512_extracti64x4_epi64(k, 1), table, 4);
  const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  const __m512i odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
  a = _mm512_permutex2var_ps(_mm512_castpd_ps(low), even, _mm512_castpd_ps(high));
  b = _mm512_permutex2var_ps(_mm512_castpd_ps(low), odd, _mm512_castpd_ps(high));
  b = _mm512_mask_mov_ps(b, _mm512_cmpeq_epi32_mask(k, _mm512_set1_epi32(WaveMask)), _mm512_set1_ps(table[0]));
}

// The linear read of sixteen phases, as the AVX2 lanes read eight: the entries of 8192·p
// truncated and the next, both modulo 8192, at the fraction left, in one fused step.
inline __m512 LinearLanes(const float* table, __m512 phase) {
  const __m512 x = _mm512_mul_ps(phase, Set16(8192.0f));
  const __m512i n = _mm512_cvttps_epi32(x);
  const __m512 f = _mm512_sub_ps(x, _mm512_cvtepi32_ps(n));
  __m512 a, b;
  EntryPairs(table, Masked(n), a, b);
  return _mm512_fmadd_ps(f, _mm512_sub_ps(b, a), a);
}

// The four neighbours of entries n, masked to the table: the entry pairs from n − 1 and n + 1.
inline void Neighbours(const float* table, __m512i n, __m512& a, __m512& b, __m512& c, __m512& d) {
  const __m512i one = _mm512_set1_epi32(1);
  EntryPairs(table, Masked(_mm512_sub_epi32(n, one)), a, b);
  EntryPairs(table, Masked(_mm512_add_epi32(n, one)), c, d);
}

// The Catmull-Rom cubic between b and c at f, h = f/2, in the AVX2 lanes' grouping and order.
inline __m512 CatmullRomLanes(__m512 a, __m512 b, __m512 c, __m512 d, __m512 f, __m512 h) {
  const __m512 third = _mm512_fmadd_ps(Set16(3.0f), _mm512_sub_ps(b, c), _mm512_sub_ps(d, a));
  const __m512 second =
      _mm512_fnmadd_ps(Set16(0.5f), _mm512_fmadd_ps(Set16(5.0f), b, d), _mm512_fmadd_ps(Set16(2.0f), c, a));
  const __m512 first = _mm512_mul_ps(Set16(0.5f), _mm512_sub_ps(c, a));
  const __m512 inner = _mm512_fmadd_ps(_mm512_fmadd_ps(third, h, second), f, first);
  return _mm512_fmadd_ps(inner, f, b);
}

inline __m512 CubicLanes(const float* table, __m512 phase) {
  const __m512 x = _mm512_mul_ps(phase, Set16(8192.0f));
  const __m512i n = _mm512_cvttps_epi32(x);
  const __m512 f = _mm512_sub_ps(x, _mm512_cvtepi32_ps(n));
  __m512 a, b, c, d;
  Neighbours(table, n, a, b, c, d);
  return CatmullRomLanes(a, b, c, d, f, _mm512_mul_ps(f, Set16(0.5f)));
}

// The linear read of count phases: groups of sixteen, then the AVX2 reader. Output may be phases.
inline void ReadLinear(const float* table, float* output, const float* phases, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) _mm512_storeu_ps(output + i, LinearLanes(table, _mm512_loadu_ps(phases + i)));
  avx2::ReadLinear(table, output + i, phases + i, count - i);
}

// The read of a mode kernel: cubic out of line, or linear inline.
inline void ReadTable(const float* table, float* output, const float* phases, int count, bool cubic) {
  if (cubic) {
    ReadWaveTableCubic(table, output, phases, count);
  } else {
    ReadLinear(table, output, phases, count);
  }
}

}  // namespace
}  // namespace avx512
