// SSE2 bodies of the mode kernels' block helpers: four samples per step while four remain, the
// rest one at a time with the same formula (divisions exact there, refined reciprocals in the
// groups; the runtime's single-precision functions lane by lane in both).

#include "dsp/kernels/sse2/ModeHelpers.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "dsp/kernels/sse2/ModeLanes.h"
#include "dsp/kernels/sse2/Sse2Lanes.h"

namespace sse2 {

namespace {

inline __m128 Set(float value) { return _mm_set1_ps(value); }

// The split point k = 0.98c + 0.01: the phases up to k fill the first half of the cycle.
struct Split : PhaseShaper {
  static float One(float x, float, float c) {
    const float k = 0.98f * c + 0.01f;
    if (x <= k) return x * 0.5f / k;
    return (x - k) * 0.5f / (0.99f - 0.98f * c) + 0.5f;
  }
  static __m128 Group(__m128 x, __m128, __m128 c) {
    const __m128 k = _mm_add_ps(_mm_mul_ps(Set(0.98f), c), Set(0.01f));
    const __m128 lower = RefinedDivide(_mm_mul_ps(x, Set(0.5f)), k);
    const __m128 rest = _mm_sub_ps(Set(0.99f), _mm_mul_ps(Set(0.98f), c));
    const __m128 upper = _mm_add_ps(RefinedDivide(_mm_mul_ps(_mm_sub_ps(x, k), Set(0.5f)), rest), Set(0.5f));
    return Select(_mm_cmple_ps(x, k), lower, upper);
  }
};

inline float Folded(float x) { return std::fabs(2.0f * x - 1.0f); }
inline __m128 Folded(__m128 x) { return Abs(_mm_sub_ps(_mm_mul_ps(Set(2.0f), x), Set(1.0f))); }

struct SplitFolded : PhaseShaper {
  static float One(float x, float y, float c) { return Split::One(Folded(x), y, c); }
  static __m128 Group(__m128 x, __m128 y, __m128 c) { return Split::Group(Folded(x), y, c); }
};

// x^(2^(6c − 3)) from c = 0.5 up; below, the mirrored curve 1 − (1 − x)^(2^(3 − 6c)), at least 0.
template <bool Fold>
struct Bend : PhaseShaper {
  static float One(float x, float, float c) {
    const float u = Fold ? Folded(x) : x;
    if (c >= 0.5f) {
      const float y = std::pow(u, std::exp2(6.0f * c - 3.0f));
      return Fold ? std::min(y, 1.0f) : y;
    }
    return std::max(1.0f - std::pow(1.0f - u, std::exp2(3.0f - 6.0f * c)), 0.0f);
  }
  static __m128 Group(__m128 x, __m128, __m128 c) {
    const __m128 u = Fold ? Folded(x) : x;
    const __m128 upper = _mm_cmpge_ps(c, Set(0.5f));
    // 6c − 3 for the upper branch, 3 − 6c for the lower one.
    const __m128 rising = _mm_sub_ps(_mm_mul_ps(Set(6.0f), c), Set(3.0f));
    const __m128 falling = _mm_sub_ps(Set(3.0f), _mm_mul_ps(Set(6.0f), c));
    const __m128 exponent = PerLane(Select(upper, rising, falling), [](float e) { return std::exp2(e); });
    const __m128 base = Select(upper, u, _mm_sub_ps(Set(1.0f), u));
    const __m128 power = PerLane(base, exponent, [](float b, float e) { return std::pow(b, e); });
    __m128 high = power;
    if constexpr (Fold) high = _mm_min_ps(power, Set(1.0f));
    const __m128 low = _mm_max_ps(_mm_sub_ps(Set(1.0f), power), _mm_setzero_ps());
    return Select(upper, high, low);
  }
};

// The sample times sin(2π x (15c + 1)), on the samples already read.
struct SinePhase {
  static constexpr bool ReadsPhase = true;
  static constexpr bool ReadsOutput = true;
  static float One(float x, float y, float c) { return y * std::sin(6.2831855f * x * (15.0f * c + 1.0f)); }
  static __m128 Group(__m128 x, __m128 y, __m128 c) {
    const __m128 cycles = _mm_add_ps(_mm_mul_ps(Set(15.0f), c), Set(1.0f));
    const __m128 argument = _mm_mul_ps(_mm_mul_ps(Set(6.2831855f), x), cycles);
    return _mm_mul_ps(y, PerLane(argument, [](float a) { return std::sin(a); }));
  }
};

// k = e^(8c − 4): 0.5 (2x)^k on the first half, 1 − 0.5 (2 − 2x)^k, at most 1, on the second.
struct SCurve : PhaseShaper {
  static float One(float x, float, float c) {
    const float k = std::exp(8.0f * c - 4.0f);
    if (x <= 0.5f) return 0.5f * std::pow(2.0f * x, k);
    return std::min(1.0f - 0.5f * std::pow(2.0f - 2.0f * x, k), 1.0f);
  }
  static __m128 Group(__m128 x, __m128, __m128 c) {
    const __m128 k = PerLane(_mm_sub_ps(_mm_mul_ps(Set(8.0f), c), Set(4.0f)), [](float e) { return std::exp(e); });
    const __m128 lower = _mm_cmple_ps(x, Set(0.5f));
    const __m128 base = Select(lower, _mm_mul_ps(Set(2.0f), x), _mm_sub_ps(Set(2.0f), _mm_mul_ps(Set(2.0f), x)));
    const __m128 half = _mm_mul_ps(Set(0.5f), PerLane(base, k, [](float b, float e) { return std::pow(b, e); }));
    return Select(lower, half, _mm_min_ps(_mm_sub_ps(Set(1.0f), half), Set(1.0f)));
  }
};

// x + c; the table read wraps a phase beyond 1.
struct Offset : PhaseShaper {
  static float One(float x, float, float c) { return x + c; }
  static __m128 Group(__m128 x, __m128, __m128 c) { return _mm_add_ps(x, c); }
};

// sign(y)·|y|^k with k = 2^(4.321928 (2c − 1)), on the samples already read; 0 stays 0.
struct SignedPower : ValueShaper {
  static float One(float, float y, float c) {
    const float k = std::exp2(8.643856f * c - 4.321928f);
    return std::copysign(std::pow(std::fabs(y), k), y);
  }
  static __m128 Group(__m128, __m128 y, __m128 c) {
    const __m128 exponent = _mm_mul_ps(Set(4.321928f), _mm_sub_ps(_mm_mul_ps(Set(2.0f), c), Set(1.0f)));
    const __m128 k = PerLane(exponent, [](float e) { return std::exp2(e); });
    const __m128 magnitude = PerLane(Abs(y), k, [](float b, float e) { return std::pow(b, e); });
    return _mm_or_ps(magnitude, _mm_and_ps(y, Set(-0.0f)));
  }
};

// floor(x n) / n with n = 100c² + 2 steps.
struct Quantise : PhaseShaper {
  static float One(float x, float, float c) {
    const float n = 100.0f * c * c + 2.0f;
    return std::floor(x * n) / n;
  }
  static __m128 Group(__m128 x, __m128, __m128 c) {
    const __m128 n = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(Set(100.0f), c), c), Set(2.0f));
    return RefinedDivide(PerLane(_mm_mul_ps(x, n), [](float v) { return std::floor(v); }), n);
  }
};

