// AVX-512 bodies of the mode kernels that bend the phase before the table is read (modes 1 to
// 18): each step adds sixteen lanes to the AVX2 step whose eight and four lanes and single
// samples it keeps. In sixteen lanes quotients start from the 14-bit reciprocal estimate, and
// powers of 8 take ln 8 from the sixteen-lane logarithm and reduce the exponential through its own
// argument, so those lanes may differ from the AVX2 lanes in the last bit.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"
#include "dsp/kernels/avx2/PhaseModeSteps.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/ExpLogLanes512.h"
#include "dsp/kernels/avx512/ModeFrame512.h"
#include "dsp/kernels/avx512/SinCosLanes512.h"

namespace avx512 {

namespace {

// |2x − 1| from one fused step.
inline __m512 Folded(__m512 x) { return Abs(_mm512_fmsub_ps(x, Set16(2.0f), Set16(1.0f))); }

template <bool Fold>
struct Skew : avx2::Skew<Fold> {
  static __m512 Wide(__m512 p, __m512, __m512 k) {
    const __m512 x = Fold ? Folded(p) : p;
    const __m512 m = _mm512_fmadd_ps(k, Set16(0.98f), Set16(0.01f));
    const __m512 below = Quotient(_mm512_mul_ps(x, Set16(0.5f)), m);
    const __m512 above = _mm512_add_ps(
        Quotient(_mm512_mul_ps(_mm512_sub_ps(x, m), Set16(0.5f)), _mm512_sub_ps(Set16(1.0f), m)), Set16(0.5f));
    return Select(_mm512_cmp_ps_mask(x, m, _CMP_LE_OQ), below, above);
  }
};

// A lane beyond w is zeroed under the comparison's mask.
struct Compress : avx2::Compress {
  static __m512 Wide(__m512 x, __m512, __m512 k) {
    const __m512 w = _mm512_fmadd_ps(k, Set16(0.99f), Set16(0.01f));
    return _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(x, w, _CMP_LE_OQ), Quotient(x, w));
  }
};

struct Multiply : avx2::Multiply {
  static __m512 Wide(__m512 x, __m512, __m512 k) { return _mm512_fmadd_ps(x, _mm512_mul_ps(Set16(15.0f), k), x); }
};

struct Quadratic : avx2::Quadratic {
  static __m512 Wide(__m512 x, __m512, __m512 k) {
    return _mm512_fmadd_ps(_mm512_mul_ps(_mm512_mul_ps(x, Set16(15.0f)), k), x, x);
  }
};

struct SplitPeriod : avx2::SplitPeriod {
  static __m512 Wide(__m512 x, __m512, __m512 k) {
    const __m512 g = _mm512_fmadd_ps(k, Set16(0.98f), Set16(0.01f));
    const __m512 above =
        _mm512_add_ps(Quotient(_mm512_sub_ps(x, Set16(1.0f)), _mm512_sub_ps(Set16(1.0f), g)), Set16(1.0f));
    return Select(_mm512_cmp_ps_mask(x, g, _CMP_LT_OQ), Quotient(x, g), above);
  }
};

struct MirrorAfter : avx2::MirrorAfter {
  static __m512 Wide(__m512 x, __m512, __m512 k) {
    const __m512 mirrored = _mm512_max_ps(_mm512_sub_ps(Set16(1.0f), x), _mm512_setzero_ps());
    return Select(_mm512_cmp_ps_mask(k, x, _CMP_LE_OQ), mirrored, x);
  }
};

// 8^d in sixteen lanes: ln 8 from the sixteen-lane logarithm (the stored constant's bits), the
// exponential reduced through its own argument; then the power of the base, clamped by halves.
template <bool Fold>
struct Bend : avx2::Bend<Fold> {
  static __m512 Wide(__m512 p, __m512, __m512 k) {
    const __m512 x = Fold ? Folded(p) : p;
    const __mmask16 up = _mm512_cmp_ps_mask(Set16(0.5f), k, _CMP_LE_OQ);
    const __m512 twice = _mm512_add_ps(k, k);
    const __m512 d = Select(up, _mm512_add_ps(twice, Set16(-1.0f)), _mm512_sub_ps(Set16(1.0f), twice));
    const __m512 exponent = VectorExp(_mm512_mul_ps(d, VectorLog(Set16(8.0f))));
    const __m512 v = VectorPow(Select(up, x, _mm512_sub_ps(Set16(1.0f), x)), exponent);
    const __m512 high = Fold ? _mm512_min_ps(v, Set16(1.0f)) : v;
    return Select(up, high, _mm512_max_ps(_mm512_sub_ps(Set16(1.0f), v), _mm512_setzero_ps()));
  }
};

struct Curve : avx2::Curve {
  static __m512 Wide(__m512 x, __m512, __m512 k) {
    const __m512 g = _mm512_fmadd_ps(k, Set16(8.0f), Set16(-4.0f));
    const __mmask16 low = _mm512_cmp_ps_mask(x, Set16(0.5f), _CMP_LE_OQ);
    const __m512 twice = _mm512_add_ps(x, x);
    const __m512 m = Select(low, twice, _mm512_sub_ps(Set16(2.0f), twice));
    const __m512 half = _mm512_mul_ps(Set16(0.5f), VectorPow(m, VectorExp(g)));
    return Select(low, half, _mm512_min_ps(_mm512_sub_ps(Set16(1.0f), half), Set16(1.0f)));
  }
};

inline __m512 Cosine(__m512 x) {
  __m512 s, c;
  VectorSinCos(x, s, c);
  return c;
}

// Only the lanes with |x − 0.5| > 0.25 are multiplied, under the comparison's mask.
struct Tukey : avx2::Tukey {
  static __m512 Wide(__m512 x, __m512 y, __m512) {
    const __m512 d = _mm512_sub_ps(x, Set16(0.5f));
    const __m512 a = Select(_mm512_cmp_ps_mask(x, Set16(0.5f), _CMP_LT_OQ), x, d);
    const __m512 window = _mm512_fnmadd_ps(Set16(0.5f), Cosine(_mm512_mul_ps(a, Set16(12.566371f))), Set16(0.5f));
    return _mm512_mask_mul_ps(y, _mm512_cmp_ps_mask(Abs(d), Set16(0.25f), _CMP_GT_OQ), y, window);
  }
};

struct Hann : avx2::Hann {
  static __m512 Wide(__m512 x, __m512 y, __m512) {
    const __m512 c = Cosine(_mm512_mul_ps(Set16(6.2831855f), x));
    return _mm512_mul_ps(y, _mm512_fmadd_ps(Set16(-0.5f), c, Set16(0.5f)));
  }
};

struct RingSine : avx2::RingSine {
  static __m512 Wide(__m512 x, __m512 y, __m512 k) {
    const __m512 a = _mm512_mul_ps(Set16(6.2831855f), x);
    return _mm512_mul_ps(y, VectorSin(_mm512_fmadd_ps(a, _mm512_mul_ps(Set16(15.0f), k), a)));
  }
};

// The value read times a window of the phase: sixteen lanes a group, one group of eight and one
// of four, then single samples with the runtime's cosine in double.
template <class Window>
void ApplyWindow(float* output, const float* phases, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    _mm512_storeu_ps(output + i,
                     Window::Wide(_mm512_loadu_ps(phases + i), _mm512_loadu_ps(output + i), _mm512_setzero_ps()));
  }
  if (i + 8 <= count) {
    _mm256_storeu_ps(output + i,
                     Window::Lanes(_mm256_loadu_ps(phases + i), _mm256_loadu_ps(output + i), _mm256_setzero_ps()));
    i += 8;
  }
  if (i + 4 <= count) {
    avx2::StoreFour(output + i,
                    Window::Lanes(avx2::LoadFour(phases + i), avx2::LoadFour(output + i), _mm256_setzero_ps()));
    i += 4;
  }
  for (; i < count; ++i) output[i] = Window::One(phases[i], output[i], 0.0f);
}

