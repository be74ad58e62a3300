#pragma once

#include <cstdint>

#include "foundation/graphics/YRect.h"

// What the layouts of a control measured so far: the room they take around the remaining area
// (used), the least size the remaining area must have (need), and spacing reserved at each side
// that counts only when something fills the remaining area.
struct YLayoutMeasure {
  std::int32_t usedX = 0;
  std::int32_t usedY = 0;
  std::int32_t needX = 0;
  std::int32_t needY = 0;
  YEdges spare;
};
