// AVX2 bodies of the wave-table readers: the phase ramp, the linear and cubic reads along a 32-bit
// phase accumulator (one cycle is 2^32, the top 13 bits the entry, the low 19 bits the fraction),
// and the lookups at given phases. Vector lanes gather their entries with indexes masked to the
// table; single samples read the guards beside the ends instead.

#include <immintrin.h>

#include <cmath>
#include <cstdint>

#include "dsp/kernels/PhaseAccumulator.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/WaveLanes.h"

namespace avx2 {

namespace {

using namespace phase_accumulator;

// The accumulators of eight consecutive samples from start.
inline __m256i AccumulatorLanes(std::uint32_t start, std::uint32_t step) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  return _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(start)),
                          _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(step))));
}

// Four unsigned 32-bit lanes as doubles, exactly, through the 2^52 bias.
inline __m256d UnsignedToDouble(__m128i lanes) {
  const __m256d bias = _mm256_set1_pd(4503599627370496.0);
  const __m256i wide = _mm256_or_si256(_mm256_cvtepu32_epi64(lanes), _mm256_castpd_si256(bias));
  return _mm256_sub_pd(_mm256_castsi256_pd(wide), bias);
}

inline __m256 PhasesOf(__m256i accumulators) {
  const __m256d unit = _mm256_set1_pd(CyclesPerUnit);
  const __m256d low = _mm256_mul_pd(UnsignedToDouble(_mm256_castsi256_si128(accumulators)), unit);
  const __m256d high = _mm256_mul_pd(UnsignedToDouble(_mm256_extracti128_si256(accumulators, 1)), unit);
  return FloatsFromDoubles(low, high);
}

// The Catmull-Rom cubic through a, b, c, d between b and c at f, with h = f/2, in the vector
// grouping: ((d − a + 3 (b − c))·h + (2c + a) − 0.5 (d + 5b))·f + (c − a)/2, times f, plus b.
inline __m256 CatmullRomLanes(__m256 a, __m256 b, __m256 c, __m256 d, __m256 f, __m256 h) {
  const __m256 third = _mm256_fmadd_ps(Set(3.0f), _mm256_sub_ps(b, c), _mm256_sub_ps(d, a));
  const __m256 second =
      _mm256_fnmadd_ps(Set(0.5f), _mm256_fmadd_ps(Set(5.0f), b, d), _mm256_fmadd_ps(Set(2.0f), c, a));
  const __m256 first = _mm256_mul_ps(Set(0.5f), _mm256_sub_ps(c, a));
  const __m256 inner = _mm256_fmadd_ps(_mm256_fmadd_ps(third, h, second), f, first);
  return _mm256_fmadd_ps(inner, f, b);
}

// Eight entries, every lane enabled. The enabling mask is made from integers: the plain gather's
// own mask comes from a float comparison that GCC may leave to whatever a register holds.
inline __m256 Gather(const float* table, __m256i index) {
  const __m256 every = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
  return _mm256_mask_i32gather_ps(_mm256_setzero_ps(), table, index, every, 4);
}

// The four neighbours of entries n, masked to the table.
inline void Neighbours(const float* table, __m256i n, __m256& a, __m256& b, __m256& c, __m256& d) {
  const __m256i mask = _mm256_set1_epi32(WaveMask);
  const __m256i one = _mm256_set1_epi32(1);
  a = Gather(table, _mm256_and_si256(_mm256_sub_epi32(n, one), mask));
  b = Gather(table, _mm256_and_si256(n, mask));
  const __m256i next = _mm256_add_epi32(n, one);
  c = Gather(table, _mm256_and_si256(next, mask));
  d = Gather(table, _mm256_and_si256(_mm256_add_epi32(next, one), mask));
}

inline __m256 CubicLanes(const float* table, __m256 phase) {
  const __m256 x = _mm256_mul_ps(phase, Set(static_cast<float>(WaveEntries)));
  const __m256i n = _mm256_cvttps_epi32(x);
  const __m256 f = _mm256_sub_ps(x, _mm256_cvtepi32_ps(n));
  __m256 a, b, c, d;
  Neighbours(table, n, a, b, c, d);
  return CatmullRomLanes(a, b, c, d, f, _mm256_mul_ps(f, Set(0.5f)));
}

}  // namespace

void ReadWaveTableCubic(const float* table, float* output, const float* phases, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) _mm256_storeu_ps(output + i, CubicLanes(table, _mm256_loadu_ps(phases + i)));
  if (i + 4 <= count) {
    StoreFour(output + i, CubicLanes(table, LoadFour(phases + i)));
    i += 4;
  }
  // The single samples read the guards.
  for (; i < count; ++i) {
    float f;
    const float* q = table + EntryOf(phases[i], f);
    output[i] = CatmullRomOne(q[-1], q[0], q[1], q[2], f);
  }
}

double PhaseRamp(float* output, double start, double increment, int count) {
  std::uint32_t p = ToAccumulator(start);
  const std::uint32_t d = ToAccumulator(increment);
  int i = 0;
  if (count >= 32) {
    const __m256i eight = _mm256_set1_epi32(static_cast<int>(8 * d));
    __m256i lanes = AccumulatorLanes(p, d);
    for (; i + 32 <= count; i += 32) {
      for (int g = 0; g < 32; g += 8) {
        _mm256_storeu_ps(output + i + g, PhasesOf(lanes));
        lanes = _mm256_add_epi32(lanes, eight);
      }
    }
    p += static_cast<std::uint32_t>(i) * d;
  }
  for (; i < count; ++i, p += d) output[i] = static_cast<float>(ToPhase(p));
  return RampEndPhase(p);
}

namespace {

// The reads along the accumulator: groups of eight with masked neighbours, then the last count
// mod 8 one by one with the guards.
template <bool Cubic>
double ReadAlong(const float* const* holder, float* output, double start, double increment, int count) {
  const auto read = [&](const float* table, std::uint32_t p, std::uint32_t d) {
    int i = 0;
    if (count >= 8) {
      const __m256i eight = _mm256_set1_epi32(static_cast<int>(8 * d));
      const __m256i fractionMask = _mm256_set1_epi32(FractionMask);
      __m256i lanes = AccumulatorLanes(p, d);
      for (; i + 8 <= count; i += 8) {
        const __m256i n = _mm256_srli_epi32(lanes, FractionBits);
        const __m256 fraction = _mm256_cvtepi32_ps(_mm256_and_si256(lanes, fractionMask));
        const __m256 f = _mm256_mul_ps(fraction, Set(FractionUnit));
        if constexpr (Cubic) {
          __m256 a, b, c, e;
          Neighbours(table, n, a, b, c, e);
          _mm256_storeu_ps(output + i, CatmullRomLanes(a, b, c, e, f, _mm256_mul_ps(fraction, Set(1.0f / 1048576.0f))));
        } else {
          __m256 a, b;
          EntryPairs(table, n, a, b);
          _mm256_storeu_ps(output + i, _mm256_fmadd_ps(f, _mm256_sub_ps(b, a), a));
        }
        lanes = _mm256_add_epi32(lanes, eight);
      }
      p += static_cast<std::uint32_t>(i) * d;
    }
    return ReadAlongOneByOne<Cubic>(table, output, i, count, p, d);
  };
  return ReadAlongAccumulator(holder, start, increment, count, read);
}

}  // namespace

#include "dsp/kernels/WaveReaderEntries.h"

}  // namespace avx2
