// AVX-512 bodies of the wave-table readers: the phase ramp, the linear and cubic reads along the
// 32-bit phase accumulator and the lookups at given phases, sixteen lanes a group. The lookups
// leave their last count mod 16 to the AVX2 readers; the reads along the accumulator take their
// last count mod 16 one by one with the guards, the ramp its last count mod 64.

#include <cmath>
#include <cstdint>

#include "dsp/kernels/avx512/Avx512Intrinsics.h"
#include "dsp/kernels/PhaseAccumulator.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/WaveLanes512.h"

namespace avx512 {

namespace {

using namespace phase_accumulator;
using avx2::ReadAlongOneByOne;

// The accumulators of sixteen consecutive samples from start.
inline __m512i AccumulatorLanes(std::uint32_t start, std::uint32_t step) {
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  return _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(start)),
                          _mm512_mullo_epi32(lane, _mm512_set1_epi32(static_cast<int>(step))));
}

// Sixteen accumulators as phases: each exactly in double, times 1/4294967295, rounded to single.
inline void StorePhases(float* output, __m512i accumulators) {
  const __m512d unit = _mm512_set1_pd(CyclesPerUnit);
  const __m512d low = _mm512_mul_pd(_mm512_cvtepu32_pd(_mm512_castsi512_si256(accumulators)), unit);
  const __m512d high = _mm512_mul_pd(_mm512_cvtepu32_pd(_mm512_extracti64x4_epi64(accumulators, 1)), unit);
  _mm256_storeu_ps(output, _mm512_cvtpd_ps(low));
  _mm256_storeu_ps(output + 8, _mm512_cvtpd_ps(high));
}

// The reads along the accumulator: groups of sixteen with masked neighbours, then the last count
// mod 16 one by one with the guards.
template <bool Cubic>
double ReadAlong(const float* const* holder, float* output, double start, double increment, int count) {
  const auto read = [&](const float* table, std::uint32_t p, std::uint32_t d) {
    int i = 0;
    if (count >= 16) {
      const __m512i sixteen = _mm512_set1_epi32(static_cast<int>(16 * d));
      const __m512i fractionMask = _mm512_set1_epi32(FractionMask);
      __m512i lanes = AccumulatorLanes(p, d);
      for (; i + 16 <= count; i += 16) {
        const __m512i n = _mm512_srli_epi32(lanes, FractionBits);
        const __m512 fraction = _mm512_cvtepi32_ps(_mm512_and_si512(lanes, fractionMask));
        const __m512 f = _mm512_mul_ps(fraction, Set16(FractionUnit));
        if constexpr (Cubic) {
          __m512 a, b, c, e;
          Neighbours(table, n, a, b, c, e);
          _mm512_storeu_ps(output + i,
                           CatmullRomLanes(a, b, c, e, f, _mm512_mul_ps(fraction, Set16(1.0f / 1048576.0f))));
        } else {
          __m512 a, b;
          EntryPairs(table, n, a, b);
          _mm512_storeu_ps(output + i, _mm512_fmadd_ps(f, _mm512_sub_ps(b, a), a));
        }
        lanes = _mm512_add_epi32(lanes, sixteen);
      }
      p += static_cast<std::uint32_t>(i) * d;
    }
    return ReadAlongOneByOne<Cubic>(table, output, i, count, p, d);
  };
  return ReadAlongAccumulator(holder, start, increment, count, read);
}

}  // namespace

void ReadWaveTableCubic(const float* table, float* output, const float* phases, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) _mm512_storeu_ps(output + i, CubicLanes(table, _mm512_loadu_ps(phases + i)));
  avx2::ReadWaveTableCubic(table, output + i, phases + i, count - i);
}

double PhaseRamp(float* output, double start, double increment, int count) {
  std::uint32_t p = ToAccumulator(start);
  const std::uint32_t d = ToAccumulator(increment);
  int i = 0;
  if (count >= 64) {
    const __m512i sixteen = _mm512_set1_epi32(static_cast<int>(16 * d));
    __m512i lanes = AccumulatorLanes(p, d);
    for (; i + 64 <= count; i += 64) {
      for (int g = 0; g < 64; g += 16) {
        StorePhases(output + i + g, lanes);
        lanes = _mm512_add_epi32(lanes, sixteen);
      }
    }
    p += static_cast<std::uint32_t>(i) * d;
  }
  for (; i < count; ++i, p += d) output[i] = static_cast<float>(ToPhase(p));
  return RampEndPhase(p);
}

#include "dsp/kernels/WaveReaderEntries.h"

}  // namespace avx512
