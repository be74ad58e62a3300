#pragma once

// The lanes of the AVX2 wave-table readers and mode kernels: the table reads, the mode
// parameters, refined reciprocal quotients, the short exponential and logarithm series of the
// mode kernels, and the loop that runs a step in groups of eight, then one group of four, then
// sample by sample. Only the AVX2 and AVX-512 sources include this file: everything here has
// internal linkage.

#include <immintrin.h>

#include <cmath>
#include <cstdint>

#include "dsp/kernels/ExpLogConstants.h"
#include "dsp/kernels/PhaseAccumulator.h"
#include "dsp/kernels/WaveReadSteps.h"
#include "dsp/kernels/avx2/Avx2Lanes.h"

namespace avx2 {

// The Catmull-Rom read of the table (entries −1 … 8193) at each phase: eight and then four lanes
// through the entry indexes masked to 0 … 8191, the last count mod 4 in double with the guards.
// Output may be phases.
void ReadWaveTableCubic(const float* table, float* output, const float* phases, int count);

namespace {

using wave_read::CatmullRomOne;
using wave_read::WaveEntries;
using wave_read::WaveMask;

inline __m256 Set(float value) { return _mm256_set1_ps(value); }

// Four floats in the low half, zeros above, and back.
inline __m256 LoadFour(const float* at) { return _mm256_zextps128_ps256(_mm_loadu_ps(at)); }
inline void StoreFour(float* at, __m256 v) { _mm_storeu_ps(at, _mm256_castps256_ps128(v)); }

// The parameter of sample position: parameters[position >> shift] (shift already taken modulo 32).
inline float ParameterAt(const float* parameters, int position, int shift) { return parameters[position >> shift]; }

// The parameters of the `lanes` samples from position: a vector load when shift is 0, else one
// load each after its own shift (one broadcast when the lanes share an index, as with one
// parameter for the block); lanes beyond hold 0.
inline __m256 ParametersAt(const float* parameters, int position, int shift, int lanes) {
  if (shift == 0) return lanes == 8 ? _mm256_loadu_ps(parameters + position) : LoadFour(parameters + position);
  const int first = position >> shift;
  if (first == (position + lanes - 1) >> shift) {
    const __m256 k = _mm256_broadcast_ss(parameters + first);
    return lanes == 8 ? k : _mm256_zextps128_ps256(_mm256_castps256_ps128(k));
  }
  const auto at = [&](int j) { return j < lanes ? parameters[(position + j) >> shift] : 0.0f; };
  return _mm256_setr_ps(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
}

// a / b from the reciprocal estimate and one fused Newton step on the quotient.
inline __m256 Quotient(__m256 a, __m256 b) {
  const __m256 r = _mm256_rcp_ps(b);
  const __m256 q = _mm256_mul_ps(a, r);
  return _mm256_fnmadd_ps(r, _mm256_fmsub_ps(q, b, a), q);
}

// A vector's bits shifted left by 23, for the series' 2^n.
inline __m256 ShiftedIntoExponent(__m256 v) {
  return _mm256_castsi256_ps(_mm256_slli_epi32(_mm256_castps_si256(v), 23));
}

#include "dsp/kernels/ExpSeriesSteps.h"

// e^x with the integer n of the range reduction given (x·log2 e rounded, or for a power of a
// constant base the exponent times log2 of the base): 2^n times the series of e^r − 1 to r^7. A
// lane at or beyond ±87.3 gives 0 below and +inf above, a NaN lane itself.
inline __m256 ExpLanesWith(__m256 x, __m256 n) {
  using exp_log::ExpReach;
  __m256 result = ExpSeriesWith(x, n);
  const __m256 outside = _mm256_cmp_ps(Abs(x), Set(ExpReach), _CMP_NLT_UQ);
  if (_mm256_movemask_ps(outside) != 0) {
    const __m256 negative = _mm256_castsi256_ps(_mm256_srai_epi32(_mm256_castps_si256(x), 31));
    const __m256 limit = _mm256_andnot_ps(negative, Set(__builtin_inff()));
    result = Select(outside, limit, result);
    result = Select(_mm256_cmp_ps(x, x, _CMP_UNORD_Q), x, result);
  }
  return result;
}

inline __m256 Nearest(__m256 x) { return _mm256_round_ps(x, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }

inline __m256 ExpLanes(__m256 x) { return ExpLanesWith(x, Nearest(_mm256_mul_ps(x, Set(exp_log::Log2E)))); }

// The natural logarithm from a short series in the mantissa, in [√½, √2), with log 0 = log of a
// denormal = −inf, log(+inf) = +inf, a NaN itself, and a quiet NaN for anything negative or −inf.
inline __m256 ShortSeriesLogLanes(__m256 x) {
  using namespace exp_log;
  const __m256i bits = _mm256_castps_si256(x);
  const __m256 m = _mm256_castsi256_ps(
      _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi32(0x007fffff)), _mm256_set1_epi32(0x3f000000)));
  const __m256 big = _mm256_cmp_ps(Set(RootHalf), m, _CMP_LT_OQ);
  const __m256 u = _mm256_add_ps(_mm256_add_ps(m, Set(-1.0f)), _mm256_andnot_ps(big, m));
  const __m256i exponent = _mm256_sub_epi32(
      _mm256_and_si256(_mm256_srli_epi32(bits, 23), _mm256_set1_epi32(0xff)), _mm256_set1_epi32(127));
  const __m256 e = _mm256_add_ps(_mm256_cvtepi32_ps(exponent), _mm256_and_ps(big, Set(1.0f)));
  const __m256 z = _mm256_mul_ps(u, u);
  const __m256 z2 = _mm256_mul_ps(z, z);
  const __m256 z4 = _mm256_mul_ps(z2, z2);
  __m256 a = _mm256_fmadd_ps(Set(Log1), u, Set(Log0));
  a = _mm256_fmadd_ps(z4, Set(Log8), a);
  __m256 b = _mm256_fmadd_ps(Set(Log3), u, Set(Log2));
  b = _mm256_fmadd_ps(b, z, a);
  const __m256 c = _mm256_fmadd_ps(Set(Log5), u, Set(Log4));
  __m256 d = _mm256_fmadd_ps(Set(Log7), u, Set(Log6));
  d = _mm256_fmadd_ps(d, z, c);
  const __m256 polynomial = _mm256_fmadd_ps(d, z2, b);
  const __m256 y = _mm256_mul_ps(_mm256_mul_ps(z, u), polynomial);
  __m256 t = _mm256_fnmsub_ps(e, Set(-Ln2Low), y);
  t = _mm256_add_ps(_mm256_fmsub_ps(z, Set(0.5f), u), t);
  __m256 result = _mm256_fmsub_ps(Set(Ln2High), e, t);
  const __m256 infinity = Set(__builtin_inff());
  const __m256 special = _mm256_or_ps(_mm256_cmp_ps(x, Set(SmallestNormal), _CMP_NGE_UQ),
                                      _mm256_cmp_ps(x, infinity, _CMP_EQ_OQ));
  if (_mm256_movemask_ps(special) != 0) {
    const __m256 nan = _mm256_castsi256_ps(_mm256_set1_epi32(static_cast<int>(LogNaNBits)));
    result = Select(_mm256_cmp_ps(x, Set(SmallestNormal), _CMP_LT_OQ), nan, result);
    const __m256 exponentZero =
        _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(bits, _mm256_set1_epi32(0x7f800000)),
                                               _mm256_setzero_si256()));
    result = Select(exponentZero, Set(-__builtin_inff()), result);
    const __m256 notFinite = _mm256_cmp_ps(Abs(x), infinity, _CMP_NLT_UQ);
    const __m256 minusInfinity = _mm256_cmp_ps(x, Set(-__builtin_inff()), _CMP_EQ_OQ);
    result = Select(notFinite, Select(minusInfinity, nan, x), result);
  }
  return result;
}

