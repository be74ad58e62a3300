// e^x from the integer n of its range reduction, held in a float (x·log2 e rounded, or for a power
// of a constant base the exponent times log2 of the base): r = x − n·ln 2 in two fused steps (ln 2
// in two parts), e^r − 1 by its series to r^7, and 2^n times e^r in one fused step, 2^n built in
// the exponent field. Exact only inside ±87.3; the build's caller mends the lanes beyond.
// Written once over the free float lane arithmetic (SetLanes, Add, Mul, MulAdd, MulSub) and
// ShiftedIntoExponent (a vector's bits shifted left by 23) of the build that includes this file
// inside its namespace, so each compiles its own copy for its own instructions. There is no
// include guard on purpose.

inline decltype(SetLanes(0.0f)) ExpSeriesWith(decltype(SetLanes(0.0f)) x, decltype(SetLanes(0.0f)) n) {
  using namespace exp_log;
  const auto t = MulSub(SetLanes(Ln2High), n, x);
  const auto r = MulSub(n, SetLanes(Ln2Low), t);
  const auto z = Mul(r, r);
  const auto z2 = Mul(z, z);
  const auto q1 = MulAdd(SetLanes(Exp3), r, SetLanes(Exp2));
  auto q2 = MulAdd(SetLanes(Exp7), r, SetLanes(Exp6));
  q2 = MulAdd(q2, z2, q1);
  auto q3 = MulAdd(SetLanes(Exp5), r, SetLanes(Exp4));
  q3 = MulAdd(q3, z, q2);
  const auto q = MulAdd(q3, z, r);
  const auto p = ShiftedIntoExponent(Add(n, SetLanes(ExponentBuilder)));
  return MulAdd(q, p, p);
}
