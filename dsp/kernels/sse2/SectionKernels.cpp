// SSE2 bodies of the filter-section kernels: sections and section pairs over blocks, their
// combination and their block tables.

#include <emmintrin.h>

#include <cmath>
#include <cstdint>

#include "dsp/filters/SectionStep.h"
#include "dsp/filters/StateVariableForm.h"
#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SectionLimitPairs.h"
#include "dsp/kernels/StateVariableCascadeBody.h"
#include "dsp/kernels/StateVariableGainRowsBody.h"
#include "dsp/kernels/StateVariableGainTwoBody.h"
#include "dsp/kernels/StateVariableRowsTwoBody.h"
#include "dsp/kernels/StateVariableStepTail.h"
#include "dsp/kernels/StateVariableSteps.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "dsp/kernels/sse2/Sse2Lanes.h"

namespace sse2 {

namespace {

using section::Finite;
using section::FiniteOrZero;
using section::Limit;
using section::Limited;
using section::OutputLimit;
using section::SectionStep;

inline double Low(__m128d v) { return _mm_cvtsd_f64(v); }
inline double High(__m128d v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
inline __m128d BroadcastLow(__m128d v) { return _mm_unpacklo_pd(v, v); }
inline __m128d BroadcastHigh(__m128d v) { return _mm_unpackhi_pd(v, v); }

inline __m128d LoadTwo(const double* p) { return _mm_loadu_pd(p); }
inline __m128d LoadTwo(const float* p) {
  return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}
inline void StoreTwo(double* p, __m128d v) { _mm_storeu_pd(p, v); }
inline void StoreTwo(float* p, __m128d v) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(_mm_cvtpd_ps(v)));
}

// Whether both lanes lie within the limit (false for a NaN lane).
inline bool WithinLimit(__m128d y) {
  const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), y);
  return _mm_movemask_pd(_mm_cmple_pd(magnitude, _mm_set1_pd(OutputLimit))) == 3;
}

// One sample of the two-channel state-variable kernel. The low level takes the band's term first,
// while the difference is being formed, so that its feedback from sample to sample waits on the
// difference, one product and one sum instead of two sums.
struct RowsSample {
  static __m128d With(const __m128d (&f)[6], __m128d x, __m128d& band, __m128d& low) {
    const __m128d d = _mm_sub_pd(x, low);
    const __m128d k = f[1];
    __m128d y = _mm_add_pd(_mm_mul_pd(f[3], x), _mm_mul_pd(f[4], band));
    y = _mm_add_pd(y, _mm_mul_pd(f[5], low));
    const __m128d nextBand = _mm_add_pd(_mm_mul_pd(f[0], band), _mm_mul_pd(k, d));
    low = _mm_add_pd(_mm_add_pd(low, _mm_mul_pd(k, band)), _mm_mul_pd(f[2], d));
    band = nextBand;
    return y;
  }
};

// Two samples per step: with v the feed-forward sum,
//   y[n]   = v[n] + c1·y[n−1] + c2·y[n−2]
//   y[n+1] = (v[n+1] + c1·v[n]) + (c1² + c2)·y[n−1] + c1·c2·y[n−2],
// so the feedback costs one multiply and two adds per two samples. Lanes hold [older, newer].
template <typename Sample>
void ProcessSection(const YFilterSectionDesign& k, YFilterSectionState* state, const Sample* input, Sample* output,
                    int count) {
  if (count <= 0) return;
  YFilterSectionState s = *state;
  int i = 0;
  if (count >= 2) {
    const __m128d b0 = _mm_set1_pd(k.b0);
    const __m128d b1 = _mm_set1_pd(k.b1);
    const __m128d b2 = _mm_set1_pd(k.b2);
    const __m128d c1Upper = _mm_set_pd(k.c1, 0.0);
    const __m128d byY1 = _mm_set_pd(k.c1 * k.c1 + k.c2, k.c1);
    const __m128d byY2 = _mm_set_pd(k.c1 * k.c2, k.c2);
    __m128d xPrevious = _mm_set_pd(s.x1, s.x2);
    __m128d y = _mm_set_pd(s.y1, s.y2);
    for (; i + 2 <= count; i += 2) {
      __m128d x = LoadTwo(input + i);
      const __m128d xMinus1 = _mm_shuffle_pd(xPrevious, x, 1);
      __m128d v = _mm_add_pd(_mm_add_pd(_mm_mul_pd(b0, x), _mm_mul_pd(b1, xMinus1)), _mm_mul_pd(b2, xPrevious));
      v = _mm_add_pd(v, _mm_mul_pd(BroadcastLow(v), c1Upper));
      __m128d next = _mm_add_pd(_mm_add_pd(v, _mm_mul_pd(byY2, BroadcastLow(y))), _mm_mul_pd(byY1, BroadcastHigh(y)));
      // Beyond the limit (or not a number) the pair of samples goes again through the direct form.
      if (!WithinLimit(next)) {
        YFilterSectionState t{High(y), High(xPrevious), Low(y), Low(xPrevious)};
        const double first = SectionStep(k, t, Low(x));
        next = _mm_set_pd(SectionStep(k, t, High(x)), first);
        x = _mm_set_pd(t.x1, t.x2);
      }
      StoreTwo(output + i, next);
      xPrevious = x;
      y = next;
    }
    s = {High(y), High(xPrevious), Low(y), Low(xPrevious)};
  }
  for (; i < count; ++i) output[i] = static_cast<Sample>(SectionStep(k, s, static_cast<double>(input[i])));
  *state = s;
}

