// AVX2 bodies of the state-variable kernels: a section eight samples per step of its memory, two
// channels through factors that change at every sample, the closed-form factors of the gain
// sections four at a time, and a stereo pair's cascade in the SSE2 build's arithmetic.

#include <immintrin.h>

#include <cstdint>

#include "dsp/filters/SectionStep.h"
#include "dsp/filters/StateVariableForm.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/StateVariableCascadeBody.h"
#include "dsp/kernels/StateVariableGainRowsBody.h"
#include "dsp/kernels/StateVariableGainTwoBody.h"
#include "dsp/kernels/StateVariableRowsTwoBody.h"
#include "dsp/kernels/StateVariableStepTail.h"
#include "dsp/kernels/StateVariableSteps.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx2/Avx2Lanes.h"

namespace avx2 {

namespace {

using section::OutputLimit;

// A lane beyond the limit becomes the limit, one that is not a number 0.
inline __m256d Limited(__m256d y) {
  const __m256d clamped =
      _mm256_max_pd(_mm256_min_pd(y, _mm256_set1_pd(OutputLimit)), _mm256_set1_pd(-OutputLimit));
  return _mm256_and_pd(clamped, _mm256_cmp_pd(y, y, _CMP_ORD_Q));
}

constexpr int ChunkLength = 256;

// One sample of the two-channel state-variable kernel.
struct RowsSample {
  static __m128d With(const __m128d (&f)[6], __m128d x, __m128d& band, __m128d& low) {
    const __m128d d = _mm_sub_pd(x, low);
    const __m128d k = f[1];
    __m128d y = _mm_mul_pd(f[3], x);
    y = _mm_fmadd_pd(f[4], band, y);
    y = _mm_fmadd_pd(f[5], low, y);
    const __m128d nextBand = _mm_fmadd_pd(k, d, _mm_mul_pd(f[0], band));
    low = _mm_fmadd_pd(f[2], d, _mm_fmadd_pd(k, band, low));
    band = nextBand;
    return y;
  }
};

inline __m128d Load2(const double (&lanes)[2]) { return _mm_load_pd(lanes); }
inline __m256d Lanes4(const double (&low)[2], const double (&high)[2]) {
  return _mm256_set_m128d(Load2(high), Load2(low));
}
// [a, b] → a·column + b·other.
inline __m128d Combine(__m128d column, __m128d other, __m128d ab) {
  return _mm_add_pd(_mm_mul_pd(column, _mm_movedup_pd(ab)), _mm_mul_pd(other, _mm_permute_pd(ab, 3)));
}

// The prepared form's factors for four outputs in the lanes of one vector, and for the memory four
// and eight samples on: with T the transition and b the input, s(n+8) = T⁸·s + Σ_j T^(7−j)·b·x[n+j],
// where T⁸ and T^(7−j)·b for j < 4 are T⁴ times the four-sample factors. A step of eight makes the
// memories four and eight on in one vector, [band, low] four on in the low lanes.
struct EightSteps {
  explicit EightSteps(const YStateVariableSteps& k)
      : outByBand(Lanes4(k.firstByBand, k.secondByBand)),
        outByLow(Lanes4(k.firstByLow, k.secondByLow)),
        outBy{Lanes4(k.firstBy0, k.secondBy0), Lanes4(k.firstBy1, k.secondBy1),
              _mm256_set_m128d(Load2(k.secondBy2), _mm_setzero_pd()),
              _mm256_set_m128d(Load2(k.secondBy3), _mm_setzero_pd())},
        nextByBand(Load2(k.nextByBand)),
        nextByLow(Load2(k.nextByLow)),
        nextBy{Load2(k.nextBy0), Load2(k.nextBy1), Load2(k.nextBy2), Load2(k.nextBy3)},
        lastByBand(Load2(k.lastByBand)),
        lastByLow(Load2(k.lastByLow)) {
    bothByBand = _mm256_set_m128d(Combine(nextByBand, nextByLow, nextByBand), nextByBand);
    bothByLow = _mm256_set_m128d(Combine(nextByBand, nextByLow, nextByLow), nextByLow);
    for (int j = 0; j < 4; ++j) {
      bothByEarly[j] = _mm256_set_m128d(Combine(nextByBand, nextByLow, nextBy[j]), nextBy[j]);
      bothByLate[j] = _mm256_set_m128d(nextBy[j], _mm_setzero_pd());
    }
  }
  __m256d outByBand, outByLow, outBy[4];
  __m128d nextByBand, nextByLow, nextBy[4];
  __m128d lastByBand, lastByLow;
  __m256d bothByBand, bothByLow, bothByEarly[4], bothByLate[4];
};

// Four inputs from a float array, a value that is not finite read as 0.
inline __m256d Inputs(const float* at) { return FiniteOrZero(_mm256_cvtps_pd(_mm_loadu_ps(at))); }

// The band and low levels of a memory [band, low] in every lane.
inline __m256d BandLanes(__m128d s) { return _mm256_broadcastsd_pd(s); }
inline __m256d LowLanes(__m128d s) { return _mm256_permute4x64_pd(_mm256_castpd128_pd256(s), 0x55); }

// Four outputs from the memory's levels and the inputs x[0] … x[3], limited and stored.
inline void StoreOutputs(const EightSteps& k, __m256d band, __m256d low, const double* x, float* at) {
  __m256d y = _mm256_mul_pd(k.outBy[0], _mm256_broadcast_sd(x));
  for (int j = 1; j < 4; ++j) y = _mm256_fmadd_pd(k.outBy[j], _mm256_broadcast_sd(x + j), y);
  y = _mm256_fmadd_pd(k.outByLow, low, y);
  y = _mm256_fmadd_pd(k.outByBand, band, y);
  _mm_storeu_ps(at, _mm256_cvtpd_ps(Limited(y)));
}

// byInput[0]·x[0] + … + byInput[3]·x[3] + sum, in the lanes of the memory.
inline __m128d InputSum(const __m128d (&byInput)[4], const double* x, __m128d sum) {
  for (int j = 0; j < 4; ++j) sum = _mm_fmadd_pd(byInput[j], _mm_loaddup_pd(x + j), sum);
  return sum;
}

// The memory s = [band, low] through factors by band and by low, plus the inputs' share.
inline __m128d Advance(__m128d byBand, __m128d byLow, __m128d s, __m128d inputs) {
  return _mm_fmadd_pd(byBand, _mm_movedup_pd(s), _mm_fmadd_pd(byLow, _mm_permute_pd(s, 3), inputs));
}

}  // namespace

// Eight samples per step: the memory eight samples on comes straight from the memory (one matrix
// step on the feedback per eight samples), the memory four on beside it for the second four
// outputs. A block that ends on a whole step of four takes the memory before its last sample from
// that step, as a trapezoidal integrator's output is the mean of its memories around a sample.
void StateVariableStepsFloat(const YStateVariableSteps* steps, YStateVariableState* state, const float* input,
                             float* output, int count) {
  if (count <= 0) return;
  const YStateVariableSteps& f = *steps;
  if (!stateVariable::BeginSteps(f, state, input, output, count)) return;
  __m128d s = _mm_set_pd(state->low, state->band);
  __m128d before = s;
  int i = 0;
  if (count >= 4) {
    const EightSteps k(f);
    // The steps of eight read their inputs as doubles from a chunk, where a value that is not
    // finite already reads as 0; the chunk is filled before its outputs are written, so output
    // may be input.
    alignas(32) double chunk[ChunkLength];
    const int eights = 8 * ((count - 1) / 8);
    while (i < eights) {
      const int n = eights - i < ChunkLength ? eights - i : ChunkLength;
      for (int j = 0; j < n; j += 4) _mm256_store_pd(chunk + j, Inputs(input + i + j));
      for (int j = 0; j < n; j += 8, i += 8) {
        const double* early = chunk + j;
        const double* late = early + 4;
        __m256d inputs = _mm256_mul_pd(k.bothByEarly[0], _mm256_broadcast_sd(early));
        for (int m = 1; m < 4; ++m) inputs = _mm256_fmadd_pd(k.bothByEarly[m], _mm256_broadcast_sd(early + m), inputs);
        for (int m = 0; m < 4; ++m) inputs = _mm256_fmadd_pd(k.bothByLate[m], _mm256_broadcast_sd(late + m), inputs);
        const __m256d band = BandLanes(s);
        const __m256d low = LowLanes(s);
        const __m256d both = _mm256_fmadd_pd(k.bothByBand, band, _mm256_fmadd_pd(k.bothByLow, low, inputs));
        const __m128d middle = _mm256_castpd256_pd128(both);
        StoreOutputs(k, band, low, early, output + i);
        StoreOutputs(k, BandLanes(middle), LowLanes(middle), late, output + i + 4);
        s = _mm256_extractf128_pd(both, 1);
      }
    }
    for (; i + 4 <= count; i += 4) {
      alignas(32) double x[4];
      _mm256_store_pd(x, Inputs(input + i));
      StoreOutputs(k, BandLanes(s), LowLanes(s), x, output + i);
      if (i + 4 == count) {
        // The memory three samples on: inputs n to n + 2 by the factors of n + 1 to n + 3.
        const __m128d byInput[4] = {k.nextBy[1], k.nextBy[2], k.nextBy[3], _mm_setzero_pd()};
        before = Advance(k.lastByBand, k.lastByLow, s, InputSum(byInput, x, _mm_setzero_pd()));
      }
      s = Advance(k.nextByBand, k.nextByLow, s, InputSum(k.nextBy, x, _mm_setzero_pd()));
    }
  }
  const auto high = [](__m128d v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); };
  stateVariable::FinishSteps(f, _mm_cvtsd_f64(s), high(s), _mm_cvtsd_f64(before), high(before), input, output, i,
                             count, state);
}