// The bent phase read, then the window of the phase before bending.
template <class Bend, class Window>
void WindowedMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
                  int count, bool cubic) {
  PhaseMode<Bend>(table, output, phases, parameters, shift, count, cubic);
  ApplyWindow<Window>(output, phases, count);
}

// The value read, inverted past k: in groups of sixteen only the lanes with k < p are loaded,
// their sign flipped and stored back; then the AVX2 step's group of eight and single samples.
void InvertAfterMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
                     int count, bool cubic) {
  ReadTable(table, output, phases, count, cubic);
  const __m512i sign = _mm512_set1_epi32(static_cast<int>(0x80000000u));
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m512 k = ParametersAt(parameters, i, shift);
    const __mmask16 past = _mm512_cmp_ps_mask(k, _mm512_loadu_ps(phases + i), _CMP_LT_OQ);
    const __m512i v = _mm512_castps_si512(_mm512_maskz_loadu_ps(past, output + i));
    _mm512_mask_storeu_ps(output + i, past, _mm512_castsi512_ps(_mm512_xor_si512(v, sign)));
  }
  avx2::RunStep<avx2::InvertAfter, false>(output + i, phases + i, parameters, i, shift, count - i);
}

}  // namespace

#include "dsp/kernels/PhaseModeKernelRows.h"

}  // namespace avx512
