// AVX-512 bodies of the mode kernels that bend the phase before the table is read (modes 1 to
// 18): each step adds sixteen lanes to the AVX2 step whose eight and four lanes and single
// samples it keeps; quotients in sixteen lanes start from the 14-bit reciprocal estimate.

#include "dsp/kernels/avx512/Avx512Intrinsics.h"
#include "dsp/kernels/avx2/PhaseModeSteps.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/ModeFrame512.h"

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

// Sixteen parameters params[i >> shift] (shift as an unsigned count) through two gathers of
// eight with 64-bit indexes.
inline __m512 WideIndexParameters(const float* parameters, int position, int shift) {
  const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m512i index =
      _mm512_srlv_epi32(_mm512_add_epi32(_mm512_set1_epi32(position), lanes), _mm512_set1_epi32(shift));
  const __mmask8 every = 0xff;
  const __m256 low = _mm512_mask_i64gather_ps(_mm256_setzero_ps(), every,
                                              _mm512_cvtepu32_epi64(_mm512_castsi512_si256(index)), parameters, 4);
  const __m256 high = _mm512_mask_i64gather_ps(
      _mm256_setzero_ps(), every, _mm512_cvtepu32_epi64(_mm512_extracti64x4_epi64(index, 1)), parameters, 4);
  return _mm512_castpd_ps(
      _mm512_insertf64x4(_mm512_castps_pd(_mm512_castps256_ps512(low)), _mm256_castps_pd(high), 1));
}

// The value read, inverted past k: in groups of sixteen only the lanes with k < p are loaded,
// their sign flipped and stored back; then the AVX2 step's group of eight and single samples.
void InvertAfterMode(const float* table, float* output, const float* phases, const float* parameters, int shift,
                     int count, bool cubic) {
  ReadTable(table, output, phases, count, cubic);
  const __m512i sign = _mm512_set1_epi32(static_cast<int>(0x80000000u));
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m512 k = WideIndexParameters(parameters, i, shift);
    const __mmask16 past = _mm512_cmp_ps_mask(k, _mm512_loadu_ps(phases + i), _CMP_LT_OQ);
    const __m512i v = _mm512_castps_si512(_mm512_maskz_loadu_ps(past, output + i));
    _mm512_mask_storeu_ps(output + i, past, _mm512_castsi512_ps(_mm512_xor_si512(v, sign)));
  }
  avx2::RunStep<avx2::InvertAfter, false>(output + i, phases + i, parameters, i, shift, count - i);
}

}  // namespace

AVX512_MODE_KERNEL(ModeSkew, PhaseMode<Skew<false>>)
AVX512_MODE_KERNEL(ModeCompress, PhaseMode<Compress>)
AVX512_MODE_KERNEL(ModeMultiply, PhaseMode<Multiply>)
AVX512_MODE_KERNEL(ModeAccelerate, PhaseMode<Quadratic>)
AVX512_MODE_KERNEL(ModeShift, PhaseMode<Offset>)
AVX512_MODE_KERNEL(ModeSplitCycle, PhaseMode<SplitPeriod>)
AVX512_MODE_KERNEL(ModeSkewMirrored, PhaseMode<Skew<true>>)
AVX512_MODE_KERNEL(ModeMirrorAfter, PhaseMode<MirrorAfter>)
AVX512_MODE_KERNEL(ModeBlendReversed, MirroredMode<Crossfade>)
AVX512_MODE_KERNEL(ModeInvertAfter, InvertAfterMode)

}  // namespace avx512
