// Built twice: natively (AVX-512 F and BW) and in the shim build, as IntrinsicProbes.h says.

#include "tests/avx512_shim/IntrinsicProbes.h"

#include "dsp/kernels/avx512/Avx512Intrinsics.h"

namespace avx512_probes {

// The estimate has a relative error below 2^-14, so it is near 1/x and not the rounded quotient.
// The unaligned load and store let the caller pass plain arrays of sixteen floats.
void Rcp14(const float* in, float* out) { _mm512_storeu_ps(out, _mm512_rcp14_ps(_mm512_loadu_ps(in))); }

void Rsqrt14(const float* in, float* out) { _mm512_storeu_ps(out, _mm512_rsqrt14_ps(_mm512_loadu_ps(in))); }

// A pair of interval and sign that is not in the list leaves r equal to x, so out then receives
// the input lanes unchanged: interval 2 with sign 1 is such a pair.
void GetMantissa(const float* in, float* out, int interval, int sign) {
  const __m512 x = _mm512_loadu_ps(in);
  __m512 r = x;
// The intrinsic needs its interval and sign as compile-time constants, so the runtime pair is
// matched against spelled-out cases. The pairs are distinct, so at most one case assigns r.
#define MANTISSA_CASE(i, s, interval_name, sign_name) \
  if (interval == (i) && sign == (s)) r = _mm512_getmant_ps(x, interval_name, sign_name);
  MANTISSA_CASE(0, 0, _MM_MANT_NORM_1_2, _MM_MANT_SIGN_src)
  MANTISSA_CASE(1, 0, _MM_MANT_NORM_p5_2, _MM_MANT_SIGN_src)
  MANTISSA_CASE(2, 0, _MM_MANT_NORM_p5_1, _MM_MANT_SIGN_src)
  MANTISSA_CASE(3, 0, _MM_MANT_NORM_p75_1p5, _MM_MANT_SIGN_src)
  MANTISSA_CASE(3, 1, _MM_MANT_NORM_p75_1p5, _MM_MANT_SIGN_zero)
  MANTISSA_CASE(0, 2, _MM_MANT_NORM_1_2, _MM_MANT_SIGN_nan)
#undef MANTISSA_CASE
  _mm512_storeu_ps(out, r);
}

// Rounds toward zero whatever the rounding mode: 2.7 gives 2 and -2.7 gives -2. NaN and values
// outside the int32 range give 0x80000000.
void TruncateToInts(const float* in, std::int32_t* out) {
  _mm512_storeu_si512(out, _mm512_cvttps_epi32(_mm512_loadu_ps(in)));
}

// Follows the current rounding mode, unlike TruncateToInts. Under the default, ties go to even:
// 2.5 gives 2 and 3.5 gives 4.
void RoundToInts(const float* in, std::int32_t* out) {
  _mm512_storeu_si512(out, _mm512_cvtps_epi32(_mm512_loadu_ps(in)));
}

// Integers beyond 2^24 in magnitude may have no exact float: 16777217 becomes 16777216 under
// default rounding.
void IntsToFloats(const std::int32_t* in, float* out) {
  _mm512_storeu_ps(out, _mm512_cvtepi32_ps(_mm512_loadu_si512(in)));
}

// Works on eight lanes, since eight doubles fill the register. Widening is exact, so narrowing w
// again returns each normal input value unchanged.
void FloatsToDoublesAndBack(const float* in, double* wide, float* out) {
  const __m512d w = _mm512_cvtps_pd(_mm256_loadu_ps(in));
  _mm512_storeu_pd(wide, w);
  _mm256_storeu_ps(out, _mm512_cvtpd_ps(w));
}

void IntsToDoubles(const std::int32_t* in, double* out) {
  _mm512_storeu_pd(out, _mm512_cvtepi32_pd(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in))));
}

// Loads the selected lanes (the others from out, or zero) and stores the selected lanes back.
void MaskedFloats(const float* in, float* out, unsigned mask, bool zeroing) {
  // Only the low sixteen bits of mask count, one for each lane.
  const __mmask16 k = _cvtu32_mask16(mask);
  // Unselected lanes of x hold 0 or the filler -7, and the masked load does not read them from in.
  const __m512 x = zeroing ? _mm512_maskz_loadu_ps(k, in) : _mm512_mask_loadu_ps(_mm512_set1_ps(-7.0f), k, in);
  // The same k guards the store, so unselected lanes of out keep what they held. With mask 0x1 and
  // in[0] = 2, out[0] becomes 3 and the rest stay.
  _mm512_mask_storeu_ps(out, k, _mm512_add_ps(x, _mm512_set1_ps(1.0f)));
}

void MaskedInts(const std::int32_t* in, std::int32_t* out, unsigned mask, bool zeroing) {
  const __mmask16 k = _cvtu32_mask16(mask);
  const __m512i x =
      zeroing ? _mm512_maskz_loadu_epi32(k, in) : _mm512_mask_loadu_epi32(_mm512_set1_epi32(-7), k, in);
  // The lane addition wraps: a selected 2147483647 is stored as -2147483648.
  _mm512_mask_storeu_epi32(out, k, _mm512_add_epi32(x, _mm512_set1_epi32(1)));
}

