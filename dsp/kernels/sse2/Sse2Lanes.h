#pragma once

#include <emmintrin.h>

#include <type_traits>

#include "dsp/kernels/LaneOperations.h"
#include "dsp/kernels/PairDoubleLanes.h"

// Loop shapes and lane helpers shared by the SSE2 kernel bodies. Every loop runs two vectors per
// step and then finishes one sample at a time through the same lane function, so the remainder
// rounds exactly like the vector part.
namespace sse2 {
// Internal linkage on purpose: these must never be merged with a copy built for another
// instruction set.
namespace {

inline __m128 FloatsFromDoubles(__m128d low, __m128d high) {
  return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
}
inline __m128d LowDoubles(__m128 floats) { return _mm_cvtps_pd(floats); }
inline __m128d HighDoubles(__m128 floats) { return _mm_cvtps_pd(_mm_movehl_ps(floats, floats)); }

// a where mask is set, b elsewhere.
inline __m128 Select(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
inline __m128 Abs(__m128 v) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), v); }

// Add, Sub, Mul, AtLeastZero and SetLanes on four floats or two doubles, for the bodies written once
// for every build. A float vector made from a record field rounds the field to float.
KELVORY_FREE_LANE_ARITHMETIC(_mm, __m128, __m128d)

// n / d from the reciprocal estimate r of d refined once: n·r + (n − d·(n·r))·r.
inline __m128 RefinedDivide(__m128 n, __m128 d) {
  const __m128 r = _mm_rcp_ps(d);
  const __m128 q = _mm_mul_ps(n, r);
  return _mm_add_ps(q, _mm_mul_ps(_mm_sub_ps(n, _mm_mul_ps(d, q)), r));
}

// Unaligned loads and stores of a whole vector and of lane 0 alone, by lane type.
inline __m128 LoadLanes(const float* at) { return _mm_loadu_ps(at); }
inline __m128d LoadLanes(const double* at) { return _mm_loadu_pd(at); }
inline void StoreLanes(float* at, __m128 v) { _mm_storeu_ps(at, v); }
inline void StoreLanes(double* at, __m128d v) { _mm_storeu_pd(at, v); }
inline __m128 LoadFirstLane(const float* at) { return _mm_load_ss(at); }
inline __m128d LoadFirstLane(const double* at) { return _mm_load_sd(at); }
inline void StoreFirstLane(float* at, __m128 v) { _mm_store_ss(at, v); }
inline void StoreFirstLane(double* at, __m128d v) { _mm_store_sd(at, v); }
// The lanes of one vector.
template <typename L>
constexpr int kLaneCount = static_cast<int>(16 / sizeof(L));

// Applies a scalar maths function to each lane of four floats or two doubles.
template <typename Vector, typename Function>
inline Vector PerLane(Vector x, Function function) {
  using L = std::remove_cvref_t<decltype(x[0])>;
  L lanes[kLaneCount<L>];
  StoreLanes(lanes, x);
  for (L& lane : lanes) lane = function(lane);
  return LoadLanes(lanes);
}
// Applies a scalar function of two arguments to each pair of lanes.
template <typename Function>
inline __m128 PerLane(__m128 x, __m128 y, Function function) {
  alignas(16) float a[4];
  alignas(16) float b[4];
  _mm_store_ps(a, x);
  _mm_store_ps(b, y);
  for (int k = 0; k < 4; ++k) a[k] = function(a[k], b[k]);
  return _mm_load_ps(a);
}

// output[i] = map(input[i]), two vectors per step. Both vectors are loaded before either is
// stored, so output may be input.
template <typename L, typename Map>
inline void MapLanes(L* output, const L* input, int count, Map map) {
  constexpr int width = kLaneCount<L>;
  int i = 0;
  for (; i + 2 * width <= count; i += 2 * width) {
    const auto low = LoadLanes(input + i);
    const auto high = LoadLanes(input + i + width);
    StoreLanes(output + i, map(low));
    StoreLanes(output + i + width, map(high));
  }
  for (; i < count; ++i) StoreFirstLane(output + i, map(LoadFirstLane(input + i)));
}

