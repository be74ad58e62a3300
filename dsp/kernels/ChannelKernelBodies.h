// The channel kernels that every build with them writes alike, once over the build's
// Strided<Accumulate>(output, input, count, stride), its MapFloatsToPair and the free float
// arithmetic of LaneOperations.h (SetLanes, Add, Sub, Mul), which the build that includes this file
// inside its namespace defines before it; each build compiles its own copy for its own
// instructions. Operands stand in the reference kernels' order. There is no include guard on
// purpose.

void GatherStrided(float* output, const float* input, int count, int stride) {
  if (count <= 0) return;
  if (stride == 1) {
    platform::VectorCopy(input, output, count);
    return;
  }
  Strided<false>(output, input, count, stride);
}

void AccumulateStrided(float* output, const float* input, int count, int stride) {
  Strided<true>(output, input, count, stride);
}

int ScaleToPair(float* first, float* second, const float* input, int count, float factor) {
  const auto f = SetLanes(factor);
  MapFloatsToPair<false>(first, second, input, input, count,
                         [&](auto x, auto, auto& one, auto& two) { one = two = Mul(x, f); });
  return 0;
}

int MultiplyAddConstToPair(float* first, float* second, const float* input, int count, float factor) {
  const auto f = SetLanes(factor);
  MapFloatsToPair<true>(first, second, input, input, count, [&](auto x, auto, auto& one, auto& two) {
    const auto c = Mul(x, f);
    one = Add(one, c);
    two = Add(two, c);
  });
  return 0;
}

int MultiplyToPair(float* first, float* second, const float* a, const float* b, int count) {
  MapFloatsToPair<false>(first, second, a, b, count,
                         [](auto x, auto y, auto& one, auto& two) { one = two = Mul(y, x); });
  return 0;
}

int MultiplyAddToPair(float* first, float* second, const float* a, const float* b, int count) {
  MapFloatsToPair<true>(first, second, a, b, count, [](auto x, auto y, auto& one, auto& two) {
    const auto c = Mul(y, x);
    one = Add(one, c);
    two = Add(two, c);
  });
  return 0;
}

int HalfSumDifference(float* first, float* second, const float* a, const float* b, int count) {
  const auto half = SetLanes(0.5f);
  MapFloatsToPair<false>(first, second, a, b, count, [&](auto x, auto y, auto& one, auto& two) {
    one = Mul(Add(y, x), half);
    two = Mul(Sub(x, y), half);
  });
  return 0;
}

int SumDifference(float* first, float* second, const float* a, const float* b, int count) {
  MapFloatsToPair<false>(first, second, a, b, count, [](auto x, auto y, auto& one, auto& two) {
    one = Add(y, x);
    two = Sub(x, y);
  });
  return 0;
}