namespace {

// A section's step for the cascade frame (StateVariableCascadeBody.h) in the lanes [first, second,
// first, second] of two consecutive outputs or of [band, low]: the SSE2 build's lane sums, each
// product and sum as there (none fused), for two of its vectors at once.
struct WideLanes {
  // [a, a, b, b] of a prepared factor pair [a, b].
  static __m256d Spread(const double (&lanes)[2]) {
    return _mm256_set_pd(lanes[1], lanes[1], lanes[0], lanes[0]);
  }
  struct Factors {
    Factors() = default;
    explicit Factors(const YStateVariableSteps& k)
        : firstByBand(Spread(k.firstByBand)),
          firstByLow(Spread(k.firstByLow)),
          firstBy{Spread(k.firstBy0), Spread(k.firstBy1)},
          secondByBand(Spread(k.secondByBand)),
          secondByLow(Spread(k.secondByLow)),
          secondBy{Spread(k.secondBy0), Spread(k.secondBy1), Spread(k.secondBy2), Spread(k.secondBy3)},
          nextByBand(Spread(k.nextByBand)),
          nextByLow(Spread(k.nextByLow)),
          nextBy{Spread(k.nextBy0), Spread(k.nextBy1), Spread(k.nextBy2), Spread(k.nextBy3)},
          lastByBand(Spread(k.lastByBand)),
          lastByLow(Spread(k.lastByLow)) {}
    __m256d firstByBand, firstByLow, firstBy[2];
    __m256d secondByBand, secondByLow, secondBy[4];
    __m256d nextByBand, nextByLow, nextBy[4];
    __m256d lastByBand, lastByLow;
  };
  // The band levels of the first and the second channel, then their low levels.
  struct Memory {
    __m256d levels;
  };