// The soft clip that stands in for tanh in the feedback path (within about 5e-4); the two pieces
// meet at 2.65.
inline double SoftClip(double t) {
  if (t < 2.65) {
    return 0.9987566805102688 * t +
           t * t *
               (0.04239076087833382 - 0.5168815521901706 * t +
                t * t * (0.3059115174837643 - 0.07531478194505326 * t + 0.006991251452063807 * t * t));
  }
  return 0.016643047382363805 * t + 0.9461024711289657;
}

}  // namespace

void SectionProcessDouble(YFilterSectionDesign* section, YFilterSectionState* state, const double* input, double* output,
                          int count) {
  ProcessSection(*section, state, input, output, count);
}

void SectionProcessFloat(YFilterSectionDesign* section, YFilterSectionState* state, const float* input, float* output,
                         int count) {
  ProcessSection(*section, state, input, output, count);
}

void SectionProcessSoftClip(YFilterSectionDesign* section, YFilterSectionState* state, const float* input, float* output,
                            int count, double mix) {
  const YFilterSectionDesign& k = *section;
  YFilterSectionState s = *state;
  for (int i = 0; i < count; ++i) {
    const double x = Finite(input[i]);
    const double y = Limit(k.b0 * x + k.b1 * s.x1 + k.b2 * s.x2 + k.c2 * s.y2 + k.c1 * s.y1);
    output[i] = static_cast<float>(y);
    const double clipped = std::copysign(SoftClip(std::fabs(y)), y);
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y + mix * (clipped - y);
  }
  *state = s;
}

double OnePoleProcessFloat(float* output, const float* input, int count, double gain, double pole, double state) {
  double y = state;
  for (int i = 0; i < count; ++i) {
    y = pole * y + gain * static_cast<double>(input[i]);
    output[i] = static_cast<float>(y);
  }
  return y;
}

// Per lane the direct form Limit(b0·x + b1·x1 + b2·x2 + c1·y1 + c2·y2), summed in that order, with
// an input that is not finite read as 0: the arithmetic of a single channel sample by sample. While
// both outputs lie within the limit the limit changes nothing, so the loop only checks for it off
// the feedback chain and leaves for the limited loop at the first sample beyond it, which that loop
// computes again from the same memory.
void SectionRowsProcessTwoFloat(const double* rows, int count, YFilterSectionState* first, YFilterSectionState* second,
                                float* firstSamples, float* secondSamples) {
  if (count <= 0) return;
  const double* b0 = rows;
  const double* b1 = rows + count;
  const double* b2 = rows + 2 * count;
  const double* c1 = rows + 3 * count;
  const double* c2 = rows + 4 * count;
  // Lane 0 is the first channel.
  __m128d x1 = _mm_set_pd(second->x1, first->x1);
  __m128d x2 = _mm_set_pd(second->x2, first->x2);
  __m128d y1 = _mm_set_pd(second->y1, first->y1);
  __m128d y2 = _mm_set_pd(second->y2, first->y2);
  auto input = [&](int j) { return FiniteOrZero(_mm_set_pd(secondSamples[j], firstSamples[j])); };
  auto sum = [&](int j, __m128d x) {
    __m128d v = _mm_add_pd(_mm_mul_pd(_mm_set1_pd(b0[j]), x), _mm_mul_pd(_mm_set1_pd(b1[j]), x1));
    v = _mm_add_pd(v, _mm_mul_pd(_mm_set1_pd(b2[j]), x2));
    v = _mm_add_pd(v, _mm_mul_pd(_mm_set1_pd(c1[j]), y1));
    return _mm_add_pd(v, _mm_mul_pd(_mm_set1_pd(c2[j]), y2));
  };
  auto step = [&](int j, __m128d x, __m128d v) {
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = v;
    firstSamples[j] = static_cast<float>(Low(v));
    secondSamples[j] = static_cast<float>(High(v));
  };
  int j = 0;
  for (; j < count; ++j) {
    const __m128d x = input(j);
    const __m128d v = sum(j, x);
    if (!WithinLimit(v)) break;
    step(j, x, v);
  }
  for (; j < count; ++j) {
    const __m128d x = input(j);
    const __m128d v = sum(j, x);
    step(j, x, Limited(v));
  }
  *first = {Low(y1), Low(x1), Low(y2), Low(x2)};
  *second = {High(y1), High(x1), High(y2), High(x2)};
}

// The shared frame (StateVariableRowsTwoBody.h), each sum in the order of its formula.
void StateVariableRowsProcessTwoFloat(const double* rows, int count, YFilterSectionState* first,
                                      YFilterSectionState* second, float* firstSamples, float* secondSamples) {
  stateVariable::RowsProcessTwo<RowsSample>(rows, count, first, second, firstSamples, secondSamples);
}

