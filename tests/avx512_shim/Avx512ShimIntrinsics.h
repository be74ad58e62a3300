#pragma once

// The AVX-512 intrinsics of the kernels' test-only build for processors without AVX-512: the
// AVX-512 sources are compiled a second time with AVX2, FMA and BMI2 only, and every 512-bit
// intrinsic they use comes from SIMDe, or from below where SIMDe lacks it. The AVX2 intrinsics of
// their 8- and 4-lane parts stay the processor's own.
//
// What is below works lane by lane on arrays: slow, but exact where the instruction is exact, and a
// masked load or store touches only the elements its mask selects (a guard page right after the
// last selected element stays unread). The estimates return the exact value cut to 14 bits, an
// error inside the one the instruction documents, so no test can come to rely on exact quotients.

#include <immintrin.h>

#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx512.h>

#include <cmath>
#include <cstdint>
#include <cstring>

// Internal linkage: only the shim build's objects have these, and none exports them.
namespace avx512_shim_lanes {
namespace {

template <typename Lane, typename Vector>
struct Lanes {
  static constexpr int Count = sizeof(Vector) / sizeof(Lane);
  Lane v[Count];
  static Lanes Of(Vector vector) {
    Lanes lanes;
    std::memcpy(lanes.v, &vector, sizeof vector);
    return lanes;
  }
  Vector Get() const {
    Vector vector;
    std::memcpy(&vector, v, sizeof vector);
    return vector;
  }
};

using Floats = Lanes<float, __m512>;
using Ints = Lanes<std::int32_t, __m512i>;
using Doubles = Lanes<double, __m512d>;

inline bool Selected(unsigned mask, int lane) { return (mask >> lane & 1u) != 0; }

inline bool DenormalsAreZero() { return (_mm_getcsr() & 0x40u) != 0; }

inline std::uint32_t Bits(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

inline float FromBits(std::uint32_t bits) {
  float x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// A finite non-zero value with all but the 14 leading fraction bits cleared.
inline float FourteenBits(float x) {
  const std::uint32_t bits = Bits(x);
  if ((bits & 0x7f800000u) == 0x7f800000u || (bits & 0x7fffffffu) == 0) return x;
  return FromBits(bits & ~((1u << 9) - 1u));
}

// The input as the instruction reads it: a denormal is zero when the DAZ bit is set.
inline double Operand(float x) {
  if (DenormalsAreZero() && (Bits(x) & 0x7f800000u) == 0) return std::signbit(x) ? -0.0 : 0.0;
  return x;
}

inline __m512 Rcp14(__m512 a) {
  Floats x = Floats::Of(a);
  for (float& lane : x.v) lane = FourteenBits(static_cast<float>(1.0 / Operand(lane)));
  return x.Get();
}

inline __m512 Rsqrt14(__m512 a) {
  Floats x = Floats::Of(a);
  for (float& lane : x.v) {
    const double value = Operand(lane);
    lane = value == 0.0 ? (std::signbit(value) ? -INFINITY : INFINITY)
                        : FourteenBits(static_cast<float>(1.0 / std::sqrt(value)));
  }
  return x.Get();
}

// The normalized mantissa: intervals 0 [1, 2), 1 [0.5, 2), 2 [0.5, 1), 3 [0.75, 1.5); sign 0 the
// source's, 1 positive, 2 NaN for a negative source.
inline float Mantissa(float x, int interval, int sign) {
  std::uint32_t bits = Bits(x);
  if (std::isnan(x)) return FromBits(bits | 0x00400000u);
  const bool negative = (bits >> 31) != 0;
  const std::uint32_t signBit = (sign & 1) == 0 && negative ? 0x80000000u : 0u;
  bits &= 0x7fffffffu;
  // A zero gives 1 before the sign is looked at; an infinity after.
  if (bits == 0 || ((bits >> 23) == 0 && DenormalsAreZero())) return FromBits(signBit | 0x3f800000u);
  if (negative && (sign & 2) != 0) return FromBits(0xffc00000u);
  if (bits == 0x7f800000u) return FromBits(signBit | 0x3f800000u);
  int exponent = static_cast<int>(bits >> 23);
  std::uint32_t fraction = bits & 0x007fffffu;
  if (exponent == 0) {
    exponent = 1;
    while ((fraction & 0x00800000u) == 0) {
      fraction <<= 1;
      --exponent;
    }
    fraction &= 0x007fffffu;
  }
  std::uint32_t resultExponent = 127;
  switch (interval) {
    case 1:
      resultExponent = (exponent & 1) != 0 ? 127 : 126;
      break;
    case 2:
      resultExponent = 126;
      break;
    case 3:
      resultExponent = (fraction & 0x00400000u) != 0 ? 126 : 127;
      break;
    default:
      break;
  }
  return FromBits(signBit | resultExponent << 23 | fraction);
}

inline __m512 GetMantissa(__m512 a, int interval, int sign) {
  Floats x = Floats::Of(a);
  for (float& lane : x.v) lane = Mantissa(lane, interval, sign);
  return x.Get();
}

// Out of range and NaN give the integer indefinite, as the conversions do.
inline std::int32_t ToInt(double value) {
  if (!(value >= -2147483648.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

inline __m512i TruncateToInts(__m512 a) {
  const Floats x = Floats::Of(a);
  Ints r;
  for (int i = 0; i < 16; ++i) r.v[i] = ToInt(std::trunc(static_cast<double>(Operand(x.v[i]))));
  return r.Get();
}

inline __m512i RoundToInts(__m512 a) {
  const Floats x = Floats::Of(a);
  Ints r;
  for (int i = 0; i < 16; ++i) r.v[i] = ToInt(std::nearbyint(static_cast<double>(Operand(x.v[i]))));
  return r.Get();
}

inline __m512 IntsToFloats(__m512i a) {
  const Ints x = Ints::Of(a);
  Floats r;
  for (int i = 0; i < 16; ++i) r.v[i] = static_cast<float>(x.v[i]);
  return r.Get();
}

inline __m512d FloatsToDoubles(__m256 a) {
  float x[8];
  std::memcpy(x, &a, sizeof x);
  Doubles r;
  for (int i = 0; i < 8; ++i) r.v[i] = Operand(x[i]);
  return r.Get();
}

inline __m256 DoublesToFloats(__m512d a) {
  const Doubles x = Doubles::Of(a);
  float r[8];
  for (int i = 0; i < 8; ++i) r[i] = static_cast<float>(x.v[i]);
  __m256 result;
  std::memcpy(&result, r, sizeof result);
  return result;
}

// Eight 32-bit integers (signed or unsigned) as doubles, exactly.
template <typename Int>
inline __m512d WholeToDoubles(__m256i a) {
  Int x[8];
  std::memcpy(x, &a, sizeof x);
  Doubles r;
  for (int i = 0; i < 8; ++i) r.v[i] = x[i];
  return r.Get();
}

inline __m512d IntsToDoubles(__m256i a) { return WholeToDoubles<std::int32_t>(a); }
inline __m256i TruncateDoublesToInts(__m512d a) {
  const Doubles x = Doubles::Of(a);
  std::int32_t r[8];
  for (int i = 0; i < 8; ++i) r[i] = ToInt(std::trunc(x.v[i]));
  __m256i result;
  std::memcpy(&result, r, sizeof result);
  return result;
}

// Minimum and maximum through the processor's own 256-bit instructions on each half, which read
// a denormal under DAZ as zero and pass NaN as the 512-bit ones do (SIMDe's compare in C keeps
// the denormal operand).
template <typename Half, typename Vector, typename Operation>
inline Vector ByHalves(Vector a, Vector b, Operation operation) {
  Half x[2], y[2];
  std::memcpy(x, &a, sizeof x);
  std::memcpy(y, &b, sizeof y);
  x[0] = operation(x[0], y[0]);
  x[1] = operation(x[1], y[1]);
  Vector result;
  std::memcpy(&result, x, sizeof result);
  return result;
}
inline __m512 MinFloats(__m512 a, __m512 b) { return ByHalves<__m256>(a, b, [](__m256 x, __m256 y) { return _mm256_min_ps(x, y); }); }
inline __m512 MaxFloats(__m512 a, __m512 b) { return ByHalves<__m256>(a, b, [](__m256 x, __m256 y) { return _mm256_max_ps(x, y); }); }
inline __m512d MinDoubles(__m512d a, __m512d b) {
  return ByHalves<__m256d>(a, b, [](__m256d x, __m256d y) { return _mm256_min_pd(x, y); });
}
inline __m512d MaxDoubles(__m512d a, __m512d b) {
  return ByHalves<__m256d>(a, b, [](__m256d x, __m256d y) { return _mm256_max_pd(x, y); });
}

// Masked loads and stores, one selected element at a time.
template <typename L>
inline auto MaskLoad(decltype(L().Get()) source, unsigned mask, const void* address) {
  L r = L::Of(source);
  const auto* p = static_cast<const unsigned char*>(address);
  for (int i = 0; i < L::Count; ++i) {
    if (Selected(mask, i)) std::memcpy(&r.v[i], p + i * sizeof r.v[i], sizeof r.v[i]);
  }
  return r.Get();
}

template <typename L>
inline void MaskStore(void* address, unsigned mask, decltype(L().Get()) a) {
  const L x = L::Of(a);
  auto* p = static_cast<unsigned char*>(address);
  for (int i = 0; i < L::Count; ++i) {
    if (Selected(mask, i)) std::memcpy(p + i * sizeof x.v[i], &x.v[i], sizeof x.v[i]);
  }
}

// Gathers: element i from address + index[i]·scale, selected elements only.
template <typename L, typename Index>
inline auto MaskGather(decltype(L().Get()) source, unsigned mask, Index index, const void* address, int scale) {
  L r = L::Of(source);
  std::int32_t offsets[L::Count];
  std::memcpy(offsets, &index, sizeof offsets);
  const auto* p = static_cast<const unsigned char*>(address);
  for (int i = 0; i < L::Count; ++i) {
    if (Selected(mask, i)) {
      std::memcpy(&r.v[i], p + static_cast<std::ptrdiff_t>(offsets[i]) * scale, sizeof r.v[i]);
    }
  }
  return r.Get();
}

inline __mmask16 CompareInts(__m512i a, __m512i b, int predicate) {
  const Ints x = Ints::Of(a);
  const Ints y = Ints::Of(b);
  unsigned mask = 0;
  for (int i = 0; i < 16; ++i) {
    const std::int32_t p = x.v[i];
    const std::int32_t q = y.v[i];
    const bool holds = predicate == _MM_CMPINT_EQ    ? p == q
                       : predicate == _MM_CMPINT_LT  ? p < q
                       : predicate == _MM_CMPINT_LE  ? p <= q
                       : predicate == _MM_CMPINT_NE  ? p != q
                       : predicate == _MM_CMPINT_NLT ? p >= q
                       : predicate == _MM_CMPINT_NLE ? p > q
                       : predicate == 7;
    mask |= holds ? 1u << i : 0u;
  }
  return static_cast<__mmask16>(mask);
}

inline float SumOf(__m512 a) {
  const Floats x = Floats::Of(a);
  // The instruction sequence's order: halves, then quarters, and so on.
  float v[16];
  std::memcpy(v, x.v, sizeof v);
  for (int width = 8; width >= 1; width /= 2) {
    for (int i = 0; i < width; ++i) v[i] = v[i] + v[i + width];
  }
  return v[0];
}

}  // namespace
}  // namespace avx512_shim_lanes

// The names the AVX-512 sources use, for what SIMDe 0.7.4 lacks (GCC's own names are undefined
// first: some are macros when not optimising).
#undef _mm512_rcp14_ps
#define _mm512_rcp14_ps(a) avx512_shim_lanes::Rcp14(a)
#undef _mm512_rsqrt14_ps
#define _mm512_rsqrt14_ps(a) avx512_shim_lanes::Rsqrt14(a)
#undef _mm512_getmant_ps
#define _mm512_getmant_ps(a, interval, sign) avx512_shim_lanes::GetMantissa((a), (interval), (sign))
#undef _mm512_cvttps_epi32
#define _mm512_cvttps_epi32(a) avx512_shim_lanes::TruncateToInts(a)
#undef _mm512_cvtps_epi32
#define _mm512_cvtps_epi32(a) avx512_shim_lanes::RoundToInts(a)
#undef _mm512_cvtepi32_ps
#define _mm512_cvtepi32_ps(a) avx512_shim_lanes::IntsToFloats(a)
#undef _mm512_cvtps_pd
#define _mm512_cvtps_pd(a) avx512_shim_lanes::FloatsToDoubles(a)
#undef _mm512_cvtpd_ps
#define _mm512_cvtpd_ps(a) avx512_shim_lanes::DoublesToFloats(a)
#undef _mm512_cvtepi32_pd
#define _mm512_cvtepi32_pd(a) avx512_shim_lanes::IntsToDoubles(a)
#undef _mm512_cvttpd_epi32
#define _mm512_cvttpd_epi32(a) avx512_shim_lanes::TruncateDoublesToInts(a)
#undef _mm512_min_ps
#define _mm512_min_ps(a, b) avx512_shim_lanes::MinFloats((a), (b))
#undef _mm512_max_ps
#define _mm512_max_ps(a, b) avx512_shim_lanes::MaxFloats((a), (b))
#undef _mm512_min_pd
#define _mm512_min_pd(a, b) avx512_shim_lanes::MinDoubles((a), (b))
#undef _mm512_max_pd
#define _mm512_max_pd(a, b) avx512_shim_lanes::MaxDoubles((a), (b))
#undef _mm512_reduce_add_ps
#define _mm512_reduce_add_ps(a) avx512_shim_lanes::SumOf(a)

#undef _mm512_mask_loadu_ps
#define _mm512_mask_loadu_ps(source, mask, address) \
  avx512_shim_lanes::MaskLoad<avx512_shim_lanes::Floats>((source), (mask), (address))
#undef _mm512_maskz_loadu_ps
#define _mm512_maskz_loadu_ps(mask, address) \
  avx512_shim_lanes::MaskLoad<avx512_shim_lanes::Floats>(_mm512_setzero_ps(), (mask), (address))
#undef _mm512_mask_storeu_ps
#define _mm512_mask_storeu_ps(address, mask, a) \
  avx512_shim_lanes::MaskStore<avx512_shim_lanes::Floats>((address), (mask), (a))
#undef _mm512_mask_loadu_epi32
#define _mm512_mask_loadu_epi32(source, mask, address) \
  avx512_shim_lanes::MaskLoad<avx512_shim_lanes::Ints>((source), (mask), (address))
#undef _mm512_maskz_loadu_epi32
#define _mm512_maskz_loadu_epi32(mask, address) \
  avx512_shim_lanes::MaskLoad<avx512_shim_lanes::Ints>(_mm512_setzero_si512(), (mask), (address))
#undef _mm512_mask_storeu_epi32
#define _mm512_mask_storeu_epi32(address, mask, a) \
  avx512_shim_lanes::MaskStore<avx512_shim_lanes::Ints>((address), (mask), (a))
#undef _mm512_mask_loadu_pd
#define _mm512_mask_loadu_pd(source, mask, address) \
  avx512_shim_lanes::MaskLoad<avx512_shim_lanes::Doubles>((source), (mask), (address))
#undef _mm512_maskz_loadu_pd
#define _mm512_maskz_loadu_pd(mask, address) \
  avx512_shim_lanes::MaskLoad<avx512_shim_lanes::Doubles>(_mm512_setzero_pd(), (mask), (address))
#undef _mm512_mask_storeu_pd
#define _mm512_mask_storeu_pd(address, mask, a) \
  avx512_shim_lanes::MaskStore<avx512_shim_lanes::Doubles>((address), (mask), (a))

#undef _mm512_mask_i32gather_ps
#define _mm512_mask_i32gather_ps(source, mask, index, address, scale) \
  avx512_shim_lanes::MaskGather<avx512_shim_lanes::Floats>((source), (mask), (index), (address), (scale))
#undef _mm512_i32gather_ps
#define _mm512_i32gather_ps(index, address, scale) \
  avx512_shim_lanes::MaskGather<avx512_shim_lanes::Floats>(_mm512_setzero_ps(), 0xffffu, (index), (address), (scale))
#undef _mm512_mask_i32gather_epi32
#define _mm512_mask_i32gather_epi32(source, mask, index, address, scale) \
  avx512_shim_lanes::MaskGather<avx512_shim_lanes::Ints>((source), (mask), (index), (address), (scale))
#undef _mm512_i32gather_epi32
#define _mm512_i32gather_epi32(index, address, scale)                                                   \
  avx512_shim_lanes::MaskGather<avx512_shim_lanes::Ints>(_mm512_setzero_si512(), 0xffffu, (index), (address), \
                                                         (scale))
#undef _mm512_mask_i32gather_pd
#define _mm512_mask_i32gather_pd(source, mask, index, address, scale) \
  avx512_shim_lanes::MaskGather<avx512_shim_lanes::Doubles>((source), (mask), (index), (address), (scale))
#undef _mm512_i32gather_pd
#define _mm512_i32gather_pd(index, address, scale) \
  avx512_shim_lanes::MaskGather<avx512_shim_lanes::Doubles>(_mm512_setzero_pd(), 0xffu, (index), (address), (scale))

#undef _mm512_cmp_epi32_mask
#define _mm512_cmp_epi32_mask(a, b, predicate) avx512_shim_lanes::CompareInts((a), (b), (predicate))
#undef _mm512_mask_cmp_ps_mask
#define _mm512_mask_cmp_ps_mask(mask, a, b, predicate) \
  static_cast<__mmask16>((mask) & _mm512_cmp_ps_mask((a), (b), (predicate)))

// The mask registers are plain integers here.
#undef _cvtu32_mask16
#define _cvtu32_mask16(a) static_cast<__mmask16>(a)
#undef _cvtmask16_u32
#define _cvtmask16_u32(a) static_cast<unsigned>(static_cast<__mmask16>(a))
#undef _mm512_int2mask
#define _mm512_int2mask(a) static_cast<__mmask16>(a)
#undef _mm512_mask2int
#define _mm512_mask2int(a) static_cast<int>(static_cast<__mmask16>(a))
#undef _mm512_kor
#define _mm512_kor(a, b) static_cast<__mmask16>((a) | (b))
#undef _mm512_kand
#define _mm512_kand(a, b) static_cast<__mmask16>((a) & (b))
#undef _mm512_kandn
#define _mm512_kandn(a, b) static_cast<__mmask16>(~(a) & (b))
#undef _mm512_kxor
#define _mm512_kxor(a, b) static_cast<__mmask16>((a) ^ (b))
#undef _mm512_knot
#define _mm512_knot(a) static_cast<__mmask16>(~(a))
// (GCC's _kor_mask16 and the like name these.)
#undef _mm512_kortestz
#define _mm512_kortestz(a, b) static_cast<int>(static_cast<__mmask16>((a) | (b)) == 0)
#undef _mm512_kortestc
#define _mm512_kortestc(a, b) static_cast<int>(static_cast<__mmask16>((a) | (b)) == 0xffff)
#undef _kshiftli_mask16
#define _kshiftli_mask16(a, count) static_cast<__mmask16>(static_cast<unsigned>(a) << (count))
#undef _kshiftri_mask16
#define _kshiftri_mask16(a, count) static_cast<__mmask16>(static_cast<__mmask16>(a) >> (count))
#undef _kortestz_mask16_u8
#define _kortestz_mask16_u8(a, b) static_cast<unsigned char>(_mm512_kortestz(a, b))
#undef _kortestc_mask16_u8
#define _kortestc_mask16_u8(a, b) static_cast<unsigned char>(_mm512_kortestc(a, b))
// SIMDe's portable absolute value negates the lanes below 0, which leaves the sign of −0 and of a
// NaN; the instruction clears every sign bit.
#undef _mm512_abs_ps
#define _mm512_abs_ps(a) \
  _mm512_castsi512_ps(_mm512_and_si512(_mm512_castps_si512(a), _mm512_set1_epi32(0x7fffffff)))

// What the mode kernels and the vector maths use besides: comparisons and tests of 32-bit lanes
// into masks, variable arithmetic shifts (a count of 32 or more fills with the sign), unsigned
// conversions to double, gathers of eight floats through 64-bit indexes, rounding to a whole
// number of 2^-M (SIMDe's takes the exception-suppression bit for a scale), and 32-bit sums and
// differences that wrap as the instructions do (SIMDe's overflow as signed integers).
namespace avx512_shim_lanes {
namespace {

inline __mmask16 TestInts(__m512i a, __m512i b, bool none) {
  const Ints x = Ints::Of(a);
  const Ints y = Ints::Of(b);
  unsigned mask = 0;
  for (int i = 0; i < 16; ++i) mask |= ((x.v[i] & y.v[i]) == 0) == none ? 1u << i : 0u;
  return static_cast<__mmask16>(mask);
}

inline __m512i ShiftRightArithmetic(__m512i a, __m512i count) {
  Ints x = Ints::Of(a);
  const Ints c = Ints::Of(count);
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t n = static_cast<std::uint32_t>(c.v[i]);
    x.v[i] >>= n > 31 ? 31 : n;
  }
  return x.Get();
}

inline __m512i WrappingSum(__m512i a, __m512i b, bool subtract) {
  std::uint32_t x[16], y[16];
  std::memcpy(x, &a, sizeof x);
  std::memcpy(y, &b, sizeof y);
  for (int i = 0; i < 16; ++i) x[i] = subtract ? x[i] - y[i] : x[i] + y[i];
  __m512i r;
  std::memcpy(&r, x, sizeof r);
  return r;
}

// imm8: M in bits 4 to 7, the rounding in bits 0 and 1 (nearest even, down, up, towards zero).
inline __m512 RoundScale(__m512 a, int imm8) {
  Floats x = Floats::Of(a);
  const float scale = std::ldexp(1.0f, imm8 >> 4);
  for (int i = 0; i < 16; ++i) {
    const float v = x.v[i] * scale;
    const int mode = imm8 & 3;
    const float whole = mode == 0 ? std::nearbyint(v) : mode == 1 ? std::floor(v) : mode == 2 ? std::ceil(v) : std::trunc(v);
    if (std::isfinite(x.v[i])) x.v[i] = whole / scale;
  }
  return x.Get();
}

inline __m256 MaskGather64(__m256 source, unsigned mask, __m512i index, const void* address, int scale) {
  float r[8];
  std::memcpy(r, &source, sizeof r);
  std::int64_t offsets[8];
  std::memcpy(offsets, &index, sizeof offsets);
  const auto* p = static_cast<const unsigned char*>(address);
  for (int i = 0; i < 8; ++i) {
    if (Selected(mask, i)) std::memcpy(&r[i], p + offsets[i] * scale, sizeof r[i]);
  }
  __m256 v;
  std::memcpy(&v, r, sizeof v);
  return v;
}

}  // namespace
}  // namespace avx512_shim_lanes

#undef _mm512_cmplt_epi32_mask
#define _mm512_cmplt_epi32_mask(a, b) avx512_shim_lanes::CompareInts((a), (b), _MM_CMPINT_LT)
#undef _mm512_testn_epi32_mask
#define _mm512_testn_epi32_mask(a, b) avx512_shim_lanes::TestInts((a), (b), true)
#undef _mm512_test_epi32_mask
#define _mm512_test_epi32_mask(a, b) avx512_shim_lanes::TestInts((a), (b), false)
#undef _mm512_srav_epi32
#define _mm512_srav_epi32(a, count) avx512_shim_lanes::ShiftRightArithmetic((a), (count))
#undef _mm512_cvtepu32_pd
#define _mm512_cvtepu32_pd(a) avx512_shim_lanes::WholeToDoubles<std::uint32_t>(a)
#undef _mm512_add_epi32
#define _mm512_add_epi32(a, b) avx512_shim_lanes::WrappingSum((a), (b), false)
#undef _mm512_sub_epi32
#define _mm512_sub_epi32(a, b) avx512_shim_lanes::WrappingSum((a), (b), true)
#undef _mm512_roundscale_ps
#define _mm512_roundscale_ps(a, imm8) avx512_shim_lanes::RoundScale((a), (imm8))
#undef _mm512_mask_i64gather_ps
#define _mm512_mask_i64gather_ps(source, mask, index, address, scale) \
  avx512_shim_lanes::MaskGather64((source), (mask), (index), (address), (scale))
#undef _mm512_i64gather_ps
#define _mm512_i64gather_ps(index, address, scale) \
  avx512_shim_lanes::MaskGather64(_mm256_setzero_ps(), 0xffu, (index), (address), (scale))

// What the wave-table readers add: 32-bit products that wrap (the phase accumulators of sixteen
// samples; SIMDe's overflow as signed integers).
namespace avx512_shim_lanes {
namespace {

inline __m512i WrappingProducts(__m512i a, __m512i b) {
  std::uint32_t x[16], y[16];
  std::memcpy(x, &a, sizeof x);
  std::memcpy(y, &b, sizeof y);
  for (int i = 0; i < 16; ++i) x[i] *= y[i];
  __m512i r;
  std::memcpy(&r, x, sizeof r);
  return r;
}

}  // namespace
}  // namespace avx512_shim_lanes

#undef _mm512_mullo_epi32
#define _mm512_mullo_epi32(a, b) avx512_shim_lanes::WrappingProducts((a), (b))
