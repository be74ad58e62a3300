#pragma once

// The sixteen lanes of the AVX-512 wave-table readers and mode kernels: gathers under an
// all-ones mask (two neighbouring entries as one 64-bit element), the wave lanes the reads shared
// with the AVX2 build take, and the reads over a block, whose last count mod 16 samples run the
// AVX2 readers (one group of eight, one of four, then single samples with the guards). Only
// AVX-512 sources include this file: everything here has internal linkage.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include <cstdint>

#include "dsp/kernels/WaveReadSteps.h"
#include "dsp/kernels/avx2/WaveLanes.h"
#include "dsp/kernels/avx512/CurveLanes.h"

namespace avx512 {

// The cubic read of the table (entries −1 … 8193) at each phase: sixteen lanes through the entry
// indexes masked to 0 … 8191, then the AVX2 reader's groups and single samples. Output may be
// phases.
void ReadWaveTableCubic(const float* table, float* output, const float* phases, int count);

namespace {

using wave_read::WaveMask;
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

// The wave readers' sixteen lanes, for the reads both builds share.
struct WaveLanes16 : FloatLanes16 {
  // The accumulators of sixteen consecutive samples from start.
  static I AccumulatorLanes(std::uint32_t start, std::uint32_t step) {
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(start)),
                            _mm512_mullo_epi32(lane, _mm512_set1_epi32(static_cast<int>(step))));
  }

  // Sixteen accumulators as phases: each exactly in double, times 1/4294967295, rounded to single.
  static void StorePhases(float* output, I accumulators) {
    const __m512d unit = _mm512_set1_pd(phase_accumulator::CyclesPerUnit);
    const __m512d low = _mm512_mul_pd(_mm512_cvtepu32_pd(_mm512_castsi512_si256(accumulators)), unit);
    const __m512d high = _mm512_mul_pd(_mm512_cvtepu32_pd(_mm512_extracti64x4_epi64(accumulators, 1)), unit);
    _mm256_storeu_ps(output, _mm512_cvtpd_ps(low));
    _mm256_storeu_ps(output + 8, _mm512_cvtpd_ps(high));
  }

  static I Masked(I n) { return _mm512_and_si512(n, _mm512_set1_epi32(WaveMask)); }

  // Entries k and k + 1 (k in 0 … 8191) of sixteen lanes, the entry after 8191 taken from entry 0:
  // each lane's two entries come as one 64-bit element of two gathers of eight (half the elements
  // of two gathers of sixteen), then the pairs are split. A pair at 8191 reads the guard entry
  // after it, whose value is then replaced.
  static void EntryPairs(const float* table, __m512i k, __m512& a, __m512& b) {
    const __m512d low = _mm512_mask_i32gather_pd(_mm512_setzero_pd(), 0xff, _mm512_castsi512_si256(k), table, 4);
    const __m512d high =
        _mm512_mask_i32gather_pd(_mm512_setzero_pd(), 0xff, _mm512_extracti64x4_epi64(k, 1), table, 4);
    const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    a = _mm512_permutex2var_ps(_mm512_castpd_ps(low), even, _mm512_castpd_ps(high));
    b = _mm512_permutex2var_ps(_mm512_castpd_ps(low), odd, _mm512_castpd_ps(high));
    b = _mm512_mask_mov_ps(b, _mm512_cmpeq_epi32_mask(k, _mm512_set1_epi32(WaveMask)), _mm512_set1_ps(table[0]));
  }

  // The four neighbours of entries n, masked to the table: the entry pairs from n − 1 and n + 1.
  static void Neighbours(const float* table, __m512i n, __m512& a, __m512& b, __m512& c, __m512& d) {
    const __m512i one = _mm512_set1_epi32(1);
    EntryPairs(table, Masked(_mm512_sub_epi32(n, one)), a, b);
    EntryPairs(table, Masked(_mm512_add_epi32(n, one)), c, d);
  }
};

using WaveRead = wave_read::WaveReadSteps<WaveLanes16>;

// The linear read of count phases: groups of sixteen, then the AVX2 reader. Output may be phases.
inline void ReadLinear(const float* table, float* output, const float* phases, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) _mm512_storeu_ps(output + i, WaveRead::LinearAt(table, _mm512_loadu_ps(phases + i)));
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