// Taking the phase modulo 1 first keeps the table position exact (x − floor(x) and the product by
// 8192 round nothing) and keeps a negative phase inside the table. From 2^23 on every float is an
// integer, so its fraction is 0; a phase that is not finite reads entry 0 too.
inline void TableIndex(float phase, int& index, float& t) {
  const double x = phase;
  const double fraction = std::isfinite(x) ? x - std::floor(x) : 0.0;
  const double p = fraction * WaveTableLength;
  const int whole = static_cast<int>(p);
  t = static_cast<float>(p - whole);
  index = whole & (WaveTableLength - 1);
}

inline void TableIndexes(__m128 phase, __m128i& index, __m128& t) {
  const __m128 inRange = _mm_cmplt_ps(Abs(phase), Set(8388608.0f));  // false for NaN and infinities
  const __m128 x = _mm_and_ps(inRange, phase);
  __m128 whole = _mm_cvtepi32_ps(_mm_cvttps_epi32(x));
  whole = _mm_sub_ps(whole, _mm_and_ps(_mm_cmpgt_ps(whole, x), Set(1.0f)));
  const __m128 p = _mm_mul_ps(_mm_sub_ps(x, whole), Set(static_cast<float>(WaveTableLength)));
  const __m128i i = _mm_cvttps_epi32(p);
  t = _mm_sub_ps(p, _mm_cvtepi32_ps(i));
  index = _mm_and_si128(i, _mm_set1_epi32(WaveTableLength - 1));
}

}  // namespace

