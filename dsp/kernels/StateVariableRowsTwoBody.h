#pragma once

// The two-channel state-variable kernel over rows of per-sample factors, one frame for every
// build: the memories carried over to the first sample's design, the two channels in the lanes of
// one vector (lane 0 the first), the outputs limited and the records the block leaves. A build
// gives the sample's arithmetic, which is its own (the AVX2 build fuses its products).
// Internal linkage on purpose: every instruction-set build compiles its own copy.
//
// Per lane one sample with d = x − low:
//   y = direct·x + outByBand·band + outByLow·low,
//   band' = bandByBand·band + byDifference·d,   low' = low + byDifference·band + lowByDifference·d,
// from rows of count values of those six factors, in that order. An input that is not finite
// reads as 0 and an output is held within the output limit; the memory, on the signal's scale,
// is left as it is, and starts again from rest should it ever overflow. The records keep the last
// sample's outputs and gain.

#include <emmintrin.h>

#include "dsp/filters/StateVariableForm.h"
#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SectionLimitPairs.h"

namespace stateVariable {
namespace {

// The six rows of count factors.
struct FactorRows {
  FactorRows(const double* rows, int count)
      : bandByBand(rows), byDifference(rows + count), lowByDifference(rows + 2 * count), direct(rows + 3 * count),
        outByBand(rows + 4 * count), outByLow(rows + 5 * count) {}
  const double* bandByBand;
  const double* byDifference;
  const double* lowByDifference;
  const double* direct;
  const double* outByBand;
  const double* outByLow;
};

template <typename Sample>
__m128d StepAt(const FactorRows& r, int j, __m128d x, __m128d& band, __m128d& low) {
  const __m128d factors[6] = {_mm_set1_pd(r.bandByBand[j]), _mm_set1_pd(r.byDifference[j]),
                              _mm_set1_pd(r.lowByDifference[j]), _mm_set1_pd(r.direct[j]),
                              _mm_set1_pd(r.outByBand[j]), _mm_set1_pd(r.outByLow[j])};
  return Sample::With(factors, x, band, low);
}

// The factors of a block held in rows: those of samples j and j + 1 at 0 and 1 of Pair(j).
struct StoredRows {
  StoredRows(const double* rows, int count) : rows(rows), count(count) {}
  FactorRows Pair(int j) const { return FactorRows(rows + j, count); }
  double Gain(int j) const { return RowsGain(rows, count, j); }
  double Damping(int j, double g) const { return RowsDamping(rows, count, j, g); }
  const double* rows;
  int count;
};

// The two channels' memories in the lanes of band and low (the first channel's in lane 0), those
// made with another integrator gain carried over to the first sample's. Source gives the first and
// the last sample's Gain and Damping.
template <typename Source>
void StartTwo(const Source& source, const YFilterSectionState& first, const YFilterSectionState& second,
              __m128d& band, __m128d& low) {
  const double gFirst = source.Gain(0);
  const double kFirst = source.Damping(0, gFirst);
  YStateVariableState firstMemory = MemoryOf(first);
  YStateVariableState secondMemory = MemoryOf(second);
  ContinueWithDesign(firstMemory, gFirst, kFirst);
  ContinueWithDesign(secondMemory, gFirst, kFirst);
  band = _mm_set_pd(secondMemory.band, firstMemory.band);
  low = _mm_set_pd(secondMemory.low, firstMemory.low);
}

// The records a block of count samples leaves: the memories after each channel's last sample, and
// those half-way from before it (bandBefore, lowBefore), with the last sample's gain and damping.
template <typename Source>
void LeaveTwo(const Source& source, int count, __m128d band, __m128d low, __m128d bandBefore, __m128d lowBefore,
              YFilterSectionState* first, YFilterSectionState* second) {
  const double gLast = source.Gain(count - 1);
  const double kLast = source.Damping(count - 1, gLast);
  const __m128d half = _mm_set1_pd(0.5);
  const __m128d lastBand = _mm_mul_pd(half, _mm_add_pd(bandBefore, band));
  const __m128d lastLow = _mm_mul_pd(half, _mm_add_pd(lowBefore, low));
  const auto rest = [gLast, kLast](__m128d b, __m128d l, __m128d lastB, __m128d lastL) {
    const double lanes[4] = {_mm_cvtsd_f64(b), _mm_cvtsd_f64(l), _mm_cvtsd_f64(lastB), _mm_cvtsd_f64(lastL)};
    for (const double lane : lanes) {
      if (!__builtin_isfinite(lane)) return YFilterSectionState{};
    }
    return YFilterSectionState{lanes[0], lanes[1], lanes[2], lanes[3], gLast, kLast};
  };
  const auto high = [](__m128d v) { return _mm_unpackhi_pd(v, v); };
  *first = rest(band, low, lastBand, lastLow);
  *second = rest(high(band), high(low), high(lastBand), high(lastLow));
}

// Sample::With(factors, x, band, low) moves band and low on by inputs x through the six factors
// (each the same in both lanes) and returns the outputs before the limit; StepAt(pair, i, …) through
// the factors of sample i (0 or 1) of a pair the source gives. Source gives Pair(j) for every even j
// in order, then the first and the last sample's Gain and Damping.
template <typename Sample, typename Source>
void ProcessTwo(Source& source, int count, YFilterSectionState* first, YFilterSectionState* second,
                float* firstSamples, float* secondSamples) {
  if (count <= 0) return;
  __m128d band, low;
  StartTwo(source, *first, *second, band, low);
  __m128d bandBefore = band;
  __m128d lowBefore = low;
  // Two samples a step, so that the channels' floats are read, checked, widened, narrowed, limited
  // and written four at a time; both inputs of a step are read before its outputs are written, so
  // the two channels may be one. The samples' arithmetic is the one below, sample after sample.
  int j = 0;
  for (; j + 2 <= count; j += 2) {
    const __m128 firstPair = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(firstSamples + j)));
    const __m128 secondPair = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(secondSamples + j)));
    const __m128 lanes = section::FiniteOrZero(_mm_unpacklo_ps(firstPair, secondPair));
    const auto& factors = source.Pair(j);
    const __m128d y0 = StepAt<Sample>(factors, 0, _mm_cvtps_pd(lanes), band, low);
    bandBefore = band;
    lowBefore = low;
    const __m128d y1 = StepAt<Sample>(factors, 1, _mm_cvtps_pd(_mm_movehl_ps(lanes, lanes)), band, low);
    const __m128 outputs = section::Limited(_mm_unpacklo_ps(_mm_cvtpd_ps(y0), _mm_cvtpd_ps(y1)));
    _mm_storel_pi(reinterpret_cast<__m64*>(firstSamples + j), outputs);
    _mm_storeh_pi(reinterpret_cast<__m64*>(secondSamples + j), outputs);
  }
  if (j < count) {
    const __m128d x = section::FiniteOrZero(_mm_set_pd(secondSamples[j], firstSamples[j]));
    bandBefore = band;
    lowBefore = low;
    const __m128d y = section::Limited(StepAt<Sample>(source.Pair(j), 0, x, band, low));
    firstSamples[j] = static_cast<float>(_mm_cvtsd_f64(y));
    secondSamples[j] = static_cast<float>(_mm_cvtsd_f64(_mm_unpackhi_pd(y, y)));
  }
  LeaveTwo(source, count, band, low, bandBefore, lowBefore, first, second);
}

template <typename Sample>
void RowsProcessTwo(const double* rows, int count, YFilterSectionState* first, YFilterSectionState* second,
                    float* firstSamples, float* secondSamples) {
  StoredRows source(rows, count);
  ProcessTwo<Sample>(source, count, first, second, firstSamples, secondSamples);
}

}  // namespace
}  // namespace stateVariable
