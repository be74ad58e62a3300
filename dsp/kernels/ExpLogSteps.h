#pragma once

// The exponential of doubles and the logarithms and base-2 exponential of floats, one body for the
// SSE2 and AVX2 builds over a build's lanes, so both take the same operations lane for lane: each
// a·b + c is the lanes' MulAdd (c − a·b their NegMulAdd), fused in AVX2 and rounded twice as written
// in SSE2. Masks are vectors of all-ones lanes.
// FloatLanes provides: V, Mask and I (32-bit integer lanes); Set, Zero, Add, Sub, Mul, Div, Min,
// Max, MulAdd, Or; LessThan, Greater, GreaterEqual, LessEqual, Equal, NotGreaterEqual (true for
// NaN); Both and Either (a mask's intersection and union), All and Any (whether every lane, or
// some lane, of a mask is set), Select(mask, a, b); Bits and FromBits (a vector's bits as integers
// and back), SetInts, AddInts, SubInts, AndInts, OrInts, ShiftedRight<n>, ShiftedLeft<n>,
// HalvedInts (shifted right by one, keeping the sign), NearestInts and ToFloats.
// DoubleLanes provides: V, Set, Min, Max, Mul, MulAdd, NegMulAdd; NearestHalfInts (x rounded to
// 32-bit integers, one per lane, in the low lanes of a 128-bit vector), HalfIntsToDoubles and
// PowerOfTwo(n) (2^n of those integers, each within the exponents of normal doubles).
// Internal linkage on purpose: each build compiles its own instantiation for its own instructions.

#include <emmintrin.h>

#include "dsp/kernels/Exp2Log2Series.h"

namespace {

template <typename FloatLanes, typename DoubleLanes>
struct ExpLogSteps {
  using F = FloatLanes;
  using V = typename F::V;
  using Mask = typename F::Mask;
  using I = typename F::I;
  using D = DoubleLanes;
  using W = typename D::V;

  static W Exp(W x) {
    // The operand order of min and max lets a NaN through.
    using namespace exp2_log2;
    x = D::Max(D::Set(kExpLowest), D::Min(D::Set(kExpHighest), x));
    const __m128i n = D::NearestHalfInts(D::Mul(x, D::Set(kLog2E)));
    const W nf = D::HalfIntsToDoubles(n);
    W f = D::NegMulAdd(nf, D::Set(kLn2High), x);
    f = D::NegMulAdd(nf, D::Set(kLn2Low), f);
    W p = D::Set(kExpSeries[0]);
    for (int k = 1; k < 13; ++k) p = D::MulAdd(p, f, D::Set(kExpSeries[k]));
    return D::Mul(p, D::PowerOfTwo(n));
  }

  // x = 2^e · m with m in [√½, √2), subnormal x scaled up first; returns u = (m − 1)/(m + 1), |u| ≤
  // 0.172, for log(m) = 2·atanh(u). What x is beyond the finite positive values is left to
  // LogSpecials.
  static V SplitForLogarithm(V x, I& e) {
    const Mask subnormal = F::Both(F::LessThan(x, F::Set(1.17549435e-38f)), F::Greater(x, F::Zero()));
    const V v = F::Select(subnormal, F::Mul(x, F::Set(16777216.0f)), x);
    const I bits = F::Bits(v);
    e = F::SubInts(F::template ShiftedRight<23>(bits), F::SetInts(127));
    e = F::SubInts(e, F::AndInts(F::Bits(subnormal), F::SetInts(24)));
    V m = F::FromBits(F::OrInts(F::AndInts(bits, F::SetInts(0x007fffff)), F::SetInts(0x3f800000)));
    const Mask above = F::GreaterEqual(m, F::Set(1.41421356f));
    m = F::Select(above, F::Mul(m, F::Set(0.5f)), m);
    e = F::SubInts(e, F::Bits(above));  // the mask is −1 where set
    return F::Div(F::Sub(m, F::Set(1.0f)), F::Add(m, F::Set(1.0f)));
  }

  // A logarithm r of x, with log(+inf) = +inf, log(±0) = −inf, and NaN below 0 and for NaN.
  static V LogSpecials(V x, V r) {
    const V infinity = F::Set(__builtin_inff());
    r = F::Select(F::Equal(x, infinity), infinity, r);
    r = F::Select(F::Equal(x, F::Zero()), F::Set(-__builtin_inff()), r);
    return F::Or(F::NotGreaterEqual(x, F::Zero()), r);  // all bits set: a NaN
  }