  static Memory Load(const YStateVariableState& first, const YStateVariableState& second) {
    return {_mm256_set_pd(second.low, first.low, second.band, first.band)};
  }
  static double Lane(__m256d v, int lane) {
    alignas(32) double values[4];
    _mm256_store_pd(values, v);
    return values[lane];
  }
  static double Band(const Memory& m, int c) { return Lane(m.levels, c); }
  static double Low(const Memory& m, int c) { return Lane(m.levels, 2 + c); }

  static __m256d Product(__m256d a, __m256d b) { return _mm256_mul_pd(a, b); }
  static __m256d Sum(__m256d a, __m256d b) { return _mm256_add_pd(a, b); }
  // The low or high half of v in both halves.
  static __m256d LowHalves(__m256d v) { return _mm256_permute2f128_pd(v, v, 0x00); }
  static __m256d HighHalves(__m256d v) { return _mm256_permute2f128_pd(v, v, 0x11); }

  static void Step(const Factors& f, Memory& memory, __m128& front, __m128& back, Memory* before) {
    const __m256d band = LowHalves(memory.levels);
    const __m256d low = HighHalves(memory.levels);
    const __m256d early = _mm256_cvtps_pd(front);
    const __m256d late = _mm256_cvtps_pd(back);
    const __m256d x[4] = {LowHalves(early), HighHalves(early), LowHalves(late), HighHalves(late)};
    const __m256d firstLevels = Sum(Product(f.firstByBand, band), Product(f.firstByLow, low));
    const __m256d first = Sum(firstLevels, Sum(Product(f.firstBy[0], x[0]), Product(f.firstBy[1], x[1])));
    const __m256d secondLevels = Sum(Product(f.secondByBand, band), Product(f.secondByLow, low));
    const __m256d secondHead =
        Sum(secondLevels, Sum(Product(f.secondBy[0], x[0]), Product(f.secondBy[1], x[1])));
    const __m256d second = Sum(secondHead, Sum(Product(f.secondBy[2], x[2]), Product(f.secondBy[3], x[3])));
    front = section::Limited(_mm256_cvtpd_ps(first));
    back = section::Limited(_mm256_cvtpd_ps(second));
    if (before != nullptr) {
      const __m256d three =
          Sum(Sum(Product(f.nextBy[1], x[0]), Product(f.nextBy[2], x[1])), Product(f.nextBy[3], x[2]));
      before->levels = Sum(Sum(Product(f.lastByBand, band), Product(f.lastByLow, low)), three);
    }
    const __m256d byInputs =
        Sum(Sum(Product(f.nextBy[0], x[0]), Product(f.nextBy[1], x[1])), Sum(Product(f.nextBy[2], x[2]), Product(f.nextBy[3], x[3])));
    memory.levels = Sum(Sum(Product(f.nextByBand, band), Product(f.nextByLow, low)), byInputs);
  }
};

}  // namespace