// base^exponent for bases of 0 or more.
inline __m256 ShortSeriesPowerLanes(__m256 base, __m256 exponent) {
  return ExpLanes(_mm256_mul_ps(exponent, ShortSeriesLogLanes(base)));
}

// The wave readers' eight lanes, for the reads both builds share.
struct WaveLanes : FloatLanes {
  // The accumulators of eight consecutive samples from start.
  static I AccumulatorLanes(std::uint32_t start, std::uint32_t step) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(start)),
                            _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(step))));
  }

  // Four unsigned 32-bit lanes as doubles, exactly, through the 2^52 bias.
  static __m256d UnsignedToDouble(__m128i lanes) {
    const __m256d bias = _mm256_set1_pd(4503599627370496.0);
    const __m256i wide = _mm256_or_si256(_mm256_cvtepu32_epi64(lanes), _mm256_castpd_si256(bias));
    return _mm256_sub_pd(_mm256_castsi256_pd(wide), bias);
  }

  // Eight accumulators as phases: each exactly in double, times 1/4294967295, rounded to single.
  static void StorePhases(float* output, I accumulators) {
    const __m256d unit = _mm256_set1_pd(phase_accumulator::CyclesPerUnit);
    const __m256d low = _mm256_mul_pd(UnsignedToDouble(_mm256_castsi256_si128(accumulators)), unit);
    const __m256d high = _mm256_mul_pd(UnsignedToDouble(_mm256_extracti128_si256(accumulators, 1)), unit);
    _mm256_storeu_ps(output, FloatsFromDoubles(low, high));
  }

  // Entries k and k + 1 (k in 0 … 8191) of eight lanes, the entry after 8191 taken from entry 0:
  // each lane's two entries come in one 64-bit load and the pairs are transposed (on the
  // processors this build serves, eight such loads are faster than two gathers). A pair at 8191
  // reads the guard entry after it, whose value is then replaced.
  static void EntryPairs(const float* table, __m256i k, __m256& a, __m256& b) {
    // Two indexes a 64-bit move, out of the registers (a store and reloads would wait on it).
    const __m128i low = _mm256_castsi256_si128(k), high = _mm256_extracti128_si256(k, 1);
    const auto pairs = [&](long long two) {
      const float* first = table + static_cast<std::uint32_t>(two);
      const float* second = table + static_cast<std::uint32_t>(static_cast<unsigned long long>(two) >> 32);
      const __m128 lanes = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(first));
      return _mm_loadh_pi(lanes, reinterpret_cast<const __m64*>(second));
    };
    // a0 b0 a1 b1 | a4 b4 a5 b5, and a2 b2 a3 b3 | a6 b6 a7 b7.
    const __m256 even = _mm256_set_m128(pairs(_mm_cvtsi128_si64(high)), pairs(_mm_cvtsi128_si64(low)));
    const __m256 odd = _mm256_set_m128(pairs(_mm_extract_epi64(high, 1)), pairs(_mm_extract_epi64(low, 1)));
    a = _mm256_shuffle_ps(even, odd, _MM_SHUFFLE(2, 0, 2, 0));
    b = _mm256_shuffle_ps(even, odd, _MM_SHUFFLE(3, 1, 3, 1));
    const __m256 last = _mm256_castsi256_ps(_mm256_cmpeq_epi32(k, _mm256_set1_epi32(WaveMask)));
    b = Select(last, _mm256_broadcast_ss(table), b);
  }

  // Eight entries, every lane enabled. The enabling mask is made from integers: the plain gather's
  // own mask comes from a float comparison that GCC may leave to whatever a register holds.
  static V Gather(const float* table, I index) {
    const __m256 every = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    return _mm256_mask_i32gather_ps(_mm256_setzero_ps(), table, index, every, 4);
  }

  // The four neighbours of entries n, masked to the table.
  static void Neighbours(const float* table, I n, V& a, V& b, V& c, V& d) {
    const __m256i mask = _mm256_set1_epi32(WaveMask);
    const __m256i one = _mm256_set1_epi32(1);
    a = Gather(table, _mm256_and_si256(_mm256_sub_epi32(n, one), mask));
    b = Gather(table, _mm256_and_si256(n, mask));
    const __m256i next = _mm256_add_epi32(n, one);
    c = Gather(table, _mm256_and_si256(next, mask));
    d = Gather(table, _mm256_and_si256(_mm256_add_epi32(next, one), mask));
  }
};

