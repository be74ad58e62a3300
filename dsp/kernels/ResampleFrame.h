#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp/kernels/SimdKernelTable.h"

// The frame of the cubic resampler that every instruction-set body shares: positions in fixed
// point with 32 fraction bits from the table's position ramp, then the body's values at them.
namespace resample_frame {
// Internal linkage on purpose: every instruction-set build compiles its own copy.
namespace {

constexpr double FixedOne = 4294967296.0;  // 2^32
constexpr int PositionChunk = 1024;

// A fixed-point position of a double, or false when it does not fit in 64 bits (NaN included).
inline bool ToFixed(double value, std::int64_t& fixed) {
  const double scaled = value * FixedOne;
  if (!(std::fabs(scaled) < 9.2e18)) return false;
  fixed = static_cast<std::int64_t>(scaled);
  return true;
}

// evaluate(positions, n, output) writes n values at n positions, each from 0 up to the input's
// length in fixed point or negative. Past the last position the ramp reaches (or with a start or
// step that does not fit) the output is 0. Positions come in chunks on the stack, so no block
// length needs the heap; the run is the same as one unbroken ramp because fixed-point steps add
// exactly.
template <typename Evaluate>
void ResampleThroughPositions(float* output, int count, int inputLength, double start, double step,
                              Evaluate evaluate) {
  if (count <= 0) return;
  std::int64_t position = 0;
  std::int64_t increment = 0;
  int done = 0;
  if (inputLength > 0 && ToFixed(start, position) && ToFixed(step, increment)) {
    const std::int64_t limit = static_cast<std::int64_t>(inputLength) << 32;
    alignas(32) std::int64_t positions[PositionChunk];
    while (done < count) {
      const int chunk = count - done < PositionChunk ? count - done : PositionChunk;
      int reported = 0;
      position = SimdKernelTable::Get<KernelSlot::PositionRampFill>()(positions, chunk, position, increment, limit,
                                                                       &reported);
      evaluate(positions, reported, output + done);
      done += reported;
      if (reported < chunk) break;
    }
  }
  if (done < count) std::memset(output + done, 0, sizeof(float) * static_cast<std::size_t>(count - done));
}

}  // namespace
}  // namespace resample_frame