namespace {

// 2×2 products in the transition's layout, and a matrix times a column.
struct Matrix2 {
  double m[2][2];
};
Matrix2 Times(const Matrix2& a, const Matrix2& b) {
  return {{{a.m[0][0] * b.m[0][0] + a.m[0][1] * b.m[1][0], a.m[0][0] * b.m[0][1] + a.m[0][1] * b.m[1][1]},
           {a.m[1][0] * b.m[0][0] + a.m[1][1] * b.m[1][0], a.m[1][0] * b.m[0][1] + a.m[1][1] * b.m[1][1]}}};
}
struct Column2 {
  double v[2];
};
Column2 Times(const Matrix2& a, const Column2& b) {
  return {{a.m[0][0] * b.v[0] + a.m[0][1] * b.v[1], a.m[1][0] * b.v[0] + a.m[1][1] * b.v[1]}};
}
// The output row c times a matrix, and times a column.
Column2 RowTimes(const double (&c)[2], const Matrix2& a) {
  return {{c[0] * a.m[0][0] + c[1] * a.m[1][0], c[0] * a.m[0][1] + c[1] * a.m[1][1]}};
}
double RowTimes(const double (&c)[2], const Column2& b) { return c[0] * b.v[0] + c[1] * b.v[1]; }

}  // namespace

// Four samples per step: with T the transition, b the input, c the output row and d the direct
// gain, and s the memory at sample n,
//   y[n+k] = c·T^k·s + Σ_{j<k} c·T^(k−1−j)·b·x[n+j] + d·x[n+k],
//   s(n+4) = T⁴·s + Σ_j T^(3−j)·b·x[n+j],
// so the feedback is one matrix step per four samples. Lanes of the memory hold [band, low]; lanes
// of outputs two consecutive samples. An input that is not finite reads as 0 and an output is held
// within the output limit, as in the direct form. The prepared steps hold these factors.
void StateVariableStepsPrepare(const YFilterSectionDesign* section, YStateVariableSteps* steps) {
  StateVariableForm f;
  *steps = {};
  if (!MakeStateVariableForm(*section, f)) return;
  const Matrix2 t1{{{f.transition[0][0], f.transition[0][1]}, {f.transition[1][0], f.transition[1][1]}}};
  const Matrix2 t2 = Times(t1, t1);
  const Matrix2 t3 = Times(t2, t1);
  const Matrix2 t4 = Times(t2, t2);
  const Column2 b{{f.input[0], f.input[1]}};
  const Column2 tB = Times(t1, b), t2B = Times(t2, b), t3B = Times(t3, b);
  const Column2 cT = RowTimes(f.output, t1), cT2 = RowTimes(f.output, t2), cT3 = RowTimes(f.output, t3);
  const double cB = RowTimes(f.output, b), cTB = RowTimes(f.output, tB), cT2B = RowTimes(f.output, t2B);
  const double d = f.direct;
  YStateVariableSteps& k = *steps;
  auto pair = [](double (&lanes)[2], double low, double high) {
    lanes[0] = low;
    lanes[1] = high;
  };
  pair(k.firstByBand, f.output[0], cT.v[0]);
  pair(k.firstByLow, f.output[1], cT.v[1]);
  pair(k.firstBy0, d, cB);
  pair(k.firstBy1, 0.0, d);
  pair(k.secondByBand, cT2.v[0], cT3.v[0]);
  pair(k.secondByLow, cT2.v[1], cT3.v[1]);
  pair(k.secondBy0, cTB, cT2B);
  pair(k.secondBy1, cB, cTB);
  pair(k.secondBy2, d, cB);
  pair(k.secondBy3, 0.0, d);
  pair(k.nextByBand, t4.m[0][0], t4.m[1][0]);
  pair(k.nextByLow, t4.m[0][1], t4.m[1][1]);
  pair(k.nextBy0, t3B.v[0], t3B.v[1]);
  pair(k.nextBy1, t2B.v[0], t2B.v[1]);
  pair(k.nextBy2, tB.v[0], tB.v[1]);
  pair(k.nextBy3, b.v[0], b.v[1]);
  pair(k.lastByBand, t3.m[0][0], t3.m[1][0]);
  pair(k.lastByLow, t3.m[0][1], t3.m[1][1]);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) k.transition[r][c] = t1.m[r][c];
  }
  pair(k.input, b.v[0], b.v[1]);
  pair(k.output, f.output[0], f.output[1]);
  k.direct = d;
  k.g = f.g;
  k.k = f.k;
  k.stable = true;
}

