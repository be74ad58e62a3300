#pragma once

// The closed-form factors of the state-variable gain sections, one body for every build: each
// build instantiates it with its own lanes of doubles (a struct of static operations, its width
// and its tail), so the builds take the same operations lane for lane and give the same rows bit
// for bit. Everything here has internal linkage: a build's instantiation is its own, compiled with
// its own instruction set, and no other object can be linked to it; the scalar roots and tests are
// the compiler's own, so that no inline function of the standard library is instantiated with it.
//
// The trapezoidal filter of integrator gain g, damping k and output mix m0, m1, m2 at each factor:
// with a1 = 1/(1 + g² + g·k), a2 = g·a1, a3 = g·a2 and d = x − low, one sample takes
//   band' = (2·a1 − 1)·band + 2·a2·d,   low' = low + 2·a2·band + 2·a3·d,
//   y = (m0 + q)·x + (m1·a1 + m2·a2)·band + (m2 − q)·low,   q = m1·a2 + m2·a3,
// rows of those six factors in that order. With t = tan(w0/2) and u = g/Q at unit gain, the peak
// has g = t, g·k = u/A, m0 = 1, m1 = u·(A − 1/A)/t, m2 = 0; the low shelf g = t/√A, g·k = u/√A,
// m0 = 1, m1 = u·(A − 1)/t, m2 = A² − 1; the high shelf g = t·√A, g·k = u·√A, m0 = A²,
// m1 = u·(1 − A)·A/t, m2 = 1 − A². A factor whose design has no stable form passes its input, its
// band level resting and its low level held.

#include <cstdint>

#include "dsp/filters/YFilterSection.h"

namespace {

// Lanes provides: type V; Width; V Set(double); V Zero(); V Mask(bool); Add, Sub, Mul, Div, And,
// AndNot (~a & b), Or, GreaterThan, LessEqual (masks), All (whether a mask has every lane), Sqrt,
// Abs; V Load(const double*) and Store(double*, V) of Width values; V LoadTail(const double*, int
// n) and StoreTail(double*, V, int n) of the last 1 to Width − 1.
//
// The closed form of one section, its constants made once: At gives the six factors at the gain
// factors of a vector's lanes.
template <typename Lanes>
struct GainDesign {
  using V = typename Lanes::V;

  explicit GainDesign(const YFilterSectionDesign* section) : type(section->type) {
    const double c = section->cosW0;
    const double tScalar = __builtin_sqrt((1.0 - c) / (1.0 + c));
    const double uScalar = 2.0 * section->alpha / (1.0 + c);
    const double uOverTScalar = uScalar / tScalar;
    const bool designed = tScalar > 0.0 && uScalar > 0.0 && __builtin_isfinite(tScalar + uOverTScalar);
    t = Lanes::Set(tScalar);
    u = Lanes::Set(uScalar);
    uOverT = Lanes::Set(uOverTScalar);
    tSquared = Lanes::Set(tScalar * tScalar);
    tPlus = Lanes::Set(1.0 + tScalar * tScalar);
    designedMask = Lanes::MaskOf(designed);
    // Within these, every factor from 2^−60 to 2^60 gives a stable design of finite factors: the
    // denominators stay below 1e219, so a1 stays above 1e−238, and no product passes 1e160.
    bounded = designed && tScalar <= 1e100 && uScalar <= 1e100 && uOverTScalar <= 1e100;
  }

  // Whether the type has the closed form.
  bool Designs() const {
    return type == YFilterSectionDesign::Peak || type == YFilterSectionDesign::LowShelf ||
           type == YFilterSectionDesign::HighShelf;
  }

  // The factors where every lane is known to be stable (Bounded, each factor within Reach), of a
  // section of the given type: a loop that knows its type tests it once, not at every step.
  template <std::int32_t Type>
  void AtStable(V a, V (&values)[6]) const {
    ValuesOf<Type>(a, values);
  }

  void At(V a, V (&values)[6]) const {
    const V stable = Values(a, values);
    // Lanes that are all stable (a band's gains always are) keep their values as they are.
    if (Lanes::All(stable)) return;
    for (int r = 0; r < 6; ++r) values[r] = Lanes::And(stable, values[r]);
    // The direct factor of a sample that passes is 1, the others 0.
    values[3] = Lanes::Or(values[3], Lanes::AndNot(stable, Lanes::Set(1.0)));
  }

  bool Bounded() const { return bounded; }
  static constexpr double ReachLow = 0x1p-60;
  static constexpr double ReachHigh = 0x1p60;

  // The six factors, and the mask of the lanes whose design is stable.
  V Values(V a, V (&values)[6]) const {
    if (type == YFilterSectionDesign::Peak) return ValuesOf<YFilterSectionDesign::Peak>(a, values);
    if (type == YFilterSectionDesign::LowShelf) return ValuesOf<YFilterSectionDesign::LowShelf>(a, values);
    return ValuesOf<YFilterSectionDesign::HighShelf>(a, values);
  }