  static V Log(V x) {
    // log(x) = e·ln 2 + log(m).
    I e;
    const V u = SplitForLogarithm(x, e);
    const V u2 = F::Mul(u, u);
    // Series to u^11: the first left out is below 2e-10.
    constexpr float terms[5] = {2.0f / 11.0f, 2.0f / 9.0f, 2.0f / 7.0f, 2.0f / 5.0f, 2.0f / 3.0f};
    V p = F::Set(terms[0]);
    for (int k = 1; k < 5; ++k) p = F::MulAdd(p, u2, F::Set(terms[k]));
    const V logM = F::MulAdd(F::Mul(p, u2), u, F::Add(u, u));
    const V ef = F::ToFloats(e);
    const V r = F::MulAdd(ef, F::Set(0.693359375f), F::MulAdd(ef, F::Set(-2.12194440e-4f), logM));
    return LogSpecials(x, r);
  }

  // The split of SplitForLogarithm for a positive normal x, in integers alone: the bits less those
  // of √½ (kept positive by a bias of 2^30) carry e + 128 above the mantissa, whose bits plus
  // those of √½ are m's. The same e and m, bit for bit.
  static V SplitNormal(V x, I& e) {
    const I shifted = F::AddInts(F::Bits(x), F::SetInts(0x00cafb0d));
    e = F::SubInts(F::template ShiftedRight<23>(shifted), F::SetInts(128));
    const V m = F::FromBits(F::AddInts(F::AndInts(shifted, F::SetInts(0x007fffff)), F::SetInts(0x3f3504f3)));
    return F::Div(F::Sub(m, F::Set(1.0f)), F::Add(m, F::Set(1.0f)));
  }

  static V Log2Series(V u, I e) {
    const V u2 = F::Mul(u, u);
    V p = F::Set(exp2_log2::kLog2Series[0]);
    for (int k = 1; k < 6; ++k) p = F::MulAdd(p, u2, F::Set(exp2_log2::kLog2Series[k]));
    // e + log2(m) rounds once; near 1, where e is 0, the result keeps every bit of log2(m).
    return F::MulAdd(p, u, F::ToFloats(e));
  }

  static V Log2(V x) {
    I e;
    // Lanes that are all positive normal floats (a detector's levels always are) need neither the
    // subnormal scaling nor the special values, and come out the same without them.
    if (F::All(F::Both(F::GreaterEqual(x, F::Set(1.17549435e-38f)), F::LessEqual(x, F::Set(3.40282347e38f))))) {
      const V u = SplitNormal(x, e);
      return Log2Series(u, e);
    }
    const V u = SplitForLogarithm(x, e);
    return LogSpecials(x, Log2Series(u, e));
  }

  static V Exp2(V x) {
    // 2^x = 2^n · 2^f, n the nearest integer, |f| ≤ ½. 2^n is applied in two halves, so results
    // below the smallest normal float come out as subnormals rounded once. The operand order of
    // max and min lets a NaN through, which the series keeps.
    using namespace exp2_log2;
    const auto series = [](V f) {
      V p = F::Set(kExp2Series[0]);
      for (int k = 1; k < 8; ++k) p = F::MulAdd(p, f, F::Set(kExp2Series[k]));
      return p;
    };
    // Where every 2^n is a normal float far from the ends (a detector's envelopes and a band's
    // gains always are), 2^n is applied at once: the same exact scaling, without the bounds. A NaN
    // lane (a detector marks its formed samples so) comes out as the same NaN either way. |x| with
    // the sign bit cleared: one comparison tells the same lanes as the two against ±125.
    const V magnitude = F::FromBits(F::AndInts(F::Bits(x), F::SetInts(0x7fffffff)));
    if (!F::Any(F::Greater(magnitude, F::Set(125.0f)))) {
      const I n = F::NearestInts(x);
      const V p = series(F::Sub(x, F::ToFloats(n)));
      return F::Mul(p, F::FromBits(F::template ShiftedLeft<23>(F::AddInts(n, F::SetInts(127)))));
    }
    x = F::Min(F::Set(kExp2Highest), F::Max(F::Set(kExp2Lowest), x));
    const I n = F::NearestInts(x);
    const V p = series(F::Sub(x, F::ToFloats(n)));
    const I half = F::HalvedInts(n);
    const I bias = F::SetInts(127);
    const V first = F::FromBits(F::template ShiftedLeft<23>(F::AddInts(half, bias)));
    const V second = F::FromBits(F::template ShiftedLeft<23>(F::AddInts(F::SubInts(n, half), bias)));
    return F::Mul(F::Mul(p, first), second);
  }
};

}  // namespace