// output[i] = map(a[i], b[i]); output may be a or b. Without vectors every sample goes one by one.
template <typename Map>
inline void MapLanes(float* output, const float* a, const float* b, int count, Map map, bool vectors = true) {
  int i = 0;
  for (; vectors && i + 8 <= count; i += 8) {
    const __m128 aLow = _mm_loadu_ps(a + i);
    const __m128 aHigh = _mm_loadu_ps(a + i + 4);
    const __m128 bLow = _mm_loadu_ps(b + i);
    const __m128 bHigh = _mm_loadu_ps(b + i + 4);
    _mm_storeu_ps(output + i, map(aLow, bLow));
    _mm_storeu_ps(output + i + 4, map(aHigh, bHigh));
  }
  for (; i < count; ++i) _mm_store_ss(output + i, map(_mm_load_ss(a + i), _mm_load_ss(b + i)));
}

// Two outputs from two inputs: map(a, b, first, second) sets first and second, which hold the
// outputs' current values when ReadOutputs is set. All inputs of an index are read before it is
// written, so the outputs may be the inputs.
template <bool ReadOutputs, typename Map>
inline void MapFloatsToPair(float* first, float* second, const float* a, const float* b, int count, Map map) {
  // Index i through load and store: four lanes a step, then one.
  const auto at = [&](int i, auto load, auto store) {
    const __m128 x = load(a + i);
    const __m128 y = load(b + i);
    __m128 one = ReadOutputs ? load(first + i) : _mm_setzero_ps();
    __m128 two = ReadOutputs ? load(second + i) : _mm_setzero_ps();
    map(x, y, one, two);
    store(first + i, one);
    store(second + i, two);
  };
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    at(i, [](const float* p) { return _mm_loadu_ps(p); }, [](float* p, __m128 v) { _mm_storeu_ps(p, v); });
  }
  for (; i < count; ++i) {
    at(i, [](const float* p) { return _mm_load_ss(p); }, [](float* p, __m128 v) { _mm_store_ss(p, v); });
  }
}

// Ramp positions start + i × step in double. The four lanes start at start + k × step (k = 0 … 3)
// and each moves on by 4 × step per group of four; the samples after the vector groups continue
// from start + m × step (m samples done) and add step once per sample.
class RampLanes {
 public:
  RampLanes(double start, double step)
      : low(_mm_set_pd(start + 1.0 * step, start + 0.0 * step)),
        high(_mm_set_pd(start + 3.0 * step, start + 2.0 * step)),
        fourSteps(_mm_set1_pd(4.0 * step)) {}

  // The positions of the next four samples, in two vectors.
  void Next(__m128d& first, __m128d& second) {
    first = low;
    second = high;
    low = _mm_add_pd(low, fourSteps);
    high = _mm_add_pd(high, fourSteps);
  }

 private:
  __m128d low;
  __m128d high;
  __m128d fourSteps;
};

// A ramp in groups of Samples (8 for float output, 4 for double output): group(i, positions of
// samples i … i + 3 as two double vectors) for the groups, then single(i, position in lane 0) for
// the rest. Returns the position after the last sample.
template <int Samples, typename Group, typename Single>
inline double RampGroups(int count, double start, double step, Group group, Single single) {
  if (count <= 0) return start;
  RampLanes lanes(start, step);
  int i = 0;
  for (; i + Samples <= count; i += Samples) {
    for (int k = 0; k < Samples; k += 4) {
      __m128d first, second;
      lanes.Next(first, second);
      group(i + k, first, second);
    }
  }
  double position = start + static_cast<double>(i) * step;
  for (; i < count; ++i, position += step) single(i, _mm_set_sd(position));
  return position;
}

