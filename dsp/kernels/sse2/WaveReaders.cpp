// SSE2 bodies of the wave-table readers: the phase ramp and the linear and cubic reads along a
// 32-bit phase accumulator (one cycle is 2^32, the top 13 bits the entry, the low 19 bits the
// fraction), and the lookups at given phases.

#include <emmintrin.h>

#include <cstdint>

#include "dsp/kernels/PhaseAccumulator.h"
#include "dsp/kernels/sse2/ModeHelpers.h"
#include "dsp/kernels/sse2/ModeLanes.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "dsp/kernels/sse2/Sse2Lanes.h"

namespace sse2 {

namespace {

using namespace phase_accumulator;

constexpr int LastEntry = WaveTableLength - 1;

// The accumulators of four consecutive samples, and the step to the next four.
struct AccumulatorLanes {
  AccumulatorLanes(std::uint32_t start, std::uint32_t step)
      : lanes(_mm_setr_epi32(static_cast<int>(start), static_cast<int>(start + step),
                             static_cast<int>(start + 2 * step), static_cast<int>(start + 3 * step))),
        fourSteps(_mm_set1_epi32(static_cast<int>(4 * step))) {}
  __m128i Next() {
    const __m128i current = lanes;
    lanes = _mm_add_epi32(lanes, fourSteps);
    return current;
  }
  __m128i lanes;
  __m128i fourSteps;
};

// Unsigned 32-bit lanes as doubles, exactly: flipping the top bit makes them signed, 2^31 undoes it.
inline __m128d UnsignedToDouble(__m128i lanes) {
  const __m128i flipped = _mm_xor_si128(lanes, _mm_set1_epi32(static_cast<int>(0x80000000u)));
  return _mm_add_pd(_mm_cvtepi32_pd(flipped), _mm_set1_pd(2147483648.0));
}

}  // namespace

double PhaseRamp(float* output, double start, double increment, int count) {
  std::uint32_t p = ToAccumulator(start);
  const std::uint32_t d = ToAccumulator(increment);
  int i = 0;
  if (count >= 4) {
    AccumulatorLanes lanes(p, d);
    const __m128d unit = _mm_set1_pd(CyclesPerUnit);
    for (; i + 4 <= count; i += 4) {
      const __m128i accumulators = lanes.Next();
      const __m128d low = _mm_mul_pd(UnsignedToDouble(accumulators), unit);
      const __m128d high = _mm_mul_pd(UnsignedToDouble(_mm_shuffle_epi32(accumulators, 0xee)), unit);
      _mm_storeu_ps(output + i, FloatsFromDoubles(low, high));
    }
    p += static_cast<std::uint32_t>(i) * d;
  }
  for (; i < count; ++i, p += d) output[i] = static_cast<float>(ToPhase(p));
  return RampEndPhase(p);
}

double WaveReadLinear(const float* const* holder, float* output, double start, double increment, int count) {
  const auto read = [&](const float* table, std::uint32_t p, std::uint32_t d) {
    for (int i = 0; i < count; ++i, p += d) {
      // Entry 8191 interpolates towards the guard after it.
      const float* entry = table + (p >> FractionBits);
      output[i] = entry[0] + (entry[1] - entry[0]) * FractionOf(p);
    }
    return p;
  };
  return ReadAlongAccumulator(holder, start, increment, count, read);
}

double WaveReadCubic(const float* const* holder, float* output, double start, double increment, int count) {
  const auto read = [&](const float* table, std::uint32_t p, std::uint32_t d) {
    int i = 0;
    if (count >= 4) {
      AccumulatorLanes lanes(p, d);
      for (; i + 4 <= count; i += 4) {
        const __m128i accumulators = lanes.Next();
        alignas(16) int k[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(k), _mm_srli_epi32(accumulators, FractionBits));
        const __m128 t = _mm_mul_ps(
            _mm_cvtepi32_ps(_mm_and_si128(accumulators, _mm_set1_epi32(FractionMask))),
            _mm_set1_ps(FractionUnit));
        // The groups take the neighbours from the table itself, modulo 8192.
        const auto at = [&](int lane, int offset) { return table[(k[lane] + offset) & LastEntry]; };
        const __m128 a = _mm_setr_ps(at(0, -1), at(1, -1), at(2, -1), at(3, -1));
        const __m128 b = _mm_setr_ps(table[k[0]], table[k[1]], table[k[2]], table[k[3]]);
        const __m128 c = _mm_setr_ps(at(0, 1), at(1, 1), at(2, 1), at(3, 1));
        const __m128 e = _mm_setr_ps(at(0, 2), at(1, 2), at(2, 2), at(3, 2));
        _mm_storeu_ps(output + i, CatmullRom(a, b, c, e, t));
      }
      p += static_cast<std::uint32_t>(i) * d;
    }
    // The remainder reads the guards beside the ends.
    for (; i < count; ++i, p += d) {
      const float* entry = table + (p >> FractionBits);
      output[i] = CatmullRom(entry[-1], entry[0], entry[1], entry[2], FractionOf(p));
    }
    return p;
  };
  return ReadAlongAccumulator(holder, start, increment, count, read);
}

void WaveLookupLinear(const float* const* holder, float* output, const float* phases, int count) {
  if (count > 0) ReadTableLinear(*holder, output, phases, count);
}

void WaveLookupCubic(const float* const* holder, float* output, const float* phases, int count) {
  if (count > 0) ReadTableCubic(*holder, output, phases, count);
}

}  // namespace sse2