void StateVariableStepsFloat(const YStateVariableSteps* steps, YStateVariableState* state, const float* input,
                             float* output, int count) {
  if (count <= 0) return;
  const YStateVariableSteps& k = *steps;
  if (!stateVariable::BeginSteps(k, state, input, output, count)) return;
  const __m128d firstByBand = _mm_load_pd(k.firstByBand);
  const __m128d firstByLow = _mm_load_pd(k.firstByLow);
  const __m128d firstBy0 = _mm_load_pd(k.firstBy0);
  const __m128d firstBy1 = _mm_load_pd(k.firstBy1);
  const __m128d secondByBand = _mm_load_pd(k.secondByBand);
  const __m128d secondByLow = _mm_load_pd(k.secondByLow);
  const __m128d secondBy0 = _mm_load_pd(k.secondBy0);
  const __m128d secondBy1 = _mm_load_pd(k.secondBy1);
  const __m128d secondBy2 = _mm_load_pd(k.secondBy2);
  const __m128d secondBy3 = _mm_load_pd(k.secondBy3);
  const __m128d nextByBand = _mm_load_pd(k.nextByBand);
  const __m128d nextByLow = _mm_load_pd(k.nextByLow);
  const __m128d nextBy0 = _mm_load_pd(k.nextBy0);
  const __m128d nextBy1 = _mm_load_pd(k.nextBy1);
  const __m128d nextBy2 = _mm_load_pd(k.nextBy2);
  const __m128d nextBy3 = _mm_load_pd(k.nextBy3);
  __m128d s = _mm_set_pd(state->low, state->band);
  // One whole step from sample i; the memory before its last sample, when asked for.
  auto step = [&](int i, __m128d* beforeLast) {
    // The four inputs checked, and the four outputs limited, as floats (SectionLimitPairs.h).
    const __m128 four = FiniteOrZero(_mm_loadu_ps(input + i));
    const __m128d early = _mm_cvtps_pd(four);
    const __m128d late = _mm_cvtps_pd(_mm_movehl_ps(four, four));
    const __m128d band = BroadcastLow(s);
    const __m128d low = BroadcastHigh(s);
    const __m128d x0 = BroadcastLow(early);
    const __m128d x1 = BroadcastHigh(early);
    const __m128d x2 = BroadcastLow(late);
    const __m128d x3 = BroadcastHigh(late);
    const __m128d first = _mm_add_pd(_mm_add_pd(_mm_mul_pd(firstByBand, band), _mm_mul_pd(firstByLow, low)),
                                     _mm_add_pd(_mm_mul_pd(firstBy0, x0), _mm_mul_pd(firstBy1, x1)));
    const __m128d second =
        _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(secondByBand, band), _mm_mul_pd(secondByLow, low)),
                              _mm_add_pd(_mm_mul_pd(secondBy0, x0), _mm_mul_pd(secondBy1, x1))),
                   _mm_add_pd(_mm_mul_pd(secondBy2, x2), _mm_mul_pd(secondBy3, x3)));
    _mm_storeu_ps(output + i, Limited(_mm_movelh_ps(_mm_cvtpd_ps(first), _mm_cvtpd_ps(second))));
    const __m128d inputs = _mm_add_pd(_mm_add_pd(_mm_mul_pd(nextBy0, x0), _mm_mul_pd(nextBy1, x1)),
                                      _mm_add_pd(_mm_mul_pd(nextBy2, x2), _mm_mul_pd(nextBy3, x3)));
    if (beforeLast != nullptr) {
      const __m128d threeInputs = _mm_add_pd(_mm_add_pd(_mm_mul_pd(nextBy1, x0), _mm_mul_pd(nextBy2, x1)),
                                             _mm_mul_pd(nextBy3, x2));
      *beforeLast = _mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_load_pd(k.lastByBand), band),
                                          _mm_mul_pd(_mm_load_pd(k.lastByLow), low)),
                               threeInputs);
    }
    s = _mm_add_pd(_mm_add_pd(_mm_mul_pd(nextByBand, band), _mm_mul_pd(nextByLow, low)), inputs);
  };
  // The memory before the last sample: a trapezoidal integrator's output is the mean of its
  // memories before and after a sample. A block that ends on a whole step takes it from that step.
  __m128d before = s;
  int i = 0;
  for (; i + 8 <= count; i += 4) step(i, nullptr);
  if (i + 4 <= count) {
    step(i, count == i + 4 ? &before : nullptr);
    i += 4;
  }
  stateVariable::FinishSteps(k, Low(s), High(s), Low(before), High(before), input, output, i, count, state);
}

