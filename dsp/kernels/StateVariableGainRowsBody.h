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
// AndNot (~a & b), Or, GreaterThan, LessEqual (masks), Sqrt, Abs; V Load(const double*) and
// Store(double*, V) of Width values; V LoadTail(const double*, int n) and StoreTail(double*, V,
// int n) of the last 1 to Width − 1.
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
  const V largest = Lanes::Set(1.7976931348623157e308);
  const V designedMask = Lanes::MaskOf(designed);
  const auto rowsAt = [&](V a, double* out, int tail) {
    V g, gk, m0, m1, m2;
    if (type == YFilterSectionDesign::Peak) {
      g = t;
      gk = Lanes::Div(u, a);
      m0 = one;
      m1 = Lanes::Mul(uOverT, Lanes::Sub(a, Lanes::Div(one, a)));
      m2 = zero;
    } else {
      const V root = Lanes::Sqrt(a);
      const V squared = Lanes::Mul(a, a);
      if (type == YFilterSectionDesign::LowShelf) {
        g = Lanes::Div(t, root);
        gk = Lanes::Div(u, root);
        m0 = one;
        m1 = Lanes::Mul(uOverT, Lanes::Sub(a, one));
        m2 = Lanes::Sub(squared, one);
      } else {
        g = Lanes::Mul(t, root);
        gk = Lanes::Mul(u, root);
        m0 = squared;
        m1 = Lanes::Mul(Lanes::Mul(uOverT, Lanes::Sub(one, a)), a);
        m2 = Lanes::Sub(one, squared);
      }
    }
    const V a1 = Lanes::Div(one, Lanes::Add(Lanes::Add(one, Lanes::Mul(g, g)), gk));
    const V a2 = Lanes::Mul(g, a1);
    const V a3 = Lanes::Mul(g, a2);
    const V q = Lanes::Add(Lanes::Mul(m1, a2), Lanes::Mul(m2, a3));
    const V p = Lanes::Add(Lanes::Mul(m1, a1), Lanes::Mul(m2, a2));
    const V total = Lanes::Add(Lanes::Add(Lanes::Add(a3, m0), q), p);
    const V stable = Lanes::And(Lanes::And(Lanes::Greater(a, zero), designedMask),
                                Lanes::And(Lanes::Greater(a1, zero), Lanes::LessEqual(Lanes::Abs(total), largest)));
    const V values[6] = {Lanes::Sub(Lanes::Mul(two, a1), one), Lanes::Mul(two, a2), Lanes::Mul(two, a3),
                         Lanes::Add(m0, q), p, Lanes::Sub(m2, q)};
    for (int r = 0; r < 6; ++r) {
      V v = Lanes::And(stable, values[r]);
      // The direct factor of a sample that passes is 1, the others 0.
      if (r == 3) v = Lanes::Or(v, Lanes::AndNot(stable, one));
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
