#pragma once

// The series of the double logarithm and sine that the AVX2 and AVX-512 curve bodies evaluate
// inline, one body for both over a build's lanes of doubles (Lanes: V, Set, Add, Mul, Div, MulAdd
// a·b + c and NegMulAdd c − a·b, each rounded once), so both take the same operations lane for
// lane. Internal linkage on purpose: each build compiles its own instantiation for its own
// instructions.

namespace double_series {
namespace {

// log(1 + t) + k·ln 2 for 1 + t in [√½, √2) from a rational approximation in t, ln 2 in two parts.
template <typename Lanes>
typename Lanes::V LogOfReduced(typename Lanes::V t, typename Lanes::V k) {
  using V = typename Lanes::V;
  const V z = Lanes::Mul(t, t);
  constexpr double numerator[6] = {1.0187566380458093e-4, 0.497494994976747,  4.705791198788817,
                                   14.498922534161093,    17.936867850781983, 7.708387337558854};
  constexpr double denominator[5] = {11.287358718916746, 45.227914583753225, 82.98752669127767, 71.15447506185639,
                                     23.125162012676533};
  V p = Lanes::Set(numerator[0]);
  for (int i = 1; i < 6; ++i) p = Lanes::MulAdd(p, t, Lanes::Set(numerator[i]));
  V q = Lanes::Add(t, Lanes::Set(denominator[0]));
  for (int i = 1; i < 5; ++i) q = Lanes::MulAdd(q, t, Lanes::Set(denominator[i]));
  V y = Lanes::Div(Lanes::Mul(Lanes::Mul(t, z), p), q);
  y = Lanes::MulAdd(k, Lanes::Set(-0.00021219444005469057), y);
  y = Lanes::MulAdd(z, Lanes::Set(-0.5), y);
  return Lanes::MulAdd(k, Lanes::Set(0.693359375), Lanes::Add(t, y));
}

// The sine and cosine of a − y·π/4 for |a| and the even octant count y, π/4 in three parts.
template <typename Lanes>
void SineCosineOfReduced(typename Lanes::V a, typename Lanes::V y, typename Lanes::V& sine,
                         typename Lanes::V& cosine) {
  using V = typename Lanes::V;
  V r = Lanes::NegMulAdd(y, Lanes::Set(0.7853981554508209), a);
  r = Lanes::NegMulAdd(y, Lanes::Set(7.946627356147928e-09), r);
  r = Lanes::NegMulAdd(y, Lanes::Set(3.061616997868383e-17), r);
  const V z = Lanes::Mul(r, r);
  constexpr double sineTerms[6] = {1.5896230157654656e-10, -2.5050747762857807e-08, 2.7557313621385722e-06,
                                   -0.0001984126982958954, 0.008333333333322118,   -0.1666666666666663};
  constexpr double cosineTerms[6] = {-1.1358536521387682e-11, 2.087570084197473e-09,   -2.755731417929674e-07,
                                     2.4801587288851704e-05,  -0.0013888888888873056, 0.041666666666666595};
  V s = Lanes::Set(sineTerms[0]);
  for (int i = 1; i < 6; ++i) s = Lanes::MulAdd(s, z, Lanes::Set(sineTerms[i]));
  sine = Lanes::MulAdd(Lanes::Mul(r, z), s, r);
  V c = Lanes::Set(cosineTerms[0]);
  for (int i = 1; i < 6; ++i) c = Lanes::MulAdd(c, z, Lanes::Set(cosineTerms[i]));
  cosine = Lanes::MulAdd(Lanes::Mul(z, z), c, Lanes::MulAdd(z, Lanes::Set(-0.5), Lanes::Set(1.0)));
}

}  // namespace
}  // namespace double_series