// Two outputs or both levels of both channels per vector: the SSE2 build's samples and memories,
// bit for bit, in half its steps.
void StateVariableCascadeTwoFloat(const YStateVariableSteps* const* steps, YStateVariableState* const* firsts,
                                  YStateVariableState* const* seconds, int sectionCount, const float* const* inputs,
                                  float* const* outputs, int count) {
  stateVariable::RunCascadeTwo<WideLanes>(steps, firsts, seconds, sectionCount, inputs, outputs, count);
}

// Two channels, one per lane, in the shared frame (StateVariableRowsTwoBody.h), with each level's
// update regrouped into fused steps so that the feedback waits on two of them per sample:
//   band' = byDifference·d + bandByBand·band,   low' = lowByDifference·d + (byDifference·band + low).
void StateVariableRowsProcessTwoFloat(const double* rows, int count, YFilterSectionState* first,
                                      YFilterSectionState* second, float* firstSamples, float* secondSamples) {
  stateVariable::RowsProcessTwo<RowsSample>(rows, count, first, second, firstSamples, secondSamples);
}

// The form made through the table on every call, then the steps above: the output of a caller
// that keeps the prepared form, bit for bit.
void StateVariableSectionFloat(const YFilterSectionDesign* section, YStateVariableState* state, const float* input,
                               float* output, int count) {
  if (count <= 0) return;
  YStateVariableSteps steps;
  SimdKernelTable::Get<KernelSlot::StateVariableStepsPrepare>()(section, &steps);
  StateVariableStepsFloat(&steps, state, input, output, count);
}

// The closed form made four samples at a time inside the two-channel frame, whose loads repeat each
// factor into both lanes (StateVariableGainTwoBody.h).
int StateVariableGainProcessTwoFloat(const YFilterSectionDesign* section, const double* factors, int count,
                                     YFilterSectionState* first, YFilterSectionState* second, float* firstSamples,
                                     float* secondSamples) {
  return stateVariable::GainProcessTwo<RowsSample, stateVariable::RunsOf<DoubleLanes>::Source>(
      section, factors, count, first, second, firstSamples, secondSamples);
}

// The SSE2 body's closed form, four factors per step (StateVariableGainRowsBody.h).
int StateVariableGainRows(const YFilterSectionDesign* section, const double* factors, int count, double* rows) {
  return StateVariableGainRowsOver<DoubleLanes>(section, factors, count, rows);
}

}  // namespace avx2
