// SSE2 bodies of the bilinear mixes of packed pixels: four pixels a step.

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "dsp/kernels/PixelPairs.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"

namespace sse2 {

namespace {

constexpr int kPixels = 4;

template <class Pixels>
inline void GatherPairs(const std::uint32_t* row, const std::int32_t* columns, Pixels& first, Pixels& second) {
  pixel_pairs::Gather<pixel_pairs::Halves128>(row, columns, first, second);
}

#include "dsp/kernels/BilinearPixels.h"

}  // namespace

KELVORY_BILINEAR_ROW_BODIES

}  // namespace sse2
