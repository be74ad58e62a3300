#pragma once

// The vector tanh and atan of floats, one body for the AVX2 and AVX-512 builds over a build's
// lanes of floats, so both take the same operations lane for lane (but for the reciprocal
// estimate, the build's own). Lanes provides: types V and Mask; Set, Zero; Add, Mul, MulAdd
// (a·b + c), NegMulAdd (c − a·b), MulSub (a·b − c), each rounded once; Reciprocal (the estimate);
// Abs, WithSignOf(x, m) (m with the sign bit of x), Nearest (rounded to the nearest integer),
// PowerOfTwo(n) (2^n for whole n up to 127 and a float of exponent 127 beyond); LessEqual,
// GreaterEqual, Greater, Equal (masks), Either (a mask's union), Select(mask, a, b), Any and All
// of a mask, Where(mask, v) (v where set, else 0) and WhereNot. Internal linkage on purpose: each
// build compiles its own instantiation for its own instructions.

namespace {

template <typename Lanes>
struct TanhAtanSteps {
  using V = typename Lanes::V;
  using Mask = typename Lanes::Mask;

  // p / q from the reciprocal estimate and one fused Newton step.
  static V EstimatedQuotient(V p, V q) {
    const V r = Lanes::Reciprocal(q);
    const V q0 = Lanes::Mul(p, r);
    return Lanes::NegMulAdd(r, Lanes::MulSub(q, q0, p), q0);
  }

  // e^u for u ≥ 0 given n = rint(u·log2 e): e^f with |f| ≤ ln 2 / 2 by its series to f^7, times
  // 2^n. From 87.3 on (and for +∞) the result is +∞; a NaN stays NaN.
  static V ExpOfNonNegative(V u, V n) {
    V f = Lanes::NegMulAdd(n, Lanes::Set(0.693359375f), u);
    f = Lanes::NegMulAdd(n, Lanes::Set(-2.12194440e-4f), f);
    V p = Lanes::Set(1.9875691500e-4f);
    p = Lanes::MulAdd(p, f, Lanes::Set(1.3981999507e-3f));
    p = Lanes::MulAdd(p, f, Lanes::Set(8.3334519073e-3f));
    p = Lanes::MulAdd(p, f, Lanes::Set(4.1665795894e-2f));
    p = Lanes::MulAdd(p, f, Lanes::Set(1.6666665459e-1f));
    p = Lanes::MulAdd(p, f, Lanes::Set(5.0000001201e-1f));
    const V e = Lanes::Add(Lanes::MulAdd(p, Lanes::Mul(f, f), f), Lanes::Set(1.0f));
    // n passes 127 only where u is past the overflow point; a NaN lane is NaN in e already.
    const V scaled = Lanes::Mul(e, Lanes::PowerOfTwo(n));
    return Lanes::Select(Lanes::GreaterEqual(u, Lanes::Set(87.3f)), Lanes::Set(__builtin_inff()), scaled);
  }

  // tanh: s + s³·P(s²) up to |x| = 0.625, 1 − 2/(e^(2s) + 1) beyond, exactly 1 where e^(2s)
  // overflows and above 44.4. Each lane takes its own branch; NaN stays NaN.
  static V Tanh(V x) {
    const V s = Lanes::Abs(x);
    const Mask small = Lanes::LessEqual(s, Lanes::Set(0.625f));
    V polynomial = Lanes::Zero();
    V exponential = Lanes::Zero();
    if (Lanes::Any(small)) {
      const V w = Lanes::Mul(s, s);
      const V w2 = Lanes::Mul(w, w);
      V a = Lanes::MulAdd(Lanes::Set(0.13331442f), w, Lanes::Set(-0.3333328f));
      a = Lanes::MulAdd(Lanes::Set(-0.0057049887f), Lanes::Mul(w2, w2), a);
      const V b = Lanes::MulAdd(Lanes::Set(0.020639088f), w, Lanes::Set(-0.053739715f));
      polynomial = Lanes::MulAdd(Lanes::Mul(s, w), Lanes::MulAdd(w2, b, a), s);
    }
    if (!Lanes::All(small)) {
      const V one = Lanes::Set(1.0f);
      const V n = Lanes::Nearest(Lanes::Mul(s, Lanes::Set(2.88539f)));
      const V e = ExpOfNonNegative(Lanes::Add(s, s), n);
      const V q = Lanes::Add(one, e);
      const V r = Lanes::Reciprocal(q);
      const V p = Lanes::Mul(Lanes::Set(-2.0f), r);
      const V value = Lanes::Add(one, Lanes::NegMulAdd(r, Lanes::MulAdd(p, q, Lanes::Set(2.0f)), p));
      const Mask saturated =
          Lanes::Either(Lanes::Equal(e, Lanes::Set(__builtin_inff())), Lanes::Greater(s, Lanes::Set(44.4f)));
      exponential = Lanes::Select(saturated, one, value);
    }
    return Lanes::WithSignOf(x, Lanes::Select(small, polynomial, exponential));
  }

  // atan: reduced to |t| ≤ tan(π/8) around 0, π/4 or π/2 by one quotient, then
  // offset + t + t³·Q(t²). ±∞ gives ±π/2; NaN stays NaN.
  static V Atan(V x) {
    const V s = Lanes::Abs(x);
    const Mask upToHigh = Lanes::LessEqual(s, Lanes::Set(2.4142137f));
    const Mask fromLow = Lanes::GreaterEqual(s, Lanes::Set(0.41421357f));
    const V one = Lanes::Set(1.0f);
    const V num = Lanes::Add(Lanes::Where(upToHigh, s), Lanes::Where(fromLow, Lanes::Set(-1.0f)));
    const V den = Lanes::Add(Lanes::Where(upToHigh, one), Lanes::Where(fromLow, s));
    // −1/∞ would be 0·∞ in the Newton step: an infinite lane takes t = −0 directly.
    const Mask infinite = Lanes::Equal(s, Lanes::Set(__builtin_inff()));
    const V t = Lanes::Select(infinite, Lanes::Set(-0.0f), EstimatedQuotient(num, den));
    const V quarter = Lanes::Set(0.7853982f);
    const V offset = Lanes::Add(Lanes::Where(fromLow, quarter), Lanes::WhereNot(upToHigh, quarter));
    const V w = Lanes::Mul(t, t);
    const V a = Lanes::MulAdd(Lanes::Set(0.19977711f), w, Lanes::Set(-0.3333295f));
    const V b = Lanes::MulAdd(Lanes::Set(0.080537446f), w, Lanes::Set(-0.13877685f));
    const V q = Lanes::MulAdd(Lanes::Mul(w, w), b, a);
    return Lanes::WithSignOf(x, Lanes::Add(offset, Lanes::MulAdd(Lanes::Mul(t, w), q, t)));
  }
};

}  // namespace