using WaveRead = wave_read::WaveReadSteps<WaveLanes>;

// A table position in double, as the single samples take it: the entry masked to 0 … 8191 (the
// conversion gives its out-of-range value, an index of 0, for NaN and huge phases), the fraction
// rounded to single.
inline int EntryOf(float phase, float& fraction) {
  const double x = static_cast<double>(phase) * WaveEntries;
  fraction = static_cast<float>(x - std::trunc(x));
  return _mm_cvttsd_si32(_mm_set_sd(x)) & WaveMask;
}

// The linear read of one phase; entry 8191 interpolates towards the guard after it.
inline float LinearOne(const float* table, float phase) {
  float f;
  const float* entry = table + EntryOf(phase, f);
  return std::fmaf(f, entry[1] - entry[0], entry[0]);
}

// The linear read of count phases: groups of eight, one group of four, the last count mod 4 one
// by one. Output may be phases.
inline void ReadLinear(const float* table, float* output, const float* phases, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256 a = WaveRead::LinearAt(table, _mm256_loadu_ps(phases + i));
    const __m256 b = WaveRead::LinearAt(table, _mm256_loadu_ps(phases + i + 8));
    _mm256_storeu_ps(output + i, a);
    _mm256_storeu_ps(output + i + 8, b);
  }
  if (i + 8 <= count) {
    _mm256_storeu_ps(output + i, WaveRead::LinearAt(table, _mm256_loadu_ps(phases + i)));
    i += 8;
  }
  if (i + 4 <= count) {
    StoreFour(output + i, WaveRead::LinearAt(table, LoadFour(phases + i)));
    i += 4;
  }
  for (; i < count; ++i) output[i] = LinearOne(table, phases[i]);
}

