#pragma once

// The two-channel state-variable kernel of a peak or shelf section that designs its own factors
// from a block's gain factors as it runs, one frame for every build: the closed form of
// StateVariableGainRowsBody.h a pair (SSE2) or four (AVX2) samples at a time, in the loop of
// StateVariableRowsTwoBody.h between the samples it filters, instead of in a pass of its own over
// rows the size of the block. A design does not wait on the filter's memory, so it runs beside the
// filter's feedback; its factors are the rows' bit for bit, and so are the outputs and records.
// Internal linkage on purpose: every instruction-set build compiles its own copy.

#include <emmintrin.h>

#include <cstdint>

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
  // The least and the greatest factor, and whether any is not a number (which the minimum and the
  // maximum may drop), four factors a step.
  __m128d least = _mm_set1_pd(GainDesign<PairDoubleLanes>::ReachHigh);
  __m128d greatest = _mm_set1_pd(GainDesign<PairDoubleLanes>::ReachLow);
  __m128d unordered = _mm_setzero_pd();
  const auto take = [&](__m128d a, __m128d b) {
    unordered = _mm_or_pd(unordered, _mm_cmpunord_pd(a, b));
    least = _mm_min_pd(least, _mm_min_pd(a, b));
    greatest = _mm_max_pd(greatest, _mm_max_pd(a, b));
  };
  int j = 0;
  for (; j + 4 <= count; j += 4) take(_mm_loadu_pd(factors + j), _mm_loadu_pd(factors + j + 2));
  for (; j + 2 <= count; j += 2) {
    const __m128d a = _mm_loadu_pd(factors + j);
    take(a, a);
  }
  if (j < count) {
    const __m128d a = _mm_set1_pd(factors[j]);
    take(a, a);
  }
  const __m128d outside =
      _mm_or_pd(unordered, _mm_or_pd(_mm_cmplt_pd(least, _mm_set1_pd(GainDesign<PairDoubleLanes>::ReachLow)),
                                     _mm_cmpgt_pd(greatest, _mm_set1_pd(GainDesign<PairDoubleLanes>::ReachHigh))));
  return _mm_movemask_pd(outside) == 0;
}

// The factors of the block's samples, designed a pair at a time Ahead samples before the frame
// reads them, so that a design waits on nothing the filter does, into rows of a ring: factor r of
// sample j at rows[r][j % Size], and the slot after the last a copy of the first, so that the
// factors of any two neighbouring samples load as one vector. The first and the last sample's made
// at the start for the memories and the records.
template <std::int32_t Type>
class DesignedRing {
 public:
  using Design = GainDesign<PairDoubleLanes>;

  DesignedRing(const Design& design, const double* factors, int count)
      : design(design), factors(factors), count(count) {
    __m128d values[6];
    design.template AtStable<Type>(_mm_set_pd(factors[count - 1], factors[0]), values);
    for (int r = 0; r < 6; ++r) _mm_store_pd(edges + 2 * r, values[r]);
    for (int j = 0; j < Ahead && j < count; j += 2) DesignPair(j);
  }

  // For a frame at sample j (even): makes the pair Ahead samples on.
  void Advance(int j) {
    if (j + Ahead < count) DesignPair(j + Ahead);
  }
  // The same for every j below WithinEnd(), where that pair and the sample after it lie inside
  // the block, from ahead = AheadFactors(): the frame keeps both, which the ring's stores (of a
  // type that may alias anything) would make it read again at every step.
  int WithinEnd() const { return count - Ahead - 1; }
  const double* AheadFactors() const { return factors + Ahead; }
  void AdvanceWithin(int j, const double* ahead) { Store(j + Ahead, _mm_loadu_pd(ahead + j)); }
  // Factor r of samples j and j + 1 in lanes 0 and 1, for j made and j + 1 made or past the block.
  __m128d Neighbours(int r, int j) const { return _mm_loadu_pd(rows[r] + (j & (Size - 1))); }
  // Factor r of sample j (made) in both lanes.
  __m128d Repeated(int r, int j) const { return _mm_load1_pd(rows[r] + (j & (Size - 1))); }
  // The factors of samples j (even) and j + 1, for ProcessTwo.
  PairFactors Pair(int j) {
    Advance(j);
    PairFactors pair;
    for (int r = 0; r < 6; ++r) pair.lanes[r] = _mm_load_pd(rows[r] + (j & (Size - 1)));
    return pair;
  }
  double Gain(int j) const { return RowsGain(edges, 2, Edge(j)); }
  double Damping(int j, double g) const { return RowsDamping(edges, 2, Edge(j), g); }

