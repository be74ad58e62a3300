#pragma once

// The two-channel state-variable kernel of a peak or shelf section that designs its own factors
// from a block's gain factors as it runs, one frame for every build: the closed form of
// StateVariableGainRowsBody.h a pair (SSE2) or four (AVX2) samples at a time, in the loop of
// StateVariableRowsTwoBody.h between the samples it filters, instead of in a pass of its own over
// rows the size of the block. A design does not wait on the filter's memory, so it runs beside the
// filter's feedback; its factors are the rows' bit for bit, and so are the outputs and records.
// Internal linkage on purpose: every instruction-set build compiles its own copy.

#include <emmintrin.h>

#include "dsp/kernels/PairDoubleLanes.h"
#include "dsp/kernels/StateVariableGainRowsBody.h"
#include "dsp/kernels/StateVariableRowsTwoBody.h"

namespace stateVariable {
namespace {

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
  const __m128d low = _mm_set1_pd(GainDesign<PairDoubleLanes>::ReachLow);
  const __m128d high = _mm_set1_pd(GainDesign<PairDoubleLanes>::ReachHigh);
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
// before it, so that a design waits on nothing the filter does, into a ring of two that the frame
// reads in place (a pair handed out by value went through memory twice). The first and the last
// sample's made at the start for the memories and the records.
template <std::int32_t Type>
class DesignedPairs {
 public:
  using Design = GainDesign<PairDoubleLanes>;

  DesignedPairs(const Design& design, const double* factors, int count)
      : design(design), factors(factors), count(count) {
    __m128d values[6];
    design.template AtStable<Type>(_mm_set_pd(factors[count - 1], factors[0]), values);
    for (int r = 0; r < 6; ++r) _mm_store_pd(edges + 2 * r, values[r]);
    DesignAhead(0);
  }

  const PairFactors& Pair(int j) {
    if (j + 2 < count) DesignAhead(j + 2);
    return ring[(j / 2) % 2];
  }
  double Gain(int j) const { return RowsGain(edges, 2, Edge(j)); }
  double Damping(int j, double g) const { return RowsDamping(edges, 2, Edge(j), g); }

 private:
  int Edge(int j) const { return j == 0 ? 0 : 1; }
  void DesignAhead(int j) {
    // The block's last sample on its own takes its own factor in both lanes.
    design.template AtStable<Type>(j + 1 < count ? _mm_loadu_pd(factors + j) : _mm_set1_pd(factors[j]),
                                   ring[(j / 2) % 2].lanes);
  }

  const Design& design;
  const double* factors;
  int count;
  PairFactors ring[2];
  alignas(16) double edges[12];
};

// The factors of the block's samples designed Lanes::Width at a time, a run ahead of the run the
// frame reads, into a ring of two runs it reads them from: for a build whose lanes are wider than a
// pair and whose loads repeat a value into both lanes without a shuffle. The first and the last
// sample's made at the start for the memories and the records.
template <typename Lanes, std::int32_t Type>
class DesignedRuns {
 public:
  using Design = GainDesign<Lanes>;
  static constexpr int Width = Lanes::Width;

  DesignedRuns(const Design& design, const double* factors, int count)
      : design(design), factors(factors), count(count) {
    double ends[Width] = {factors[0], factors[count - 1]};
    Run(Lanes::Load(ends), edges);
    DesignRun(0);
  }

  FactorRows Pair(int j) {
    const int run = j / Width;
    if (j % Width == 0) DesignRun(run + 1);
    return FactorRows(ring[run % 2] + j % Width, Width);
  }
  double Gain(int j) const { return RowsGain(edges, Width, Edge(j)); }
  double Damping(int j, double g) const { return RowsDamping(edges, Width, Edge(j), g); }

 private:
  int Edge(int j) const { return j == 0 ? 0 : 1; }
  void DesignRun(int run) {
    const int j = run * Width;
    if (j >= count) return;
    // Lanes beyond the block are designed from factors of 0 and never read.
    Run(j + Width <= count ? Lanes::Load(factors + j) : Lanes::LoadTail(factors + j, count - j), ring[run % 2]);
  }
  void Run(typename Lanes::V a, double* rows) const {
    typename Lanes::V values[6];
    design.template AtStable<Type>(a, values);
    for (int r = 0; r < 6; ++r) Lanes::Store(rows + r * Width, values[r]);
  }

  const Design& design;
  const double* factors;
  int count;
  alignas(32) double ring[2][6 * Width];
  alignas(32) double edges[6 * Width];
};

// DesignedRuns of a build's lanes, named by the type alone as DesignedPairs is.
template <typename Lanes>
struct RunsOf {
  template <std::int32_t Type>
  using Source = DesignedRuns<Lanes, Type>;
};

// 0 for a type without the closed form, and for a section or factors beyond the reach where every
// design is known to be stable, which write nothing. Source is DesignedPairs or RunsOf<…>::Source,
// made for the section's type, so that the loop tests the type once.
template <typename Sample, template <std::int32_t> class Source = DesignedPairs>
int GainProcessTwo(const YFilterSectionDesign* section, const double* factors, int count, YFilterSectionState* first,
                   YFilterSectionState* second, float* firstSamples, float* secondSamples) {
  const typename Source<YFilterSectionDesign::Peak>::Design design(section);
  if (!design.Designs() || !design.Bounded() || !WithinReach(factors, count)) return 0;
  if (count <= 0) return 1;
  const auto run = [&](auto&& source) {
    ProcessTwo<Sample>(source, count, first, second, firstSamples, secondSamples);
  };
  if (design.type == YFilterSectionDesign::Peak) {
    run(Source<YFilterSectionDesign::Peak>(design, factors, count));
  } else if (design.type == YFilterSectionDesign::LowShelf) {
    run(Source<YFilterSectionDesign::LowShelf>(design, factors, count));
  } else {
    run(Source<YFilterSectionDesign::HighShelf>(design, factors, count));
  }
  return 1;
}

}  // namespace
}  // namespace stateVariable