// The steps of four in float lanes, both channels at once: a channel's four outputs are the
// memory's share plus the inputs through the step's lower triangle (the direct factor, then the
// input's paths one, two and three samples on), and the two memories [band, low, band, low] move
// four samples at once. The outputs are formed two samples of each channel to a vector, [first's
// n, n + 1, second's n, n + 1], from the memories' levels spread as the next memory needs them, so
// that no level is moved into all four lanes; each output lane's sum is the same as in a vector of
// one channel's four, an input before the step reading as +0. The samples after the last whole
// step go through the double form. Without Writes the memories move as they would and no output
// is formed: a pass whose samples go on unchanged.
namespace {

template <bool Writes>
void StepsTwoSingle(const YStateVariableSteps& k, YStateVariableState* first, YStateVariableState* second,
                    const float* const* inputs, float* const* outputs, int count) {
  const auto lanes = [](double a, double b, double c, double d) {
    return _mm_set_ps(static_cast<float>(d), static_cast<float>(c), static_cast<float>(b), static_cast<float>(a));
  };
  // The factors of outputs n and n + 1 (early), n + 2 and n + 3 (late), for both channels.
  const __m128 earlyByBand = lanes(k.firstByBand[0], k.firstByBand[1], k.firstByBand[0], k.firstByBand[1]);
  const __m128 earlyByLow = lanes(k.firstByLow[0], k.firstByLow[1], k.firstByLow[0], k.firstByLow[1]);
  const __m128 lateByBand = lanes(k.secondByBand[0], k.secondByBand[1], k.secondByBand[0], k.secondByBand[1]);
  const __m128 lateByLow = lanes(k.secondByLow[0], k.secondByLow[1], k.secondByLow[0], k.secondByLow[1]);
  const __m128 direct = _mm_set1_ps(static_cast<float>(k.direct));
  const __m128 oneOn = _mm_set1_ps(static_cast<float>(k.firstBy0[1]));
  const __m128 twoOn = _mm_set1_ps(static_cast<float>(k.secondBy0[0]));
  const __m128 threeOn = _mm_set1_ps(static_cast<float>(k.secondBy0[1]));
  // Outputs n and n + 1 have no input two or three samples before them in the step.
  const __m128 none = _mm_setzero_ps();
  const __m128 earlyFromNone = _mm_add_ps(_mm_mul_ps(twoOn, none), _mm_mul_ps(threeOn, none));
  const __m128 secondLanes = _mm_castsi128_ps(_mm_set_epi32(-1, 0, -1, 0));
  const __m128 nextByBand = lanes(k.nextByBand[0], k.nextByBand[1], k.nextByBand[0], k.nextByBand[1]);
  const __m128 nextByLow = lanes(k.nextByLow[0], k.nextByLow[1], k.nextByLow[0], k.nextByLow[1]);
  const __m128 nextBy[4] = {lanes(k.nextBy0[0], k.nextBy0[1], k.nextBy0[0], k.nextBy0[1]),
                            lanes(k.nextBy1[0], k.nextBy1[1], k.nextBy1[0], k.nextBy1[1]),
                            lanes(k.nextBy2[0], k.nextBy2[1], k.nextBy2[0], k.nextBy2[1]),
                            lanes(k.nextBy3[0], k.nextBy3[1], k.nextBy3[0], k.nextBy3[1])};
  __m128 s = lanes(first->band, first->low, second->band, second->low);
  const __m128 lastByBand = lanes(k.lastByBand[0], k.lastByBand[1], k.lastByBand[0], k.lastByBand[1]);
  const __m128 lastByLow = lanes(k.lastByLow[0], k.lastByLow[1], k.lastByLow[0], k.lastByLow[1]);
  // The memories before the last sample: a trapezoidal integrator's output is the mean of its
  // memories before and after a sample. A block that ends on a whole step takes them from that step.
  __m128 before = s;
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128 x0 = FiniteOrZero(_mm_loadu_ps(inputs[0] + i));
    const __m128 x1 = FiniteOrZero(_mm_loadu_ps(inputs[1] + i));
    const __m128 bands = _mm_shuffle_ps(s, s, _MM_SHUFFLE(2, 2, 0, 0));
    const __m128 lows = _mm_shuffle_ps(s, s, _MM_SHUFFLE(3, 3, 1, 1));
    const __m128 pairs[4] = {_mm_shuffle_ps(x0, x1, _MM_SHUFFLE(0, 0, 0, 0)), _mm_shuffle_ps(x0, x1, _MM_SHUFFLE(1, 1, 1, 1)),
                             _mm_shuffle_ps(x0, x1, _MM_SHUFFLE(2, 2, 2, 2)), _mm_shuffle_ps(x0, x1, _MM_SHUFFLE(3, 3, 3, 3))};
    if constexpr (Writes) {
      // Each output's inputs: its own, one, two and three samples before.
      const __m128 early = _mm_movelh_ps(x0, x1);
      const __m128 earlyOne = _mm_and_ps(pairs[0], secondLanes);
      const __m128 late = _mm_movehl_ps(x1, x0);
      const __m128 lateOne = _mm_shuffle_ps(x0, x1, _MM_SHUFFLE(2, 1, 2, 1));
      __m128 y01 = _mm_add_ps(_mm_mul_ps(earlyByBand, bands), _mm_mul_ps(earlyByLow, lows));
      y01 = _mm_add_ps(y01, _mm_add_ps(_mm_mul_ps(direct, early), _mm_mul_ps(oneOn, earlyOne)));
      y01 = Limited(_mm_add_ps(y01, earlyFromNone));
      __m128 y23 = _mm_add_ps(_mm_mul_ps(lateByBand, bands), _mm_mul_ps(lateByLow, lows));
      y23 = _mm_add_ps(y23, _mm_add_ps(_mm_mul_ps(direct, late), _mm_mul_ps(oneOn, lateOne)));
      y23 = Limited(_mm_add_ps(y23, _mm_add_ps(_mm_mul_ps(twoOn, early), _mm_mul_ps(threeOn, earlyOne))));
      _mm_storeu_ps(outputs[0] + i, _mm_movelh_ps(y01, y23));
      _mm_storeu_ps(outputs[1] + i, _mm_movehl_ps(y23, y01));
    }
    if (i + 4 == count) {
      const __m128 three = _mm_add_ps(_mm_add_ps(_mm_mul_ps(nextBy[1], pairs[0]), _mm_mul_ps(nextBy[2], pairs[1])),
                                      _mm_mul_ps(nextBy[3], pairs[2]));
      before = _mm_add_ps(_mm_add_ps(_mm_mul_ps(lastByBand, bands), _mm_mul_ps(lastByLow, lows)), three);
    }
    const __m128 next = _mm_add_ps(_mm_mul_ps(nextByBand, bands), _mm_mul_ps(nextByLow, lows));
    const __m128 earlyInputs = _mm_add_ps(_mm_mul_ps(nextBy[0], pairs[0]), _mm_mul_ps(nextBy[1], pairs[1]));
    const __m128 lateInputs = _mm_add_ps(_mm_mul_ps(nextBy[2], pairs[2]), _mm_mul_ps(nextBy[3], pairs[3]));
    s = _mm_add_ps(next, _mm_add_ps(earlyInputs, lateInputs));
  }
  alignas(16) float memory[4];
  alignas(16) float memoryBefore[4];
  _mm_store_ps(memory, s);
  _mm_store_ps(memoryBefore, before);
  YStateVariableState* const states[2] = {first, second};
  for (int c = 0; c < 2; ++c) {
    const double band = memory[2 * c], low = memory[2 * c + 1];
    const double bandBefore = memoryBefore[2 * c], lowBefore = memoryBefore[2 * c + 1];
    if constexpr (Writes) {
      stateVariable::FinishSteps(k, band, low, bandBefore, lowBefore, inputs[c], outputs[c], i, count, states[c]);
    } else {
      // The few samples after the last whole step, into a row of their own.
      float tail[4];
      stateVariable::FinishSteps(k, band, low, bandBefore, lowBefore, inputs[c] + i, tail, 0, count - i, states[c]);
    }
  }
}

}  // namespace

