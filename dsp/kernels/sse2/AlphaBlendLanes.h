#pragma once

#include <cstdint>
#include <cstring>

#include <emmintrin.h>

#include "dsp/kernels/LaneOperations.h"

// The SSE2 lanes of an AlphaBlend: the AlphaBlendRow body and the drawer's coverage rows mix
// pixels with them.
namespace sse2 {
// Internal linkage on purpose: these must never be merged with a copy built for another
// instruction set.
namespace {

struct PackedPixels {
  KELVORY_PIXEL_LANES(_mm, 128)
};

#include "dsp/kernels/AlphaBlendPixels.h"

}  // namespace
}  // namespace sse2