  template <std::int32_t Type>
  V ValuesOf(V a, V (&values)[6]) const {
    const V zero = Lanes::Zero();
    const V one = Lanes::Set(1.0);
    const V two = Lanes::Set(2.0);
    const V largest = Lanes::Set(1.7976931348623157e308);
    // One division a lane: the peak's and the low shelf's quotients by A or √A are taken into
    // a1's denominator, and the peak's m1 appears only in m1·a1 and m1·a2 = t·m1·a1.
    V a1, a2, a3, m0, m2, p, q;
    if constexpr (Type == YFilterSectionDesign::Peak) {
      // a1 = A/(A·(1 + t²) + u), m1·a1 = (u/t)·(A² − 1)/(A·(1 + t²) + u).
      const V reciprocal = Lanes::Div(one, Lanes::Add(Lanes::Mul(a, tPlus), u));
      a1 = Lanes::Mul(a, reciprocal);
      a2 = Lanes::Mul(t, a1);
      a3 = Lanes::Mul(t, a2);
      m0 = one;
      m2 = zero;
      p = Lanes::Mul(Lanes::Mul(uOverT, Lanes::Sub(Lanes::Mul(a, a), one)), reciprocal);
      q = Lanes::Mul(t, p);
      // 2·a1, 2·a2 and 2·a3 from the reciprocal doubled: doubling is exact, so these are the
      // products doubled bit for bit, with a product fewer each (a1 to a3 then serve only the mask).
      const V twice = Lanes::Mul(a, Lanes::Add(reciprocal, reciprocal));
      values[0] = Lanes::Sub(twice, one);
      values[1] = Lanes::Mul(t, twice);
      values[2] = Lanes::Mul(t, values[1]);
    } else {
      const V root = Lanes::Sqrt(a);
      const V squared = Lanes::Mul(a, a);
      V m1;
      if constexpr (Type == YFilterSectionDesign::LowShelf) {
        // a1 = A/(A + t² + u·√A), a2 = t·√A/(…), a3 = t²/(…).
        const V reciprocal = Lanes::Div(one, Lanes::Add(Lanes::Add(a, tSquared), Lanes::Mul(u, root)));
        a1 = Lanes::Mul(a, reciprocal);
        a2 = Lanes::Mul(Lanes::Mul(t, root), reciprocal);
        a3 = Lanes::Mul(tSquared, reciprocal);
        m0 = one;
        m1 = Lanes::Mul(uOverT, Lanes::Sub(a, one));
        m2 = Lanes::Sub(squared, one);
      } else {
        const V g = Lanes::Mul(t, root);
        a1 = Lanes::Div(one, Lanes::Add(Lanes::Add(one, Lanes::Mul(g, g)), Lanes::Mul(u, root)));
        a2 = Lanes::Mul(g, a1);
        a3 = Lanes::Mul(g, a2);
        m0 = squared;
        m1 = Lanes::Mul(Lanes::Mul(uOverT, Lanes::Sub(one, a)), a);
        m2 = Lanes::Sub(one, squared);
      }
      q = Lanes::Add(Lanes::Mul(m1, a2), Lanes::Mul(m2, a3));
      p = Lanes::Add(Lanes::Mul(m1, a1), Lanes::Mul(m2, a2));
    }
    const V total = Lanes::Add(Lanes::Add(Lanes::Add(a3, m0), q), p);
    const V stable = Lanes::And(Lanes::And(Lanes::Greater(a, zero), designedMask),
                                Lanes::And(Lanes::Greater(a1, zero), Lanes::LessEqual(Lanes::Abs(total), largest)));
    if constexpr (Type != YFilterSectionDesign::Peak) {
      values[0] = Lanes::Sub(Lanes::Mul(two, a1), one);
      values[1] = Lanes::Mul(two, a2);
      values[2] = Lanes::Mul(two, a3);
    }
    values[3] = Lanes::Add(m0, q);
    values[4] = p;
    values[5] = Lanes::Sub(m2, q);
    return stable;
  }

  std::int32_t type;
  bool bounded;
  V t, u, uOverT, tSquared, tPlus, designedMask;
};

template <typename Lanes>
int StateVariableGainRowsOver(const YFilterSectionDesign* section, const double* factors, int count, double* rows) {
  using V = typename Lanes::V;
  const GainDesign<Lanes> design(section);
  if (!design.Designs()) return 0;
  const auto rowsAt = [&](V a, double* out, int tail) {
    V values[6];
    design.At(a, values);
    for (int r = 0; r < 6; ++r) {
      if (tail == 0) {
        Lanes::Store(out + r * count, values[r]);
      } else {
        Lanes::StoreTail(out + r * count, values[r], tail);
      }
    }
  };
  int i = 0;
  for (; i + Lanes::Width <= count; i += Lanes::Width) rowsAt(Lanes::Load(factors + i), rows + i, 0);
  if (i < count) rowsAt(Lanes::LoadTail(factors + i, count - i), rows + i, count - i);
  return 1;
}

}  // namespace
