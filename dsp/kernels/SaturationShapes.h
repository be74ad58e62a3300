// The saturation curves, the fold and the four forms on magnitudes, and the output stage, one body
// for the AVX2 and AVX-512 builds over the names of the build that includes this file inside its
// own unnamed namespace: Curve and Variant; SaturatorLanes, its float lanes; EstimatedQuotient,
// TanhLanes, AtanLanes and, for the sine curve, SineLanes; FoldAboveOne (the triangle fold of the
// lanes above 1, a NaN lane staying NaN) and NegatedWhereNegative(x, m) (m negated where x < 0, a
// negative zero counting as positive). Each build compiles its own copy for its own instructions;
// there is no include guard on purpose.

struct Fields {
  using F = SaturatorLanes::V;
  explicit Fields(const YSaturator& s)
      : gain(SaturatorLanes::Set(s.gain)),
        top(SaturatorLanes::Set(s.top)),
        drive(SaturatorLanes::Set(s.driveFactor)),
        scale(SaturatorLanes::Set(s.scale)),
        amount(SaturatorLanes::Set(s.amount)),
        foldScale(SaturatorLanes::Set(s.limitedDrive)),
        headroom(SaturatorLanes::Set(1.0f - s.amount)),
        mix(SaturatorLanes::Set(s.mix)),
        keep(SaturatorLanes::Set(1.0f - s.mix)),
        weight(SaturatorLanes::Set(s.evenFactor)) {}
  F gain, top, drive, scale, amount, foldScale, headroom, mix, keep, weight;
};

// The curve at the magnitudes t, times the output scale (a build without the sine lanes never
// takes the sine curve here).
template <Curve C, typename L = SaturatorLanes>
inline typename L::V ShapeLanes(typename L::V t, typename L::V drive, typename L::V scale) {
  using F = typename L::V;
  const F u = L::Mul(t, drive);
  F c;
  if constexpr (C == Curve::Rational) {
    // t / (1 + u²) has no output scale.
    return EstimatedQuotient(t, L::MulAdd(u, u, L::Set(1.0f)));
  } else if constexpr (C == Curve::Tanh) {
    c = TanhLanes(u);
  } else if constexpr (C == Curve::Atan) {
    c = AtanLanes(u);
  } else if constexpr (C == Curve::RationalTanh) {
    const F square = L::Mul(u, u);
    const F n = L::Mul(u, L::Add(square, L::Set(27.0f)));
    c = EstimatedQuotient(n, L::MulAdd(L::Set(9.0f), square, L::Set(27.0f)));
  } else if constexpr (C == Curve::Sine) {
    c = SineLanes(u);
  } else if constexpr (C == Curve::Cubic) {
    const F square = L::Mul(L::Mul(L::Set(0.15f), u), u);
    c = L::Sub(L::Sub(u, square), L::Mul(square, u));
  } else {
    const F v = L::Sub(u, L::Set(1.0f));
    c = L::Sub(L::Set(1.0f), L::Mul(v, v));
  }
  return L::Mul(c, scale);
}

template <Curve C, Variant V>
inline SaturatorLanes::V MagnitudeLanes(const Fields& k, SaturatorLanes::V a) {
  using L = SaturatorLanes;
  using F = L::V;
  const F one = L::Set(1.0f);
  if constexpr (V == Variant::Clip) {
    // A lane from 1 on takes the top value, so its curve is taken at 1 (a NaN lane stays NaN).
    const F curve = L::Mul(ShapeLanes<C>(L::Min(one, a), k.drive, k.scale), k.gain);
    return L::Select(L::GreaterEqual(a, one), k.top, curve);
  } else if constexpr (V == Variant::Fold) {
    return L::Mul(ShapeLanes<C>(FoldAboveOne(a), k.drive, k.scale), k.gain);
  } else {
    const F linear = L::Mul(a, k.gain);
    F r = L::Sub(a, k.amount);
    if constexpr (V == Variant::KneeFold) {
      const F folded = L::Mul(FoldAboveOne(L::Mul(r, k.foldScale)), k.headroom);
      r = L::Select(L::Greater(a, one), folded, r);
    } else {
      // A lane from 1 on takes the top value: its curve is taken within the knee's reach.
      r = L::Min(r, k.headroom);
    }
    // A lane below the amount never reaches the curve with a negative r.
    const L::Mask below = L::NotGreaterEqual(a, k.amount);
    r = L::WhereNot(below, r);
    F curve = L::Mul(L::Add(ShapeLanes<C>(r, k.drive, k.scale), k.amount), k.gain);
    if constexpr (V == Variant::Knee) curve = L::Select(L::GreaterEqual(a, one), k.top, curve);
    return L::Select(below, linear, curve);
  }
}

// The output stage on samples x: the shaped value takes the sign of x and is blended with it, plus
// the even-harmonic term.
template <Curve C, Variant V, bool EvenTerm>
inline SaturatorLanes::V SaturatedLanes(const Fields& k, SaturatorLanes::V x) {
  using L = SaturatorLanes;
  using F = L::V;
  const F y = NegatedWhereNegative(x, MagnitudeLanes<C, V>(k, L::Abs(x)));
  F shaped = y;
  if constexpr (EvenTerm) {
    const F e = L::Min(L::Abs(y), L::Abs(L::Sub(y, x)));
    shaped = L::Add(y, L::Mul(k.weight, L::Mul(e, e)));
  }
  return L::Add(L::Mul(x, k.keep), L::Mul(shaped, k.mix));
}
