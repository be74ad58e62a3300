#pragma once

#include <cstdint>

// Where one output of a four-tap cubic reads: four inputs in a row from first, and where it falls
// between the middle two (0 at first + 1, 1 at first + 2). Callers repeat edge inputs in padding.
struct YCubicTaps {
  std::int32_t first;
  float t;
};
