#pragma once

#include "platform/vector/PlatformVector.h"

// The sum of the squares of three or more channels, as every instruction-set build's channel
// kernels run it: channel 0 squared into output (in place when it is channel 0), then every
// further channel's square added, in channel order, each step rounded.
namespace channel_squares {
// Internal linkage on purpose: every instruction-set build compiles its own copy.
namespace {

inline void SumOfSquaresOfMany(float* output, const float* const* channels, int channelCount, int count) {
  if (output == channels[0]) {
    platform::VectorSquareInPlace(output, count);
  } else {
    platform::VectorSquare(channels[0], output, count);
  }
  for (int channel = 1; channel < channelCount; ++channel) {
    platform::VectorAddProduct(channels[channel], channels[channel], output, count);
  }
}

}  // namespace
}  // namespace channel_squares