// The read of a mode kernel: cubic out of line, or linear inline.
inline void ReadTable(const float* table, float* output, const float* phases, int count, bool cubic) {
  if (cubic) {
    ReadWaveTableCubic(table, output, phases, count);
  } else {
    ReadLinear(table, output, phases, count);
  }
}

// A step of a mode kernel has Lanes(x, y, k) for eight samples and One(x, y, k) for one, with x the
// phase, y what output already holds and k the parameter; ReadsPhase and ReadsOutput say which of
// x and y it uses. Groups of eight, then (with FourLanes) one group of four, then the rest one by
// one. Sample i takes parameters[(first + i) >> shift]. Each group is loaded before it is stored.
template <class Step, bool FourLanes = true>
inline void RunStep(float* output, const float* phases, const float* parameters, int first, int shift, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256 x = Step::ReadsPhase ? _mm256_loadu_ps(phases + i) : _mm256_setzero_ps();
    const __m256 y = Step::ReadsOutput ? _mm256_loadu_ps(output + i) : _mm256_setzero_ps();
    _mm256_storeu_ps(output + i, Step::Lanes(x, y, ParametersAt(parameters, first + i, shift, 8)));
  }
  if (FourLanes && i + 4 <= count) {
    const __m256 x = Step::ReadsPhase ? LoadFour(phases + i) : _mm256_setzero_ps();
    const __m256 y = Step::ReadsOutput ? LoadFour(output + i) : _mm256_setzero_ps();
    StoreFour(output + i, Step::Lanes(x, y, ParametersAt(parameters, first + i, shift, 4)));
    i += 4;
  }
  for (; i < count; ++i) {
    const float x = Step::ReadsPhase ? phases[i] : 0.0f;
    const float y = Step::ReadsOutput ? output[i] : 0.0f;
    output[i] = Step::One(x, y, ParameterAt(parameters, first + i, shift));
  }
}

struct PhaseStep {
  static constexpr bool ReadsPhase = true;
  static constexpr bool ReadsOutput = false;
};
struct ValueStep {
  static constexpr bool ReadsPhase = false;
  static constexpr bool ReadsOutput = true;
};
struct PhaseAndValueStep {
  static constexpr bool ReadsPhase = true;
  static constexpr bool ReadsOutput = true;
};

}  // namespace
}  // namespace avx2
