#pragma once

#include <cstdint>

// Where one output of a four-tap cubic reads: the positions of its four inputs and where it falls
// between the middle two (0 at index[1], 1 at index[2]).
struct YCubicTaps {
  std::int32_t index[4];
  float t;
};