 private:
  static constexpr int Size = 64;
  // Far enough that a pair's stores have left for the cache before the frame reads them: a load
  // across two stores still waiting to be written cannot take its value from them, and stalls.
  static constexpr int Ahead = 16;

  int Edge(int j) const { return j == 0 ? 0 : 1; }
  void DesignPair(int j) {
    // The block's last sample on its own takes its own factor in both lanes.
    Store(j, j + 1 < count ? _mm_loadu_pd(factors + j) : _mm_set1_pd(factors[j]));
  }
  // The design of samples j and j + 1 at gain factors a.
  void Store(int j, __m128d a) {
    __m128d values[6];
    design.template AtStable<Type>(a, values);
    const int at = j & (Size - 1);
    for (int r = 0; r < 6; ++r) _mm_store_pd(rows[r] + at, values[r]);
    if (at == 0) {
      for (int r = 0; r < 6; ++r) _mm_store_pd(rows[r] + Size, values[r]);
    }
  }

  // A copy, at a fixed place beside the rows, rather than a reference read again at every step.
  const Design design;
  const double* factors;
  int count;
  alignas(16) double rows[6][Size + 2];
  alignas(16) double edges[12];
};

// The two-channel frame of ProcessTwo with the second channel a sample ahead of the first: lane 0
// holds the first channel's sample j and lane 1 the second's j + 1, so that a step's factors are
// those of two neighbouring samples as the ring holds them, loaded without a shuffle. Each
// channel's arithmetic, outputs and records are ProcessTwo's bit for bit. The second channel's
// first sample and the first channel's last run alone, the other lane held as it was. For
// channels apart (one that is also the other would read a sample the other lane has written).
template <typename Sample, std::int32_t Type>
void ProcessTwoStaggered(DesignedRing<Type>& ring, int count, YFilterSectionState* first,
                         YFilterSectionState* second, float* firstSamples, float* secondSamples) {
  __m128d band, low;
  StartTwo(ring, *first, *second, band, low);
  __m128d factors[6];
  const auto neighbours = [&](int j) {
    for (int r = 0; r < 6; ++r) factors[r] = ring.Neighbours(r, j);
  };
  const auto repeated = [&](int j) {
    for (int r = 0; r < 6; ++r) factors[r] = ring.Repeated(r, j);
  };
  const auto high = [](__m128d v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); };
  // The second channel's sample 0; the memories before a channel's last sample for its records.
  __m128d bandBefore = band;
  __m128d lowBefore = low;
  repeated(0);
  const __m128d y = section::Limited(
      Sample::With(factors, section::FiniteOrZero(_mm_set_pd(secondSamples[0], 0.0)), band, low));
  secondSamples[0] = static_cast<float>(high(y));
  band = _mm_move_sd(band, bandBefore);
  low = _mm_move_sd(low, lowBefore);
  // Samples 0 to count − 2 of the first channel beside 1 to count − 1 of the second, two a step;
  // the memories before the second channel's last sample kept in the last step alone.
  const auto pair = [&](int j, bool last) {
    const __m128 firstPair = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(firstSamples + j)));
    const __m128 secondPair =
        _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(secondSamples + j + 1)));
    const __m128 lanes = section::FiniteOrZero(_mm_unpacklo_ps(firstPair, secondPair));
    neighbours(j);
    const __m128d y0 = Sample::With(factors, _mm_cvtps_pd(lanes), band, low);
    if (last) {
      bandBefore = band;
      lowBefore = low;
    }
    neighbours(j + 1);
    const __m128d y1 = Sample::With(factors, _mm_cvtps_pd(_mm_movehl_ps(lanes, lanes)), band, low);
    const __m128 outputs = section::Limited(_mm_unpacklo_ps(_mm_cvtpd_ps(y0), _mm_cvtpd_ps(y1)));
    _mm_storel_pi(reinterpret_cast<__m64*>(firstSamples + j), outputs);
    _mm_storeh_pi(reinterpret_cast<__m64*>(secondSamples + j + 1), outputs);
  };
  int j = 0;
  const int withinEnd = ring.WithinEnd();
  const double* const ahead = ring.AheadFactors();
  for (; j < withinEnd; j += 2) {
    ring.AdvanceWithin(j, ahead);
    pair(j, false);
  }
  for (; j + 5 <= count; j += 2) {
    ring.Advance(j);
    pair(j, false);
  }
  if (j + 3 <= count) {
    ring.Advance(j);
    pair(j, true);
    j += 2;
  }
  if (j + 2 == count) {
    ring.Advance(j);
    neighbours(j);
    bandBefore = band;
    lowBefore = low;
    const __m128d x = section::FiniteOrZero(_mm_set_pd(secondSamples[j + 1], firstSamples[j]));
    const __m128d last = section::Limited(Sample::With(factors, x, band, low));
    firstSamples[j] = static_cast<float>(_mm_cvtsd_f64(last));
    secondSamples[j + 1] = static_cast<float>(high(last));
  }
  // The first channel's last sample.
  const __m128d secondBefore[2] = {bandBefore, lowBefore};
  bandBefore = band;
  lowBefore = low;
  repeated(count - 1);
  const __m128d x = section::FiniteOrZero(_mm_set_pd(0.0, firstSamples[count - 1]));
  const __m128d last = section::Limited(Sample::With(factors, x, band, low));
  firstSamples[count - 1] = static_cast<float>(_mm_cvtsd_f64(last));
  band = _mm_move_sd(bandBefore, band);
  low = _mm_move_sd(lowBefore, low);
  LeaveTwo(ring, count, band, low, _mm_move_sd(secondBefore[0], bandBefore), _mm_move_sd(secondBefore[1], lowBefore),
           first, second);
}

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