void StateVariableStepsTwoSingle(const YStateVariableSteps* steps, YStateVariableState* first,
                                 YStateVariableState* second, const float* const* inputs, float* const* outputs,
                                 int count) {
  if (count <= 0) return;
  const YStateVariableSteps& k = *steps;
  if (outputs == nullptr) {
    // As below with no samples to pass.
    const bool stable = stateVariable::BeginSteps(k, first, inputs[0], nullptr, 0);
    if (stateVariable::BeginSteps(k, second, inputs[1], nullptr, 0) && stable) {
      StepsTwoSingle<false>(k, first, second, inputs, nullptr, count);
    }
    return;
  }
  const bool stable = stateVariable::BeginSteps(k, first, inputs[0], outputs[0], count);
  if (!stateVariable::BeginSteps(k, second, inputs[1], outputs[1], count) || !stable) return;
  StepsTwoSingle<true>(k, first, second, inputs, outputs, count);
}

namespace {

// One lane of a prepared factor pair in both lanes: the factor of one channel's sum, for two
// channels side by side.
inline __m128d Both(const double (&lanes)[2], int lane) { return _mm_set1_pd(lanes[lane]); }

inline __m128d Product(__m128d a, __m128d b) { return _mm_mul_pd(a, b); }
inline __m128d Sum(__m128d a, __m128d b) { return _mm_add_pd(a, b); }
inline double Lane(__m128d v, int lane) { return _mm_cvtsd_f64(lane == 0 ? v : _mm_unpackhi_pd(v, v)); }

// A section's step for the cascade frame (StateVariableCascadeBody.h), both channels in the lanes
// of each output or memory level.
struct PairedLanes {
  // StateVariableStepsFloat's factors one output or memory level at a time, in both lanes.
  struct Factors {
    Factors() = default;
    explicit Factors(const YStateVariableSteps& k) {
      for (int l = 0; l < 2; ++l) {
        outByBand[l] = Both(k.firstByBand, l);
        outByLow[l] = Both(k.firstByLow, l);
        outBy[l][0] = Both(k.firstBy0, l);
        outBy[l][1] = Both(k.firstBy1, l);
        outByBand[2 + l] = Both(k.secondByBand, l);
        outByLow[2 + l] = Both(k.secondByLow, l);
        outBy[2 + l][0] = Both(k.secondBy0, l);
        outBy[2 + l][1] = Both(k.secondBy1, l);
        outBy[2 + l][2] = Both(k.secondBy2, l);
        outBy[2 + l][3] = Both(k.secondBy3, l);
        nextByBand[l] = Both(k.nextByBand, l);
        nextByLow[l] = Both(k.nextByLow, l);
        nextBy[l][0] = Both(k.nextBy0, l);
        nextBy[l][1] = Both(k.nextBy1, l);
        nextBy[l][2] = Both(k.nextBy2, l);
        nextBy[l][3] = Both(k.nextBy3, l);
        lastByBand[l] = Both(k.lastByBand, l);
        lastByLow[l] = Both(k.lastByLow, l);
      }
    }
    __m128d outByBand[4], outByLow[4], outBy[4][4];
    __m128d nextByBand[2], nextByLow[2], nextBy[2][4];
    __m128d lastByBand[2], lastByLow[2];
  };
  // [band, low] levels, each [first channel, second channel].
  struct Memory {
    __m128d levels[2];
  };

  static Memory Load(const YStateVariableState& first, const YStateVariableState& second) {
    return {{_mm_set_pd(second.band, first.band), _mm_set_pd(second.low, first.low)}};
  }
  static double Band(const Memory& m, int c) { return Lane(m.levels[0], c); }
  static double Low(const Memory& m, int c) { return Lane(m.levels[1], c); }

