// AVX-512 bodies of the filter-section kernels. Sections and pairs run the AVX2 build's
// four-sample steps, with chunks widened eight samples at a time; the one-pole filter takes eight
// samples per step; the soft clip runs sample by sample with fused sums; a pair's combination and
// block table are computed with a lane per coefficient or row.

// Nothing here needs AVX-512 BW, and g++ 12 given BW without VL clears and copies small blocks
// with vmovdqu8 on xmm and ymm registers (and extracts lanes with vextractf64x2), which need VL
// and DQ: this file is built with F alone. The option comes before the intrinsics' header, whose
// functions take the options in force where it is included.
#pragma GCC target("no-avx512bw")

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "dsp/filters/SectionStep.h"
#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/avx2/OnePoleSteps.h"
#include "dsp/kernels/avx2/PairStep4.h"
#include "dsp/kernels/avx2/SectionStep4.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/SectionLanes512.h"

namespace avx512 {

namespace {

using avx2::MulAdd;

// The shape that stands in for tanh in the soft clip's feedback, for t ≥ 0: a polynomial that
// meets the line at 2.65 with its value and slope.
inline double SoftClipShape(double t) {
  if (t >= 2.65) return MulAdd(0.016643047382363805, t, 0.9461024711289657);
  const double t2 = t * t;
  const double p = MulAdd(-0.5168815521901706, t, 0.04239076087833382);
  const double q = MulAdd(0.006991251452063807, t2, MulAdd(-0.07531478194505326, t, 0.3059115174837643));
  return MulAdd(t2, MulAdd(t2, q, p), 0.9987566805102688 * t);
}

// Lane k of the product of two polynomials of three coefficients each: Σ p[i]·q[k − i].
inline __m512d ProductOfQuadratics(double p0, double p1, double p2, double q0, double q1, double q2) {
  const __m512d byP0 = _mm512_setr_pd(q0, q1, q2, 0.0, 0.0, 0.0, 0.0, 0.0);
  const __m512d byP1 = _mm512_setr_pd(0.0, q0, q1, q2, 0.0, 0.0, 0.0, 0.0);
  const __m512d byP2 = _mm512_setr_pd(0.0, 0.0, q0, q1, q2, 0.0, 0.0, 0.0);
  return _mm512_fmadd_pd(_mm512_set1_pd(p2), byP2,
                         _mm512_fmadd_pd(_mm512_set1_pd(p1), byP1, _mm512_mul_pd(_mm512_set1_pd(p0), byP0)));
}

// Lanes of double-double values hi + lo.
struct Wide {
  __m512d hi, lo;
};

// w + c·v: the product and the sum are kept exactly, their errors carried in lo.
inline Wide AddProduct(Wide w, __m512d c, Wide v) {
  const __m512d product = _mm512_mul_pd(c, v.hi);
  const __m512d productError = _mm512_fmsub_pd(c, v.hi, product);
  const __m512d sum = _mm512_add_pd(w.hi, product);
  const __m512d back = _mm512_sub_pd(sum, w.hi);
  const __m512d sumError =
      _mm512_add_pd(_mm512_sub_pd(w.hi, _mm512_sub_pd(sum, back)), _mm512_sub_pd(product, back));
  const __m512d lo = _mm512_add_pd(sumError, _mm512_add_pd(w.lo, _mm512_fmadd_pd(c, v.lo, productError)));
  const __m512d hi = _mm512_add_pd(sum, lo);
  return {hi, _mm512_sub_pd(lo, _mm512_sub_pd(hi, sum))};
}

// A sum of doubles with its rounding errors carried along.
inline double CompensatedSum(std::initializer_list<double> terms) {
  double sum = 0.0;
  double error = 0.0;
  for (double t : terms) {
    const double next = sum + t;
    error += std::fabs(sum) >= std::fabs(t) ? (sum - next) + t : (t - next) + sum;
    sum = next;
  }
  return sum + error;
}

// Lane j of v taken from lane j − Shift, 0 (lane 8, of the zeros) in the lowest Shift lanes.
template <int Shift>
inline __m512d LanesUp(__m512d v) {
  const auto from = [](int j) { return j >= Shift ? j - Shift : 8; };
  const __m512i lanes = _mm512_setr_epi64(from(0), from(1), from(2), from(3), from(4), from(5), from(6), from(7));
  return _mm512_permutex2var_pd(v, lanes, _mm512_setzero_pd());
}

}  // namespace

void SectionProcessDouble(YFilterSectionDesign* section, YFilterSectionState* state, const double* input, double* output,
                          int count) {
  avx2::ProcessSection(*section, state, input, output, count, WidenEights<double>);
}

void SectionProcessFloat(YFilterSectionDesign* section, YFilterSectionState* state, const float* input, float* output,
                         int count) {
  avx2::ProcessSection(*section, state, input, output, count, WidenEights<float>);
}

// Sample by sample: the bounded section output goes out, the value fed back moves by mix towards
// its soft-clipped shape.
void SectionProcessSoftClip(YFilterSectionDesign* section, YFilterSectionState* state, const float* input, float* output,
                            int count, double mix) {
  const YFilterSectionDesign& k = *section;
  YFilterSectionState s = *state;
  for (int i = 0; i < count; ++i) {
    const double x = section::Finite(input[i]);
    const double feedback = (k.c1 * s.y1 + k.c2 * s.y2) + (k.b1 * s.x1 + k.b2 * s.x2);
    const double y = section::Limit(MulAdd(k.b0, x, feedback));
    output[i] = static_cast<float>(y);
    const double shape = SoftClipShape(std::fabs(y));
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = MulAdd(mix, (y < 0.0 ? -shape : shape) - y, y);
  }
  *state = s;
}

// y = gain·x + pole·y eight samples per step. Within a step the inputs' part is a running sum in
// three doublings (lane j gathers gain·pole^(j−i)·x[i] of the step's inputs i ≤ j), which does not
// wait on the step before; the output before then adds pole^(j+1)·y. The rest runs as the AVX2
// body runs it.
double OnePoleProcessFloat(float* output, const float* input, int count, double gain, double pole, double state) {
  double y = state;
  int i = 0;
  if (count >= 8) {
    alignas(64) double powers[9] = {1.0};
    for (int j = 1; j <= 8; ++j) powers[j] = powers[j - 1] * pole;
    const __m512d byInput = _mm512_set1_pd(gain);
    const __m512d once = _mm512_set1_pd(pole);
    const __m512d twice = _mm512_set1_pd(powers[2]);
    const __m512d fourTimes = _mm512_set1_pd(powers[2] * powers[2]);
    const __m512d byOutput = _mm512_loadu_pd(powers + 1);
    const __m512i lastLane = _mm512_set1_epi64(7);
    __m512d last = _mm512_set1_pd(y);
    for (; i + 8 <= count; i += 8) {
      __m512d next = _mm512_mul_pd(_mm512_cvtps_pd(_mm256_loadu_ps(input + i)), byInput);
      next = _mm512_fmadd_pd(LanesUp<1>(next), once, next);
      next = _mm512_fmadd_pd(LanesUp<2>(next), twice, next);
      next = _mm512_fmadd_pd(LanesUp<4>(next), fourTimes, next);
      next = _mm512_fmadd_pd(last, byOutput, next);
      _mm256_storeu_ps(output + i, _mm512_cvtpd_ps(next));
      last = _mm512_permutexvar_pd(lastLane, next);
    }
    y = _mm_cvtsd_f64(_mm512_castpd512_pd128(last));
  }
  return avx2::OnePoleSteps(output + i, input + i, count - i, gain, pole, y);
}

// Whole steps from the block table in chunks, then the last count mod 4 samples through the
// recursion as the SSE2 body runs them. No bound and no guard against inputs that are not finite,
// as there: the cascade zeroes those before its pairs.
void SectionPairProcessDouble(YFilterSectionPair* pair, YFilterSectionPairState* state, double* samples, int count) {
  if (count <= 0) return;
  if (pair->changed || pair->blockTable == nullptr) SimdKernelTable::Get<KernelSlot::SectionPairBlockTablePrepare>()(pair);
  const YFilterSectionPair* const pairs[1] = {pair};
  const int grouped = count & ~3;
  for (int i = 0; i < grouped; i += avx2::ChunkLength) {
    const int n = grouped - i < avx2::ChunkLength ? grouped - i : avx2::ChunkLength;
    avx2::ProcessPairsStaged<1>(pairs, state, samples + i, n);
  }
  for (int i = grouped; i < count; ++i) samples[i] = section::PairStep(*pair, *state, samples[i]);
}

// The eight coefficients B0 … B4, C1 … C3 are consecutive in the record: one store writes them.
static_assert(offsetof(YFilterSectionPair, C3) == offsetof(YFilterSectionPair, B0) + 7 * sizeof(double));

// Numerators and denominators (1 − c1·z⁻¹ − c2·z⁻², negated back into the feedback form) multiplied
// a lane per power of z⁻¹. The lanes are stored whole: g++ 12 reads single lanes of a 512-bit
// vector with instructions of DQ and VL.
void SectionPairCombine(YFilterSectionPair* pair, const YFilterSection* first, const YFilterSection* second) {
  const YFilterSection& a = *first;
  const YFilterSection& b = *second;
  const __m512d numerator = ProductOfQuadratics(a.b0, a.b1, a.b2, b.b0, b.b1, b.b2);
  const __m512d denominator = ProductOfQuadratics(1.0, -a.c1, -a.c2, 1.0, -b.c1, -b.c2);
  const __m512i sign = _mm512_set1_epi64(static_cast<long long>(0x8000000000000000ULL));
  const __m512d feedback = _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(denominator), sign));
  // Lanes 0 to 4 of the numerator, then lanes 1 to 3 of the feedback.
  const __m512i lanes = _mm512_setr_epi64(0, 1, 2, 3, 4, 9, 10, 11);
  _mm512_storeu_pd(&pair->B0, _mm512_permutex2var_pd(numerator, lanes, feedback));
  pair->C4 = -(a.c2 * b.c2);
  pair->changed = 1;
}

