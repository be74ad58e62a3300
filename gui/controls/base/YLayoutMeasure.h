#pragma once

#include "foundation/graphics/YRect.h"
#include "foundation/graphics/YSize.h"

// What the layouts of a control measured so far: the room they take around the remaining area
// (used), the least size the remaining area must have (need), and spacing reserved at each side
// that counts only when something fills the remaining area.
struct YLayoutMeasure {
  YSize used;
  YSize need;
  YEdges spare;
};
