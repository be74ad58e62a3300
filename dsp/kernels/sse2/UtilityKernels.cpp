// SSE2 bodies of the fixed-point position ramp, the cubic resampler built on it and the byte
// scrambler.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dsp/kernels/ResampleFrame.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"
#include "foundation/memory/TransformBytes.h"

namespace sse2 {

std::int64_t PositionRampFill(std::int64_t* positions, int count, std::int64_t start, std::int64_t step,
                              std::int64_t limit, int* reported) {
  std::int64_t position = start;
  for (int i = 0; i < count; ++i) {
    positions[i] = position;
    // An advance that leaves the 64-bit range ends the run like one past the limit.
    if (__builtin_add_overflow(position, step, &position) || position > limit) {
      *reported = i;
      return position;
    }
  }
  *reported = std::max(count, 0);
  return position;
}

namespace {

inline float CatmullRom(float before, float x0, float x1, float x2, float t) {
  return x0 + t * ((x1 - before) * 0.5f) + t * t * (before - 2.5f * x0 + 2.0f * x1 - 0.5f * x2) +
         t * t * t * ((x2 - before) * 0.5f + 1.5f * (x0 - x1));
}

// The Catmull-Rom value at a fixed-point position from 0 on. Neighbours beyond either end of the
// input are read as the end sample, so no position reads outside the input.
inline float ValueAt(const float* input, int length, std::int64_t position) {
  const std::int64_t index = position >> 32;
  const float t = static_cast<float>(static_cast<std::uint32_t>(position)) * (1.0f / 4294967296.0f);
  if (index >= 1 && index + 2 < length) {
    const float* x = input + index;
    return CatmullRom(x[-1], x[0], x[1], x[2], t);
  }
  const auto at = [&](std::int64_t i) { return input[std::clamp<std::int64_t>(i, 0, length - 1)]; };
  return CatmullRom(at(index - 1), at(index), at(index + 1), at(index + 2), t);
}

}  // namespace

void ResampleCubicFloat(float* output, int count, const float* input, int inputLength, double start, double step) {
  resample_frame::ResampleThroughPositions(
      output, count, inputLength, start, step, [&](const std::int64_t* positions, int n, float* values) {
        // A position before the first sample lies outside the input like one past its end.
        for (int i = 0; i < n; ++i) values[i] = positions[i] < 0 ? 0.0f : ValueAt(input, inputLength, positions[i]);
      });
}

// The foundation's byte transform (the one zlib streams scramble with), under the table's calling
// convention: one rule for every build, since scrambled resource entries must read back on any
// processor.
int XorScrambleBytes(std::uint8_t* bytes, int length, std::uint8_t* key) {
  TransformBytes(bytes, length, key);
  return 0;
}

}  // namespace sse2