// The pair's block table in the form YFilterSectionPair describes, a lane per row: each row runs
// the recursion four steps from the inputs and outputs before that hold its quantity, in
// double-double, so that rows whose terms cancel keep their digits.
void SectionPairBlockTablePrepare(YFilterSectionPair* pair) {
  const double B[5] = {pair->B0, pair->B1, pair->B2, pair->B3, pair->B4};
  const double C[5] = {0.0, pair->C1, pair->C2, pair->C3, pair->C4};
  // The gain at half the sample rate decides the form.
  const double highestIn = CompensatedSum({B[0], -B[1], B[2], -B[3], B[4]});
  const double highestOut = CompensatedSum({1.0, C[1], -C[2], C[3], -C[4]});
  const bool offsetForm = !(std::fabs(highestIn) < 0.5 * std::fabs(highestOut));
  // Index m of x and y stands for time n − 4 + m; lane r of a half is row 8·half + r.
  alignas(64) double xStart[2][8][8] = {};
  alignas(64) double yStart[2][4][8] = {};
  for (int row = 0; row < 12; ++row) {
    const int half = row / 8;
    const int lane = row % 8;
    if (row < 4) {
      xStart[half][3 - row][lane] = 1.0;
      if (offsetForm) yStart[half][3 - row][lane] = 1.0;
    } else if (row < 8) {
      xStart[half][row][lane] = 1.0;
    } else if (offsetForm) {
      yStart[half][3 - (row - 8)][lane] = 1.0;
    } else {
      // y[n−1] stands for all four outputs before, each difference for those older than it.
      for (int m = 0; m <= 3 - (row - 8); ++m) yStart[half][m][lane] = 1.0;
    }
  }
  alignas(64) double outputs[2][4][8];
  const __m512d zero = _mm512_setzero_pd();
  for (int half = 0; half < 2; ++half) {
    Wide x[8];
    Wide y[8];
    for (int m = 0; m < 8; ++m) x[m] = {_mm512_load_pd(xStart[half][m]), zero};
    for (int m = 0; m < 4; ++m) y[m] = {_mm512_load_pd(yStart[half][m]), zero};
    for (int m = 4; m < 8; ++m) {
      Wide sum{zero, zero};
      for (int i = 0; i <= 4; ++i) sum = AddProduct(sum, _mm512_set1_pd(B[i]), x[m - i]);
      for (int j = 1; j <= 4; ++j) sum = AddProduct(sum, _mm512_set1_pd(C[j]), y[m - j]);
      y[m] = sum;
      _mm512_store_pd(outputs[half][m - 4], sum.hi);
    }
  }
  double* table = avx2::AlignedTable(pair->blockTableArea);
  for (int row = 0; row < 12; ++row) {
    for (int m = 0; m < 4; ++m) table[row * 4 + m] = outputs[row / 8][m][row % 8];
  }
  pair->offsetForm = offsetForm ? 1 : 0;
  pair->blockTable = table;
  pair->changed = 0;
}

}  // namespace avx512