  static void Step(const Factors& f, Memory& memory, __m128& front, __m128& back, Memory* before) {
    const __m128d band = memory.levels[0];
    const __m128d low = memory.levels[1];
    const __m128d x[4] = {_mm_cvtps_pd(front), _mm_cvtps_pd(_mm_movehl_ps(front, front)), _mm_cvtps_pd(back),
                          _mm_cvtps_pd(_mm_movehl_ps(back, back))};
    __m128 y[4];
    for (int n = 0; n < 2; ++n) {
      const __m128d levels = Sum(Product(f.outByBand[n], band), Product(f.outByLow[n], low));
      y[n] = _mm_cvtpd_ps(Sum(levels, Sum(Product(f.outBy[n][0], x[0]), Product(f.outBy[n][1], x[1]))));
    }
    for (int n = 2; n < 4; ++n) {
      const __m128d levels = Sum(Product(f.outByBand[n], band), Product(f.outByLow[n], low));
      const __m128d head = Sum(levels, Sum(Product(f.outBy[n][0], x[0]), Product(f.outBy[n][1], x[1])));
      y[n] = _mm_cvtpd_ps(Sum(head, Sum(Product(f.outBy[n][2], x[2]), Product(f.outBy[n][3], x[3]))));
    }
    front = Limited(_mm_movelh_ps(y[0], y[1]));
    back = Limited(_mm_movelh_ps(y[2], y[3]));
    for (int l = 0; l < 2; ++l) {
      if (before != nullptr) {
        const __m128d three =
            Sum(Sum(Product(f.nextBy[l][1], x[0]), Product(f.nextBy[l][2], x[1])), Product(f.nextBy[l][3], x[2]));
        before->levels[l] = Sum(Sum(Product(f.lastByBand[l], band), Product(f.lastByLow[l], low)), three);
      }
      const __m128d byInputs = Sum(Sum(Product(f.nextBy[l][0], x[0]), Product(f.nextBy[l][1], x[1])),
                                   Sum(Product(f.nextBy[l][2], x[2]), Product(f.nextBy[l][3], x[3])));
      memory.levels[l] = Sum(Sum(Product(f.nextByBand[l], band), Product(f.nextByLow[l], low)), byInputs);
    }
  }
};

}  // namespace

// Both channels in the lanes of one vector, with no lane moved to broadcast a level and no samples
// stored between sections (StateVariableCascadeBody.h).
void StateVariableCascadeTwoFloat(const YStateVariableSteps* const* steps, YStateVariableState* const* firsts,
                                  YStateVariableState* const* seconds, int sectionCount, const float* const* inputs,
                                  float* const* outputs, int count) {
  stateVariable::RunCascadeTwo<PairedLanes>(steps, firsts, seconds, sectionCount, inputs, outputs, count);
}

void StateVariableSectionFloat(const YFilterSectionDesign* section, YStateVariableState* state, const float* input,
                               float* output, int count) {
  if (count <= 0) return;
  YStateVariableSteps steps;
  StateVariableStepsPrepare(section, &steps);
  StateVariableStepsFloat(&steps, state, input, output, count);
}

// The fourth-order form of the two-sample step: with V the feed-forward sum,
//   y[n+1] = (V[n+1] + C1·V[n]) + (C1² + C2)·y[n−1] + (C1·C2 + C3)·y[n−2] + (C1·C3 + C4)·y[n−3] + C1·C4·y[n−4];
// the terms of y[n−3] and y[n−4] are summed before the newest outputs arrive.
void SectionPairProcessDouble(YFilterSectionPair* pair, YFilterSectionPairState* state, double* samples, int count) {
  if (count <= 0) return;
  const YFilterSectionPair& k = *pair;
  YFilterSectionPairState s = *state;
  int i = 0;
  if (count >= 2) {
    const __m128d B0 = _mm_set1_pd(k.B0);
    const __m128d B1 = _mm_set1_pd(k.B1);
    const __m128d B2 = _mm_set1_pd(k.B2);
    const __m128d B3 = _mm_set1_pd(k.B3);
    const __m128d B4 = _mm_set1_pd(k.B4);
    const __m128d c1Upper = _mm_set_pd(k.C1, 0.0);
    const __m128d byY1 = _mm_set_pd(k.C1 * k.C1 + k.C2, k.C1);
    const __m128d byY2 = _mm_set_pd(k.C1 * k.C2 + k.C3, k.C2);
    const __m128d byY3 = _mm_set_pd(k.C1 * k.C3 + k.C4, k.C3);
    const __m128d byY4 = _mm_set_pd(k.C1 * k.C4, k.C4);
    __m128d xA = _mm_set_pd(s.x1, s.x2);  // x[n−2], x[n−1]
    __m128d xB = _mm_set_pd(s.x3, s.x4);  // x[n−4], x[n−3]
    __m128d yA = _mm_set_pd(s.y1, s.y2);
    __m128d yB = _mm_set_pd(s.y3, s.y4);
    for (; i + 2 <= count; i += 2) {
      const __m128d x = _mm_loadu_pd(samples + i);
      const __m128d xMinus1 = _mm_shuffle_pd(xA, x, 1);
      const __m128d xMinus3 = _mm_shuffle_pd(xB, xA, 1);
      __m128d v = _mm_add_pd(_mm_add_pd(_mm_mul_pd(B0, x), _mm_mul_pd(B1, xMinus1)), _mm_mul_pd(B2, xA));
      v = _mm_add_pd(v, _mm_add_pd(_mm_mul_pd(B3, xMinus3), _mm_mul_pd(B4, xB)));
      v = _mm_add_pd(v, _mm_mul_pd(BroadcastLow(v), c1Upper));
      v = _mm_add_pd(v, _mm_add_pd(_mm_mul_pd(byY3, BroadcastHigh(yB)), _mm_mul_pd(byY4, BroadcastLow(yB))));
      const __m128d next =
          _mm_add_pd(_mm_add_pd(v, _mm_mul_pd(byY2, BroadcastLow(yA))), _mm_mul_pd(byY1, BroadcastHigh(yA)));
      _mm_storeu_pd(samples + i, next);
      xB = xA;
      xA = x;
      yB = yA;
      yA = next;
    }
    s = {High(xA), Low(xA), High(xB), Low(xB), High(yA), Low(yA), High(yB), Low(yB)};
  }
  for (; i < count; ++i) samples[i] = section::PairStep(k, s, samples[i]);
  *state = s;
}

