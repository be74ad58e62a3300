// The SSE2 bodies of an AlphaBlend blit's rows, onto any row and onto a row of 0: four pixels a step.

#include "dsp/kernels/sse2/AlphaBlendLanes.h"
#include "dsp/kernels/sse2/Sse2Kernels.h"

namespace sse2 {

void AlphaBlendRow(std::uint32_t* row, const std::uint32_t* source, int count, std::uint32_t opacity) {
  AlphaBlendPixelRow(row, source, count, opacity);
}

void AlphaBlendRowOntoZero(std::uint32_t* row, const std::uint32_t* source, int count, std::uint32_t opacity) {
  AlphaBlendOntoZeroPixelRow(row, source, count, opacity);
}

}  // namespace sse2
