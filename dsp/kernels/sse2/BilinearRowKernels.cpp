// SSE2 bodies of the bilinear mixes of packed pixels: four pixels a step.

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "dsp/kernels/PixelPairs.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"

namespace sse2 {

namespace {

using PairGather = pixel_pairs::GatherIn<pixel_pairs::Halves128>;

#include "dsp/kernels/BilinearPixels.h"

}  // namespace

KELVORY_BILINEAR_ROW_BODIES

}  // namespace sse2