void MaskedDoubles(const double* in, double* out, unsigned mask, bool zeroing) {
  // Eight lanes need eight bits, so the cast drops the higher ones: 0x1ff selects the same lanes
  // as 0xff.
  const __mmask8 k = static_cast<__mmask8>(mask);
  const __m512d x = zeroing ? _mm512_maskz_loadu_pd(k, in) : _mm512_mask_loadu_pd(_mm512_set1_pd(-7.0), k, in);
  _mm512_mask_storeu_pd(out, k, _mm512_add_pd(x, _mm512_set1_pd(1.0)));
}

void GatherFloats(const float* base, const std::int32_t* index, unsigned mask, float* out) {
  const __m512i i = _mm512_loadu_si512(index);
  // The scale of 4 bytes makes each index count floats from base. Exactly 0xffff takes the
  // unmasked form; other masks take the masked one, where unselected lanes yield -7.
  _mm512_storeu_ps(out, mask == 0xffffu ? _mm512_i32gather_ps(i, base, 4)
                                        : _mm512_mask_i32gather_ps(_mm512_set1_ps(-7.0f), _cvtu32_mask16(mask), i,
                                                                   base, 4));
}

void GatherInts(const std::int32_t* base, const std::int32_t* index, unsigned mask, std::int32_t* out) {
  const __m512i i = _mm512_loadu_si512(index);
  _mm512_storeu_si512(out, mask == 0xffffu ? _mm512_i32gather_epi32(i, base, 4)
                                           : _mm512_mask_i32gather_epi32(_mm512_set1_epi32(-7),
                                                                         _cvtu32_mask16(mask), i, base, 4));
}

void GatherDoubles(const double* base, const std::int32_t* index, unsigned mask, double* out) {
  // Eight 32-bit indices fill only half a register, hence the 256-bit load beside 512-bit data.
  const __m256i i = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index));
  _mm512_storeu_pd(out, mask == 0xffu ? _mm512_i32gather_pd(i, base, 8)
                                      : _mm512_mask_i32gather_pd(_mm512_set1_pd(-7.0), static_cast<__mmask8>(mask),
                                                                 i, base, 8));
}

// The six integer predicates in order: equal, less, less or equal, not equal, not less, greater.
void CompareInts(const std::int32_t* a, const std::int32_t* b, unsigned* masks) {
  const __m512i x = _mm512_loadu_si512(a);
  const __m512i y = _mm512_loadu_si512(b);
  // Bit i of each mask is the result for lane i. Where both inputs hold 3, the bit is set in masks
  // 0, 2 and 4 and clear in the others.
  masks[0] = _cvtmask16_u32(_mm512_cmp_epi32_mask(x, y, _MM_CMPINT_EQ));
  masks[1] = _cvtmask16_u32(_mm512_cmp_epi32_mask(x, y, _MM_CMPINT_LT));
  masks[2] = _cvtmask16_u32(_mm512_cmp_epi32_mask(x, y, _MM_CMPINT_LE));
  masks[3] = _cvtmask16_u32(_mm512_cmp_epi32_mask(x, y, _MM_CMPINT_NE));
  masks[4] = _cvtmask16_u32(_mm512_cmp_epi32_mask(x, y, _MM_CMPINT_NLT));
  masks[5] = _cvtmask16_u32(_mm512_cmp_epi32_mask(x, y, _MM_CMPINT_NLE));
}

// Float addition is not associative, so the order in which the lanes are paired can change the
// last bits of the sum.
float Sum(const float* in) { return _mm512_reduce_add_ps(_mm512_loadu_ps(in)); }

// The product is not rounded before the addition. With a = b = 1 + 2^-12 and c = -(1 + 2^-11) the
// result is 2^-24, where two roundings would give 0.
void MultiplyAdd(const float* a, const float* b, const float* c, float* out) {
  _mm512_storeu_ps(out, _mm512_fmadd_ps(_mm512_loadu_ps(a), _mm512_loadu_ps(b), _mm512_loadu_ps(c)));
}

// The mask operations folded into one word: or, and, and-not, xor, not, the two tests, shifts.
unsigned MaskOperations(unsigned a, unsigned b) {
  const __mmask16 x = _cvtu32_mask16(a);
  const __mmask16 y = _cvtu32_mask16(b);
  // Shifts bind tighter than ^, so each result moves to its own offset before the folding. The
  // offsets differ by one bit while the results are up to sixteen bits wide, so they overlap and
  // cannot be read back singly.
  unsigned r = _cvtmask16_u32(_mm512_kor(x, y)) ^ _cvtmask16_u32(_mm512_kand(x, y)) << 1 ^
               _cvtmask16_u32(_mm512_kandn(x, y)) << 2 ^ _cvtmask16_u32(_mm512_kxor(x, y)) << 3 ^
               _cvtmask16_u32(_mm512_knot(x)) << 4 ^ _cvtmask16_u32(_kshiftli_mask16(x, 3)) << 5 ^
               _cvtmask16_u32(_kshiftri_mask16(x, 3)) << 6;
  // The first test is 1 when x | y is 0, the second when it is 0xffff. The word stays below 2^24
  // to the end, so nothing is lost by the multiplications.
  r = r * 4u + static_cast<unsigned>(_mm512_kortestz(x, y)) * 2u + static_cast<unsigned>(_mm512_kortestc(x, y));
  return r * 2u + static_cast<unsigned>(_mm512_mask2int(_mm512_int2mask(static_cast<int>(a))) == static_cast<int>(a & 0xffffu));
}

}  // namespace avx512_probes
