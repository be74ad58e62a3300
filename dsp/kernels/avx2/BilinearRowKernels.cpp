// AVX2 bodies of the bilinear mixes of packed pixels: the SSE2 build's lanes, eight pixels a step.

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "dsp/kernels/PixelPairs.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"

namespace avx2 {

namespace {

constexpr int kPixels = 8;

template <class Pixels>
inline void GatherPairs(const std::uint32_t* row, const std::int32_t* columns, Pixels& first, Pixels& second) {
  pixel_pairs::Gather<pixel_pairs::Halves256>(row, columns, first, second);
}

#include "dsp/kernels/BilinearPixels.h"

}  // namespace

KELVORY_BILINEAR_ROW_BODIES

}  // namespace avx2
