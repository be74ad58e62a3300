// The curve evaluators every build shares, each written once over the lane operations of the
// build that includes it: Vector<L>, Splat<L>, Add, Sub, Mul, MulAdd, AtLeastZero, Sqrt, Floor,
// Abs, Truncated, OddLanes, Select, LessThan and MapInDouble in its namespace. MulAdd(a, b, c) is
// a·b + c, rounded once in the builds with fused multiply-add and twice in the SSE2 build, whose
// arithmetic is rounded as written. A build includes this file inside its own unnamed namespace,
// after those, so each compiles its own copy for its own instructions; there is no include guard
// on purpose.

template <typename L>
struct Quadratic {
  using V = Vector<L>;
  explicit Quadratic(const QuadraticCurve& curve) : a(Splat<L>(curve.a)), b(Splat<L>(curve.b)), c(Splat<L>(curve.c)) {}
  V operator()(V x) const { return MulAdd(x, MulAdd(a, x, b), c); }
  V a, b, c;
};

// The curves below that the float kernels evaluate in double exist in double only.
struct RootQuadraticDouble {
  explicit RootQuadraticDouble(const RootQuadraticCurve& curve)
      : quadratic(curve), u0(Splat<double>(curve.u0)), d(Splat<double>(curve.innerOffset)),
        k(Splat<double>(curve.innerScale)), s(Splat<double>(curve.outerScale)) {}
  Vector<double> operator()(Vector<double> x) const {
    const Vector<double> radicand = AtLeastZero(MulAdd(x, k, d));
    return quadratic(MulAdd(s, Sqrt(radicand), u0));
  }
  Quadratic<double> quadratic;
  Vector<double> u0, d, k, s;
};

struct CubicDouble {
  explicit CubicDouble(const CubicCurve& curve)
      : a(Splat<double>(curve.a)), b(Splat<double>(curve.b)), c(Splat<double>(curve.c)), d(Splat<double>(curve.d)) {}
  Vector<double> operator()(Vector<double> x) const { return MulAdd(x, MulAdd(x, MulAdd(x, a, b), c), d); }
  Vector<double> a, b, c, d;
};

struct QuarticDouble {
  explicit QuarticDouble(const QuarticCurve& curve)
      : shift(Splat<double>(curve.shift)), c4(Splat<double>(curve.c4)), c3(Splat<double>(curve.c3)),
        c2(Splat<double>(curve.c2)), c1(Splat<double>(curve.c1)), c0(Splat<double>(curve.c0)) {}
  Vector<double> operator()(Vector<double> x) const {
    const Vector<double> u = Add(x, shift);
    const Vector<double> u2 = Mul(u, u);
    return MulAdd(MulAdd(c4, u2, MulAdd(c3, u, c2)), u2, MulAdd(c1, u, c0));
  }
  Vector<double> shift, c4, c3, c2, c1, c0;
};

template <typename L>
struct Stairs {
  using V = Vector<L>;
  explicit Stairs(const StairsCurve& curve)
      : origin(Splat<L>(curve.origin)), base(Splat<L>(curve.base)), rate(Splat<L>(curve.rate)),
        height(Splat<L>(curve.height)) {}
  V operator()(V x) const { return MulAdd(height, Truncated(Mul(Sub(x, origin), rate)), base); }
  V origin, base, rate, height;
};

// One of the two levels, copied: a NaN or out-of-range phase truncates to 0x80000000, which is
// even, so it gives the first level.
template <typename L>
struct Pulse {
  using V = Vector<L>;
  explicit Pulse(const PulseCurve& curve)
      : origin(Splat<L>(curve.origin)), level0(Splat<L>(curve.levels[0])), level1(Splat<L>(curve.levels[1])),
        rate(Splat<L>(curve.rate)) {}
  V operator()(V x) const { return Select(OddLanes(Mul(Sub(x, origin), rate)), level1, level0); }
  V origin, level0, level1, rate;
};

// The record layout of the periodic curves.
template <typename L, typename Curve>
struct Periodic {
  using V = Vector<L>;
  explicit Periodic(const Curve& curve)
      : origin(Splat<L>(curve.origin)), base(Splat<L>(curve.base)), amplitude(Splat<L>(curve.amplitude)),
        rate(Splat<L>(curve.rate)) {}
  V Fraction(V x) const {
    const V v = Mul(Sub(x, origin), rate);
    return Sub(v, Floor(v));
  }
  V origin, base, amplitude, rate;
};

template <typename L>
struct Sawtooth : Periodic<L, SawtoothCurve> {
  using V = Vector<L>;
  using Periodic<L, SawtoothCurve>::Periodic;
  V operator()(V x) const { return MulAdd(this->amplitude, this->Fraction(x), this->base); }
};

template <typename L>
struct Triangle : Periodic<L, TriangleCurve> {
  using V = Vector<L>;
  using Periodic<L, TriangleCurve>::Periodic;
  V operator()(V x) const {
    const V one = Splat<L>(1.0);
    const V centred = MulAdd(Splat<L>(2.0), this->Fraction(x), Splat<L>(-1.0));
    return MulAdd(this->amplitude, Sub(one, Abs(centred)), this->base);
  }
};

// x < split: first, otherwise second (also for NaN).
template <typename Piece, typename Curve, typename L>
void MapTwoPieces(const Curve* curve, L* output, const L* input, int count) {
  const Piece first(curve->first);
  const Piece second(curve->second);
  const Vector<double> split = Splat<double>(curve->split);
  MapInDouble(output, input, count, [&](Vector<double> x) { return Select(LessThan(x, split), first(x), second(x)); });
}