template <typename Sample, typename Source>
void RunTwo(Source& source, int count, YFilterSectionState* first, YFilterSectionState* second, float* firstSamples,
            float* secondSamples) {
  ProcessTwo<Sample>(source, count, first, second, firstSamples, secondSamples);
}

// Channels whose samples lie apart run staggered.
template <typename Sample, std::int32_t Type>
void RunTwo(DesignedRing<Type>& ring, int count, YFilterSectionState* first, YFilterSectionState* second,
            float* firstSamples, float* secondSamples) {
  const auto a = reinterpret_cast<std::uintptr_t>(firstSamples);
  const auto b = reinterpret_cast<std::uintptr_t>(secondSamples);
  const std::uintptr_t bytes = static_cast<std::uintptr_t>(count) * sizeof(float);
  if (a >= b + bytes || b >= a + bytes) {
    ProcessTwoStaggered<Sample>(ring, count, first, second, firstSamples, secondSamples);
  } else {
    ProcessTwo<Sample>(ring, count, first, second, firstSamples, secondSamples);
  }
}

// DesignedRuns of a build's lanes, named by the type alone as DesignedRing is.
template <typename Lanes>
struct RunsOf {
  template <std::int32_t Type>
  using Source = DesignedRuns<Lanes, Type>;
};

// 0 for a type without the closed form, and for a section or factors beyond the reach where every
// design is known to be stable, which write nothing. Source is DesignedRing, which runs two
// channels apart staggered, or RunsOf<…>::Source, made for the section's type, so that the loop
// tests the type once.
template <typename Sample, template <std::int32_t> class Source = DesignedRing>
int GainProcessTwo(const YFilterSectionDesign* section, const double* factors, int count, YFilterSectionState* first,
                   YFilterSectionState* second, float* firstSamples, float* secondSamples) {
  const typename Source<YFilterSectionDesign::Peak>::Design design(section);
  if (!design.Designs() || !design.Bounded() || !WithinReach(factors, count)) return 0;
  if (count <= 0) return 1;
  const auto run = [&](auto&& source) { RunTwo<Sample>(source, count, first, second, firstSamples, secondSamples); };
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