void ReadTableLinear(const float* table, float* output, const float* phases, int count) {
  constexpr int Last = WaveTableLength - 1;
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128 y = _mm_mul_ps(_mm_loadu_ps(phases + i), Set(static_cast<float>(WaveTableLength)));
    // The conversion gives 0x80000000 for NaN and for positions beyond 32 bits: still an index
    // once masked.
    const __m128i k = _mm_cvttps_epi32(y);
    const __m128 f = _mm_sub_ps(y, _mm_cvtepi32_ps(k));
    alignas(16) int first[4];
    alignas(16) int second[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(first), _mm_and_si128(k, _mm_set1_epi32(Last)));
    _mm_store_si128(reinterpret_cast<__m128i*>(second),
                    _mm_and_si128(_mm_add_epi32(k, _mm_set1_epi32(1)), _mm_set1_epi32(Last)));
    const __m128 a = _mm_setr_ps(table[first[0]], table[first[1]], table[first[2]], table[first[3]]);
    const __m128 b = _mm_setr_ps(table[second[0]], table[second[1]], table[second[2]], table[second[3]]);
    _mm_storeu_ps(output + i, _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), f)));
  }
  for (; i < count; ++i) {
    const double y = static_cast<double>(phases[i]) * WaveTableLength;
    const int k = _mm_cvttsd_si32(_mm_set_sd(y));
    // Rounded by the instruction, which gives infinity where a huge phase leaves a fraction
    // beyond the float range.
    const float f = _mm_cvtss_f32(_mm_cvtsd_ss(_mm_setzero_ps(), _mm_set_sd(y - k)));
    // Masked like the groups, so a negative phase stays inside the table; the guard after the
    // last entry stands in for entry 0.
    const float* entry = table + (k & Last);
    output[i] = entry[0] + (entry[1] - entry[0]) * f;
  }
}

void ReadTableCubic(const float* table, float* output, const float* phases, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128i index;
    __m128 t;
    TableIndexes(_mm_loadu_ps(phases + i), index, t);
    alignas(16) int k[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(k), index);
    const __m128 a = _mm_setr_ps(table[k[0] - 1], table[k[1] - 1], table[k[2] - 1], table[k[3] - 1]);
    const __m128 b = _mm_setr_ps(table[k[0]], table[k[1]], table[k[2]], table[k[3]]);
    const __m128 c = _mm_setr_ps(table[k[0] + 1], table[k[1] + 1], table[k[2] + 1], table[k[3] + 1]);
    const __m128 d = _mm_setr_ps(table[k[0] + 2], table[k[1] + 2], table[k[2] + 2], table[k[3] + 2]);
    _mm_storeu_ps(output + i, CatmullRom(a, b, c, d, t));
  }
  for (; i < count; ++i) {
    int k;
    float t;
    TableIndex(phases[i], k, t);
    output[i] = CatmullRom(table[k - 1], table[k], table[k + 1], table[k + 2], t);
  }
}

void ReadTableCubicPairs(const float* beforeFirst, bool contiguous, float* output, const TablePosition* positions,
                         int count) {
  constexpr float Unit = 1.0f / 4294967296.0f;
  // An unsigned 32-bit fraction as float, rounded once: its two halves convert exactly.
  const auto fractionOf = [](std::uint32_t f) {
    return (static_cast<float>(f >> 16) * 65536.0f + static_cast<float>(f & 0xffffu)) * Unit;
  };
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const TablePosition* q = positions + i;
    const __m128 t = _mm_setr_ps(fractionOf(q[0].fraction), fractionOf(q[1].fraction), fractionOf(q[2].fraction),
                                 fractionOf(q[3].fraction));
    __m128 a, b, c, d;
    if (contiguous && q[3].index == q[0].index + 3) {
      const float* run = beforeFirst + q[0].index;
      a = _mm_loadu_ps(run);
      b = _mm_loadu_ps(run + 1);
      c = _mm_loadu_ps(run + 2);
      d = _mm_loadu_ps(run + 3);
    } else {
      const float* p[4] = {beforeFirst + q[0].index, beforeFirst + q[1].index, beforeFirst + q[2].index,
                           beforeFirst + q[3].index};
      a = _mm_setr_ps(p[0][0], p[1][0], p[2][0], p[3][0]);
      b = _mm_setr_ps(p[0][1], p[1][1], p[2][1], p[3][1]);
      c = _mm_setr_ps(p[0][2], p[1][2], p[2][2], p[3][2]);
      d = _mm_setr_ps(p[0][3], p[1][3], p[2][3], p[3][3]);
    }
    _mm_storeu_ps(output + i, CatmullRom(a, b, c, d, t));
  }
  for (; i < count; ++i) {
    const float* p = beforeFirst + positions[i].index;
    output[i] = CatmullRom(p[0], p[1], p[2], p[3], fractionOf(positions[i].fraction));
  }
}

#define MODE_SHAPER(name, shaper)                                                                           \
  void name(const void*, float* output, const float* phases, const float* parameter, int start, int shift, \
            int count) {                                                                                    \
    Shape<shaper>(output, phases, parameter, start, shift, count);                                         \
  }
MODE_SHAPER(ShapePhaseSplit, Split)
MODE_SHAPER(ShapePhaseBend, Bend<false>)
MODE_SHAPER(MultiplySinePhase, SinePhase)
MODE_SHAPER(ShapePhaseSCurve, SCurve)
MODE_SHAPER(OffsetPhase, Offset)
MODE_SHAPER(ShapePhaseSplitFolded, SplitFolded)
MODE_SHAPER(ShapePhaseBendFolded, Bend<true>)
MODE_SHAPER(ShapeOutputSignedPower, SignedPower)
MODE_SHAPER(QuantisePhase, Quantise)
#undef MODE_SHAPER

}  // namespace sse2
