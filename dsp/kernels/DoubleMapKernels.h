// The double-precision map kernels that every build writes the same way, over the names of the
// build that includes this file inside its own namespace: MapLanes of doubles and the lane
// operations of its DoubleLanes (Set, Min, Max, Add, Mul, and MulAdd, a·b + c rounded once where
// the build fuses and twice in the SSE2 build). Each build compiles its own bodies for its own
// instructions; there is no include guard on purpose.

void ClampDouble(double* output, const double* input, int count, double lower, double upper) {
  // min first and max second, in this operand order: a NaN input gives upper (lower when lower is
  // above upper).
  const auto low = DoubleLanes::Set(lower);
  const auto high = DoubleLanes::Set(upper);
  MapLanes(output, input, count, [&](auto x) { return DoubleLanes::Max(DoubleLanes::Min(x, high), low); });
}

void OffsetScaleDouble(double* output, const double* input, int count, double offset, double scale) {
  const auto o = DoubleLanes::Set(offset);
  const auto s = DoubleLanes::Set(scale);
  MapLanes(output, input, count, [&](auto x) { return DoubleLanes::Mul(DoubleLanes::Add(x, o), s); });
}

void ScaleOffsetDouble(double* output, const double* input, int count, double scale, double offset) {
  const auto s = DoubleLanes::Set(scale);
  const auto o = DoubleLanes::Set(offset);
  MapLanes(output, input, count, [&](auto x) { return DoubleLanes::MulAdd(x, s, o); });
}

void CubeDouble(double* output, const double* input, int count) {
  MapLanes(output, input, count, [](auto x) { return DoubleLanes::Mul(DoubleLanes::Mul(x, x), x); });
}

void FourthPowerDouble(double* output, const double* input, int count) {
  MapLanes(output, input, count, [](auto x) {
    const auto square = DoubleLanes::Mul(x, x);
    return DoubleLanes::Mul(square, square);
  });
}
