#pragma once

// The two-channel state-variable kernel of a peak or shelf section that designs its own factors
// from a block's gain factors as it runs, one frame for every build: the closed form of
// StateVariableGainRowsBody.h for each pair of samples, in the loop of StateVariableRowsTwoBody.h
// between the samples it filters, instead of in a pass of its own over rows the size of the block.
// The design of a pair does not wait on the filter's memory, so it runs beside the filter's
// feedback; its factors are the rows' bit for bit, and so are the outputs and records.
// Internal linkage on purpose: every instruction-set build compiles its own copy.

#include <emmintrin.h>

#include "dsp/kernels/LaneOperations.h"
#include "dsp/kernels/StateVariableGainRowsBody.h"
#include "dsp/kernels/StateVariableRowsTwoBody.h"

namespace stateVariable {
namespace {

// Two doubles a vector for the design of a pair of samples, in every build (each with its own
// encoding of the same operations).
struct PairLanes {
  using V = __m128d;
  using Mask = __m128d;
  KELVORY_LANE_ARITHMETIC(_mm, pd, double)
  static Mask MaskOf(bool on) { return _mm_castsi128_pd(_mm_set1_epi32(on ? -1 : 0)); }
  static V And(V a, V b) { return _mm_and_pd(a, b); }
  static V AndNot(V a, V b) { return _mm_andnot_pd(a, b); }
  static V Or(V a, V b) { return _mm_or_pd(a, b); }
  static V Abs(V a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
  static Mask Greater(V a, V b) { return _mm_cmpgt_pd(a, b); }
  static Mask LessEqual(V a, V b) { return _mm_cmple_pd(a, b); }
  static bool All(Mask m) { return _mm_movemask_pd(m) == 3; }
};

// The factors of samples j and j + 1 in the lanes of a vector each.
struct PairFactors {
  __m128d lanes[6];
};

template <typename Sample>
__m128d StepAt(const PairFactors& pair, int i, __m128d x, __m128d& band, __m128d& low) {
  __m128d factors[6];
  for (int r = 0; r < 6; ++r) {
    factors[r] = i == 0 ? _mm_unpacklo_pd(pair.lanes[r], pair.lanes[r]) : _mm_unpackhi_pd(pair.lanes[r], pair.lanes[r]);
  }
  return Sample::With(factors, x, band, low);
}

// Whether every factor lies within the reach where the design is known to be stable (false for a
// factor that is not a number).
inline bool WithinReach(const double* factors, int count) {
  const __m128d low = _mm_set1_pd(GainDesign<PairLanes>::ReachLow);
  const __m128d high = _mm_set1_pd(GainDesign<PairLanes>::ReachHigh);
  __m128d outside = _mm_setzero_pd();
  int j = 0;
  for (; j + 2 <= count; j += 2) {
    const __m128d a = _mm_loadu_pd(factors + j);
    outside = _mm_or_pd(outside, _mm_or_pd(_mm_cmpnge_pd(a, low), _mm_cmpnle_pd(a, high)));
  }
  if (j < count) {
    const __m128d a = _mm_set1_pd(factors[j]);
    outside = _mm_or_pd(outside, _mm_or_pd(_mm_cmpnge_pd(a, low), _mm_cmpnle_pd(a, high)));
  }
  return _mm_movemask_pd(outside) == 0;
}

// The factors of the block's pairs of samples, each pair's made while the frame runs the pair
// before it, so that a design waits on nothing the filter does. The first and the last sample's
// made at the start for the memories and the records.
class DesignedPairs {
 public:
  DesignedPairs(const GainDesign<PairLanes>& design, const double* factors, int count)
      : design(design), factors(factors), count(count) {
    __m128d values[6];
    design.AtStable(_mm_set_pd(factors[count - 1], factors[0]), values);
    for (int r = 0; r < 6; ++r) _mm_store_pd(edges + 2 * r, values[r]);
    Design(0);
  }

  PairFactors Pair(int j) {
    const PairFactors current = ahead;
    if (j + 2 < count) Design(j + 2);
    return current;
  }
  double Gain(int j) const { return RowsGain(edges, 2, Edge(j)); }
  double Damping(int j, double g) const { return RowsDamping(edges, 2, Edge(j), g); }

 private:
  int Edge(int j) const { return j == 0 ? 0 : 1; }
  void Design(int j) {
    // The block's last sample on its own takes its own factor in both lanes.
    design.AtStable(j + 1 < count ? _mm_loadu_pd(factors + j) : _mm_set1_pd(factors[j]), ahead.lanes);
  }

  const GainDesign<PairLanes>& design;
  const double* factors;
  int count;
  PairFactors ahead;
  alignas(16) double edges[12];
};

// 0 for a type without the closed form, and for a section or factors beyond the reach where every
// design is known to be stable, which write nothing.
template <typename Sample>
int GainProcessTwo(const YFilterSectionDesign* section, const double* factors, int count, YFilterSectionState* first,
                   YFilterSectionState* second, float* firstSamples, float* secondSamples) {
  const GainDesign<PairLanes> design(section);
  if (!design.Designs() || !design.Bounded() || !WithinReach(factors, count)) return 0;
  if (count <= 0) return 1;
  DesignedPairs source(design, factors, count);
  ProcessTwo<Sample>(source, count, first, second, firstSamples, secondSamples);
  return 1;
}

}  // namespace
}  // namespace stateVariable
