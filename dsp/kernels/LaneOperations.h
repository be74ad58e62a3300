#pragma once

// The operations of the vector builds' lane structs whose intrinsics are spelt alike in every
// build but for its prefix (_mm, _mm256, _mm512) and the lane type's suffix (ps, pd), written once:
// a struct defines V (and Mask, for the comparisons) and expands the rows it has, and writes out
// only what its build does its own way (the masked tails, the blends, the sign tricks).

// Width (the lanes of a vector), Load and Store (unaligned), Set (every lane one value), Zero,
// Add, Sub, Mul, Div, Sqrt, and Min and Max, which return their second operand where either is
// NaN.
#define KELVORY_LANE_ARITHMETIC(prefix, suffix, Scalar)                                 \
  static constexpr int Width = static_cast<int>(sizeof(V) / sizeof(Scalar));            \
  static V Load(const Scalar* at) { return prefix##_loadu_##suffix(at); }               \
  static void Store(Scalar* at, V v) { prefix##_storeu_##suffix(at, v); }               \
  static V Set(Scalar x) { return prefix##_set1_##suffix(x); }                          \
  static V Zero() { return prefix##_setzero_##suffix(); }                               \
  static V Add(V a, V b) { return prefix##_add_##suffix(a, b); }                        \
  static V Sub(V a, V b) { return prefix##_sub_##suffix(a, b); }                        \
  static V Mul(V a, V b) { return prefix##_mul_##suffix(a, b); }                        \
  static V Div(V a, V b) { return prefix##_div_##suffix(a, b); }                        \
  static V Sqrt(V a) { return prefix##_sqrt_##suffix(a); }                              \
  static V Min(V a, V b) { return prefix##_min_##suffix(a, b); }                        \
  static V Max(V a, V b) { return prefix##_max_##suffix(a, b); }

// MulAdd (a·b + c), NegMulAdd (c − a·b) and MulSub (a·b − c), each rounded once.
#define KELVORY_LANE_FUSED(prefix, suffix)                                              \
  static V MulAdd(V a, V b, V c) { return prefix##_fmadd_##suffix(a, b, c); }           \
  static V NegMulAdd(V a, V b, V c) { return prefix##_fnmadd_##suffix(a, b, c); }       \
  static V MulSub(V a, V b, V c) { return prefix##_fmsub_##suffix(a, b, c); }

// The comparisons through the build's compare intrinsic: the ordered ones are false where either
// operand is NaN, NotGreaterEqual is true there.
#define KELVORY_LANE_COMPARISONS(compare)                                               \
  static Mask LessThan(V a, V b) { return compare(a, b, _CMP_LT_OQ); }                  \
  static Mask LessEqual(V a, V b) { return compare(a, b, _CMP_LE_OQ); }                 \
  static Mask GreaterEqual(V a, V b) { return compare(a, b, _CMP_GE_OQ); }              \
  static Mask Greater(V a, V b) { return compare(a, b, _CMP_GT_OQ); }                   \
  static Mask Equal(V a, V b) { return compare(a, b, _CMP_EQ_OQ); }                     \
  static Mask NotGreaterEqual(V a, V b) { return compare(a, b, _CMP_NGE_UQ); }

// The lanes of a build with fused multiply-adds and three-operand comparisons: the three rows
// above.
#define KELVORY_FUSED_LANES(prefix, suffix, Scalar, compare) \
  KELVORY_LANE_ARITHMETIC(prefix, suffix, Scalar)            \
  KELVORY_LANE_FUSED(prefix, suffix)                         \
  KELVORY_LANE_COMPARISONS(compare)

// The 32-bit integer lanes I beside float lanes of the same width (bits 128, 256 or 512): SetInts,
// AddInts, SubInts, AndInts, OrInts, ShiftedRight<n> and ShiftedLeft<n> (each lane's bits, n
// places), HalvedInts (shifted right by one, keeping the sign), Bits and FromBits (a float vector's
// bits as integers and back), Truncated (the floats truncated towards zero, the conversion's
// out-of-range value for NaN and huge ones), NearestInts (rounded to the nearest, ties to even),
// ToFloats, and PowerOfTwo (2^n of whole floats n up to 127, built in the exponent bits; beyond,
// exponent 127).
#define KELVORY_INT_LANES(prefix, bits)                                                                  \
  static I SetInts(int x) { return prefix##_set1_epi32(x); }                                             \
  static I AddInts(I a, I b) { return prefix##_add_epi32(a, b); }                                        \
  static I SubInts(I a, I b) { return prefix##_sub_epi32(a, b); }                                        \
  static I AndInts(I a, I b) { return prefix##_and_si##bits(a, b); }                                     \
  static I OrInts(I a, I b) { return prefix##_or_si##bits(a, b); }                                       \
  template <int n>                                                                                       \
  static I ShiftedRight(I a) {                                                                           \
    return prefix##_srli_epi32(a, n);                                                                    \
  }                                                                                                      \
  template <int n>                                                                                       \
  static I ShiftedLeft(I a) {                                                                            \
    return prefix##_slli_epi32(a, n);                                                                    \
  }                                                                                                      \
  static I HalvedInts(I a) { return prefix##_srai_epi32(a, 1); }                                         \
  static I Bits(V x) { return prefix##_castps_si##bits(x); }                                             \
  static V FromBits(I a) { return prefix##_castsi##bits##_ps(a); }                                       \
  static I Truncated(V x) { return prefix##_cvttps_epi32(x); }                                           \
  static I NearestInts(V x) { return prefix##_cvtps_epi32(x); }                                          \
  static V ToFloats(I n) { return prefix##_cvtepi32_ps(n); }                                             \
  static V PowerOfTwo(V n) {                                                                             \
    const I biased = prefix##_add_epi32(prefix##_cvttps_epi32(prefix##_min_ps(n, Set(127.0f))),         \
                                        prefix##_set1_epi32(127));                                       \
    return prefix##_castsi##bits##_ps(prefix##_slli_epi32(biased, 23));                                  \
  }

// The float lanes V of bits 256 or 512 of a build with fused multiply-adds and their integer lanes
// I: the rows of KELVORY_FUSED_LANES and KELVORY_INT_LANES, the struct giving Mask before them.
#define KELVORY_FUSED_FLOAT_LANES(prefix, bits, compare) \
  using V = __m##bits;                                   \
  using I = __m##bits##i;                                \
  KELVORY_FUSED_LANES(prefix, ps, float, compare)        \
  KELVORY_INT_LANES(prefix, bits)

// Add, Sub, Mul, AtLeastZero (max(a, 0), NaN read as 0) and SetLanes (every lane one value) as
// free functions overloaded for the build's float vector Floats and double vector Doubles, which
// the curve evaluators are written over.
#define KELVORY_FREE_LANE_ARITHMETIC(prefix, Floats, Doubles)  \
  KELVORY_FREE_LANE_ARITHMETIC_OF(prefix, ps, Floats, float) \
  KELVORY_FREE_LANE_ARITHMETIC_OF(prefix, pd, Doubles, double)
#define KELVORY_FREE_LANE_ARITHMETIC_OF(prefix, suffix, Vector, Scalar)                                \
  inline Vector Add(Vector a, Vector b) { return prefix##_add_##suffix(a, b); }                        \
  inline Vector Sub(Vector a, Vector b) { return prefix##_sub_##suffix(a, b); }                        \
  inline Vector Mul(Vector a, Vector b) { return prefix##_mul_##suffix(a, b); }                        \
  inline Vector AtLeastZero(Vector a) { return prefix##_max_##suffix(a, prefix##_setzero_##suffix()); } \
  inline Vector SetLanes(Scalar value) { return prefix##_set1_##suffix(value); }

// MulAdd (a·b + c) and MulSub (a·b − c), each rounded once, as free functions of a build with fused
// multiply-adds, beside the arithmetic above.
#define KELVORY_FREE_LANE_FUSED(prefix, Floats, Doubles)                                         \
  inline Floats MulAdd(Floats a, Floats b, Floats c) { return prefix##_fmadd_ps(a, b, c); }    \
  inline Doubles MulAdd(Doubles a, Doubles b, Doubles c) { return prefix##_fmadd_pd(a, b, c); } \
  inline Floats MulSub(Floats a, Floats b, Floats c) { return prefix##_fmsub_ps(a, b, c); }    \
  inline Doubles MulSub(Doubles a, Doubles b, Doubles c) { return prefix##_fmsub_pd(a, b, c); }

// MapLanes(output, input, count, map), output[i] = map(input[i]) over floats or over doubles:
// the build's group map, MapGroups<Lanes>(output, input, count, map), over its float lanes Floats
// or its double lanes Doubles.
#define KELVORY_MAP_LANES(MapGroups, Floats, Doubles)                                    \
  template <typename Map>                                                                \
  inline void MapLanes(float* output, const float* input, int count, Map map) {          \
    MapGroups<Floats>(output, input, count, map);                                        \
  }                                                                                      \
  template <typename Map>                                                                \
  inline void MapLanes(double* output, const double* input, int count, Map map) {        \
    MapGroups<Doubles>(output, input, count, map);                                       \
  }

// The lanes of packed pixels, a byte a channel, in P of bits 128 or 256: Width (pixels a vector),
// Load and Store (unaligned), and the byte, 16-bit and 32-bit integer operations of a blend;
// ByteSigns is each byte's top bit, which is AllBytes where every byte has it.
#define KELVORY_PIXEL_LANES(prefix, bits)                                                                  \
  using P = __m##bits##i;                                                                                \
  static constexpr int Width = bits / 32;                                                                \
  static constexpr std::uint32_t AllBytes = static_cast<std::uint32_t>((std::uint64_t{1} << (bits / 8)) - 1); \
  static P Load(const std::uint32_t* at) { return prefix##_loadu_si##bits(reinterpret_cast<const P*>(at)); } \
  static void Store(std::uint32_t* at, P v) { prefix##_storeu_si##bits(reinterpret_cast<P*>(at), v); }   \
  static P Zero() { return prefix##_setzero_si##bits(); }                                                \
  static P Set16(short x) { return prefix##_set1_epi16(x); }                                             \
  static P Set32(std::int32_t x) { return prefix##_set1_epi32(x); }                                      \
  static P Add16(P a, P b) { return prefix##_add_epi16(a, b); }                                          \
  static P Sub16(P a, P b) { return prefix##_sub_epi16(a, b); }                                          \
  static P MulLow16(P a, P b) { return prefix##_mullo_epi16(a, b); }                                     \
  static P MulHighUnsigned16(P a, P b) { return prefix##_mulhi_epu16(a, b); }                           \
  static P Equal16(P a, P b) { return prefix##_cmpeq_epi16(a, b); }                                      \
  static P Add32(P a, P b) { return prefix##_add_epi32(a, b); }                                          \
  static P Equal32(P a, P b) { return prefix##_cmpeq_epi32(a, b); }                                      \
  template <int n>                                                                                       \
  static P ShiftRight16(P a) {                                                                           \
    return prefix##_srli_epi16(a, n);                                                                    \
  }                                                                                                      \
  template <int n>                                                                                       \
  static P ShiftRight32(P a) {                                                                           \
    return prefix##_srli_epi32(a, n);                                                                    \
  }                                                                                                      \
  template <int n>                                                                                       \
  static P ShiftLeft32(P a) {                                                                            \
    return prefix##_slli_epi32(a, n);                                                                    \
  }                                                                                                      \
  static P And(P a, P b) { return prefix##_and_si##bits(a, b); }                                         \
  static P AndNot(P a, P b) { return prefix##_andnot_si##bits(a, b); }                                   \
  static P Or(P a, P b) { return prefix##_or_si##bits(a, b); }                                           \
  static P UnpackLow8(P a, P b) { return prefix##_unpacklo_epi8(a, b); }                                 \
  static P UnpackHigh8(P a, P b) { return prefix##_unpackhi_epi8(a, b); }                                \
  static P UnpackLow32(P a, P b) { return prefix##_unpacklo_epi32(a, b); }                               \
  static P UnpackHigh32(P a, P b) { return prefix##_unpackhi_epi32(a, b); }                              \
  static P PackUnsigned16(P a, P b) { return prefix##_packus_epi16(a, b); }                              \
  static std::uint32_t ByteSigns(P a) { return static_cast<std::uint32_t>(prefix##_movemask_epi8(a)); }

// The 32-bit integers beside double lanes, one a lane in the low lanes of a 128-bit vector:
// NearestHalfInts (the doubles rounded to the nearest, ties to even) and HalfIntsToDoubles.
#define KELVORY_HALF_INT_LANES(prefix)                                                   \
  static __m128i NearestHalfInts(V x) { return prefix##_cvtpd_epi32(x); }                \
  static V HalfIntsToDoubles(__m128i n) { return prefix##_cvtepi32_pd(n); }