// Float-output ramp of a curve: with EvaluateInDouble the positions go to evaluate as doubles and
// the results are rounded to float, otherwise the positions are rounded to float first.
template <bool EvaluateInDouble, typename Map>
inline double RampCurve(float* output, int count, double start, double step, Map evaluate) {
  const auto floats = [&](__m128d first, __m128d second) {
    if constexpr (EvaluateInDouble) {
      return FloatsFromDoubles(evaluate(first), evaluate(second));
    } else {
      return evaluate(FloatsFromDoubles(first, second));
    }
  };
  const auto firstFloat = [&](__m128d position) {
    if constexpr (EvaluateInDouble) {
      return _mm_cvtpd_ps(evaluate(position));
    } else {
      return evaluate(_mm_cvtpd_ps(position));
    }
  };
  return RampGroups<8>(
      count, start, step,
      [&](int i, __m128d first, __m128d second) { _mm_storeu_ps(output + i, floats(first, second)); },
      [&](int i, __m128d position) { _mm_store_ss(output + i, firstFloat(position)); });
}

// Double-output ramp of a curve, always evaluated in double.
template <bool EvaluateInDouble = true, typename DoubleMap>
inline double RampCurve(double* output, int count, double start, double step, DoubleMap evaluate) {
  return RampGroups<4>(
      count, start, step,
      [&](int i, __m128d first, __m128d second) {
        _mm_storeu_pd(output + i, evaluate(first));
        _mm_storeu_pd(output + i + 2, evaluate(second));
      },
      [&](int i, __m128d position) { _mm_store_sd(output + i, evaluate(position)); });
}

// Two doubles per step, for the bodies shared with the wider builds; a last odd value runs in both
// lanes, so it takes the operations every other value takes.
struct DoubleLanes : PairDoubleLanes {
  // a·b + c, rounded twice as written.
  static V MulAdd(V a, V b, V c) { return _mm_add_pd(_mm_mul_pd(a, b), c); }
  static V LoadTail(const double* at, int) { return _mm_set1_pd(*at); }
  static void StoreTail(double* at, V v, int) { _mm_store_sd(at, v); }
  // c − a·b, rounded twice as written.
  static V NegMulAdd(V a, V b, V c) { return _mm_sub_pd(c, _mm_mul_pd(a, b)); }
  KELVORY_HALF_INT_LANES(_mm)
  // 2^n of integers within the exponents of normal doubles.
  static V PowerOfTwo(__m128i n) {
    const __m128i biased = _mm_unpacklo_epi32(_mm_add_epi32(n, _mm_set1_epi32(1023)), _mm_setzero_si128());
    return _mm_castsi128_pd(_mm_slli_epi64(biased, 52));
  }
};

// Four floats per step, for the bodies shared with the AVX2 build; a mask is a vector of all-ones
// lanes.
struct FloatLanes {
  using V = __m128;
  using Mask = __m128;
  using I = __m128i;
  KELVORY_LANE_ARITHMETIC(_mm, ps, float)
  KELVORY_INT_LANES(_mm, 128)
  // a·b + c, rounded twice as written.
  static V MulAdd(V a, V b, V c) { return _mm_add_ps(_mm_mul_ps(a, b), c); }
  static V Or(V a, V b) { return _mm_or_ps(a, b); }
  static Mask LessThan(V a, V b) { return _mm_cmplt_ps(a, b); }
  static Mask Greater(V a, V b) { return _mm_cmpgt_ps(a, b); }
  static Mask GreaterEqual(V a, V b) { return _mm_cmpge_ps(a, b); }
  static Mask LessEqual(V a, V b) { return _mm_cmple_ps(a, b); }
  static Mask Equal(V a, V b) { return _mm_cmpeq_ps(a, b); }
  static Mask NotGreaterEqual(V a, V b) { return _mm_cmpnge_ps(a, b); }
  static Mask Both(Mask a, Mask b) { return _mm_and_ps(a, b); }
  static Mask Either(Mask a, Mask b) { return _mm_or_ps(a, b); }
  static V Select(Mask m, V a, V b) { return sse2::Select(m, a, b); }
  static bool All(Mask m) { return _mm_movemask_ps(m) == 0xf; }
  static bool Any(Mask m) { return _mm_movemask_ps(m) != 0; }
};

}  // namespace
}  // namespace sse2
