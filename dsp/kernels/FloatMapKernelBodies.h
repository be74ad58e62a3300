// The element-wise float kernels of the builds with fused multiply-adds, written once over the
// build's MapFloats(output, count, map, inputs...) and its lane functions Broadcast (a vector like
// x of one value), Add, Mul, MulAdd (a·b + c, rounded once), Clamp and FlipSign, which the build
// that includes this file inside its namespace defines before it; each build compiles its own copy
// for its own instructions. Maps take their vectors as auto, as a build may map a block's rest in
// narrower vectors. There is no include guard on purpose.

int NegateFloat(float* data, int count) {
  MapFloats(data, count, [](auto x) { return FlipSign(x); }, data);
  return 0;
}

int ClampFloat(float* output, const float* input, int count, float lower, float upper) {
  MapFloats(output, count, [&](auto x) { return Clamp(x, Broadcast(x, lower), Broadcast(x, upper)); }, input);
  return 0;
}

void MultiplyAddConstFloat(float* output, const float* input, int count, float factor) {
  MapFloats(output, count, [&](auto x, auto y) { return MulAdd(Broadcast(x, factor), x, y); }, input, output);
}

int OffsetScaleFloat(float* output, const float* input, int count, float offset, float scale) {
  MapFloats(output, count, [&](auto x) { return Mul(Add(Broadcast(x, offset), x), Broadcast(x, scale)); }, input);
  return 0;
}

int OffsetScaleClampFloat(float* output, const float* input, int count, float offset, float scale, float lower,
                          float upper) {
  MapFloats(
      output, count,
      [&](auto x) {
        return Clamp(Mul(Add(Broadcast(x, offset), x), Broadcast(x, scale)), Broadcast(x, lower), Broadcast(x, upper));
      },
      input);
  return 0;
}

void ScaleOffsetFloat(float* output, const float* input, int count, float scale, float offset) {
  MapFloats(output, count, [&](auto x) { return MulAdd(x, Broadcast(x, scale), Broadcast(x, offset)); }, input);
}

int MixTwoFloat(float* output, const float* first, const float* second, int count, float firstGain,
                float secondGain) {
  MapFloats(
      output, count,
      [&](auto x, auto y) { return MulAdd(Broadcast(x, secondGain), y, Mul(Broadcast(x, firstGain), x)); }, first,
      second);
  return 0;
}

// The mix of the output itself (gain keep) and the input (gain add).
int BlendIntoFloat(float* output, const float* input, int count, float keep, float add) {
  return MixTwoFloat(output, output, input, count, keep, add);
}

int FourthPowerFloat(float* output, const float* input, int count) {
  MapFloats(
      output, count,
      [](auto x) {
        const auto square = Mul(x, x);
        return Mul(square, square);
      },
      input);
  return 0;
}
