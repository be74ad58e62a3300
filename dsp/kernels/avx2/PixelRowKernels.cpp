// The AVX2 bodies of an AlphaBlend blit's rows, onto any row and onto a row of 0: the SSE2
// build's lanes, eight pixels a step.

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "dsp/kernels/LaneOperations.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"

namespace avx2 {

namespace {

struct PackedPixels {
  KELVORY_PIXEL_LANES(_mm256, 256)
};

#include "dsp/kernels/AlphaBlendPixels.h"

}  // namespace

void AlphaBlendRow(std::uint32_t* row, const std::uint32_t* source, int count, std::uint32_t opacity) {
  AlphaBlendPixelRow(row, source, count, opacity);
}

void AlphaBlendRowOntoZero(std::uint32_t* row, const std::uint32_t* source, int count, std::uint32_t opacity) {
  AlphaBlendOntoZeroPixelRow(row, source, count, opacity);
}

}  // namespace avx2