void SectionPairCombine(YFilterSectionPair* pair, const YFilterSection* first, const YFilterSection* second) {
  const YFilterSection& p = *first;
  const YFilterSection& q = *second;
  pair->B0 = p.b0 * q.b0;
  pair->B1 = p.b0 * q.b1 + q.b0 * p.b1;
  pair->B2 = p.b0 * q.b2 + q.b0 * p.b2 + p.b1 * q.b1;
  pair->B3 = q.b1 * p.b2 + p.b1 * q.b2;
  pair->B4 = p.b2 * q.b2;
  pair->C1 = p.c1 + q.c1;
  pair->C2 = p.c2 + q.c2 - p.c1 * q.c1;
  pair->C3 = -(p.c1 * q.c2 + q.c1 * p.c2);
  pair->C4 = -p.c2 * q.c2;
  pair->changed = 1;
}

namespace {

template <std::size_t N>
double* AlignedTable(double (&area)[N]) {
  const auto address = reinterpret_cast<std::uintptr_t>(area);
  return reinterpret_cast<double*>((address + 31) & ~static_cast<std::uintptr_t>(31));
}

}  // namespace

// Row k holds what one quantity contributes to y[n] … y[n+3] of the all-pole recursion
// w[m] = v[m] + c1·w[m−1] + c2·w[m−2].
void SectionBlockTablePrepare(YFilterSection* section) {
  const double c1 = section->c1;
  const double c2 = section->c2;
  const double c1Squared = c1 * c1;
  const double third = c2 + c1Squared;          // response two steps on
  const double fourth = 2.0 * c2 * c1 + c1Squared * c1;  // three steps on
  const double rows[24] = {
      c2, c2 * c1, c2 * third, c2 * fourth,                                   // y[n−2]
      c1, third, fourth, c1Squared * c1Squared + c2 * (3.0 * c1Squared + c2),  // y[n−1]
      1.0, c1, third, fourth,                                                 // v[n]
      0.0, 1.0, c1, third,                                                    // v[n+1]
      0.0, 0.0, 1.0, c1,                                                      // v[n+2]
      0.0, 0.0, 0.0, 1.0,                                                     // v[n+3]
  };
  double* table = AlignedTable(section->blockTableArea);
  for (int i = 0; i < 24; ++i) table[i] = rows[i];
  section->blockTable = table;
  section->changed = 0;
}

// The rows of the pair's block table in the form YFilterSectionPair describes: each the four
// outputs of the recursion from inputs and outputs before that hold the row's quantity. They are
// summed in long double, so that rows whose terms cancel keep their digits.
void SectionPairBlockTablePrepare(YFilterSectionPair* pair) {
  const long double B[5] = {pair->B0, pair->B1, pair->B2, pair->B3, pair->B4};
  const long double C[5] = {0.0L, pair->C1, pair->C2, pair->C3, pair->C4};
  // The gain at half the sample rate.
  const long double highestIn = B[0] - B[1] + B[2] - B[3] + B[4];
  const long double highestOut = 1.0L + C[1] - C[2] + C[3] - C[4];
  const bool offsetForm = !(std::fabs(static_cast<double>(highestIn)) < 0.5 * std::fabs(static_cast<double>(highestOut)));
  double* table = AlignedTable(pair->blockTableArea);
  for (int row = 0; row < 12; ++row) {
    // Index m of x and y stands for time n − 4 + m.
    long double x[8] = {};
    long double y[8] = {};
    if (row < 4) {
      x[3 - row] = 1.0L;
      if (offsetForm) y[3 - row] = 1.0L;
    } else if (row < 8) {
      x[row] = 1.0L;
    } else if (offsetForm) {
      y[3 - (row - 8)] = 1.0L;
    } else {
      // y[n−1] stands for all four outputs before, each difference for those older than it.
      for (int m = 0; m <= 3 - (row - 8); ++m) y[m] = 1.0L;
    }
    for (int m = 4; m < 8; ++m) {
      long double sum = 0.0L;
      for (int i = 0; i <= 4; ++i) sum += B[i] * x[m - i];
      for (int j = 1; j <= 4; ++j) sum += C[j] * y[m - j];
      y[m] = sum;
      table[row * 4 + (m - 4)] = static_cast<double>(sum);
    }
  }
  pair->offsetForm = offsetForm ? 1 : 0;
  pair->blockTable = table;
  pair->changed = 0;
}

// The closed form made pair by pair inside the two-channel frame (StateVariableGainTwoBody.h).
int StateVariableGainProcessTwoFloat(const YFilterSectionDesign* section, const double* factors, int count,
                                     YFilterSectionState* first, YFilterSectionState* second, float* firstSamples,
                                     float* secondSamples) {
  return stateVariable::GainProcessTwo<RowsSample>(section, factors, count, first, second, firstSamples,
                                                   secondSamples);
}

// Two factors per step (StateVariableGainRowsBody.h).
int StateVariableGainRows(const YFilterSectionDesign* section, const double* factors, int count, double* rows) {
  return StateVariableGainRowsOver<DoubleLanes>(section, factors, count, rows);
}

}  // namespace sse2
