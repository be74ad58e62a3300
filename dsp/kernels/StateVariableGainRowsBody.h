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
template <typename Lanes>
int StateVariableGainRowsOver(const YFilterSectionDesign* section, const double* factors, int count, double* rows) {
  using V = typename Lanes::V;
  const std::int32_t type = section->type;
  if (type != YFilterSectionDesign::Peak && type != YFilterSectionDesign::LowShelf &&
      type != YFilterSectionDesign::HighShelf) {
    return 0;
  }
  const double c = section->cosW0;
  const double tScalar = __builtin_sqrt((1.0 - c) / (1.0 + c));
  const double uScalar = 2.0 * section->alpha / (1.0 + c);
  const double uOverTScalar = uScalar / tScalar;
  const bool designed = tScalar > 0.0 && uScalar > 0.0 && __builtin_isfinite(tScalar + uOverTScalar);
  const V t = Lanes::Set(tScalar);
  const V u = Lanes::Set(uScalar);
  const V uOverT = Lanes::Set(uOverTScalar);
  const V zero = Lanes::Zero();
  const V one = Lanes::Set(1.0);
  const V two = Lanes::Set(2.0);
  const V tSquared = Lanes::Set(tScalar * tScalar);
  const V tPlus = Lanes::Set(1.0 + tScalar * tScalar);
  const V largest = Lanes::Set(1.7976931348623157e308);
  const V designedMask = Lanes::MaskOf(designed);
  const auto rowsAt = [&](V a, double* out, int tail) {
    // One division a lane: the peak's and the low shelf's quotients by A or √A are taken into
    // a1's denominator, and the peak's m1 appears only in m1·a1 and m1·a2 = t·m1·a1.
    V a1, a2, a3, m0, m2, p, q;
    if (type == YFilterSectionDesign::Peak) {
      // a1 = A/(A·(1 + t²) + u), m1·a1 = (u/t)·(A² − 1)/(A·(1 + t²) + u).
      const V reciprocal = Lanes::Div(one, Lanes::Add(Lanes::Mul(a, tPlus), u));
      a1 = Lanes::Mul(a, reciprocal);
      a2 = Lanes::Mul(t, a1);
      a3 = Lanes::Mul(t, a2);
      m0 = one;
      m2 = zero;
      p = Lanes::Mul(Lanes::Mul(uOverT, Lanes::Sub(Lanes::Mul(a, a), one)), reciprocal);
      q = Lanes::Mul(t, p);
    } else {
      const V root = Lanes::Sqrt(a);
      const V squared = Lanes::Mul(a, a);
      V m1;
      if (type == YFilterSectionDesign::LowShelf) {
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
    const V values[6] = {Lanes::Sub(Lanes::Mul(two, a1), one), Lanes::Mul(two, a2), Lanes::Mul(two, a3),
                         Lanes::Add(m0, q), p, Lanes::Sub(m2, q)};
    // Lanes that are all stable (a band's gains always are) keep their values as they are.
    const bool allStable = Lanes::All(stable);
    for (int r = 0; r < 6; ++r) {
      V v = values[r];
      if (!allStable) {
        v = Lanes::And(stable, v);
        // The direct factor of a sample that passes is 1, the others 0.
        if (r == 3) v = Lanes::Or(v, Lanes::AndNot(stable, one));
      }
      if (tail == 0) {
        Lanes::Store(out + r * count, v);
      } else {
        Lanes::StoreTail(out + r * count, v, tail);
      }
    }
  };
  int i = 0;
  for (; i + Lanes::Width <= count; i += Lanes::Width) rowsAt(Lanes::Load(factors + i), rows + i, 0);
  if (i < count) rowsAt(Lanes::LoadTail(factors + i, count - i), rows + i, count - i);
  return 1;
}

}  // namespace
