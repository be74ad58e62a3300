// AVX2 bodies of the bilinear mixes of packed pixels: the SSE2 build's lanes, eight pixels a step.

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "dsp/kernels/PixelPairs.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"

namespace avx2 {

namespace {

using PairGather = pixel_pairs::GatherIn<pixel_pairs::Halves256>;

#include "dsp/kernels/BilinearPixels.h"

}  // namespace

KELVORY_BILINEAR_ROW_BODIES

}  // namespace avx2
