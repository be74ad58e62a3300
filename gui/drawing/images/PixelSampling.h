#pragma once

#include <algorithm>
#include <cstdint>

#include "gui/drawing/images/PixelArithmetic.h"

// The samplers that the stretching and turning kernels share, inlined into their pixel loops.
// Positions are in source pixels (integers are pixel centres); positions beyond the image are
// clamped to it, so no read ever leaves the pixel array.
namespace PixelSampling {

struct BilinearCell {
  std::int32_t column;
  std::uint32_t weight;
};

// The left (or top) pixel of the pair that a position falls between, and the weight of the other.
inline BilinearCell BilinearAxis(float position, std::int32_t size) {
  std::int32_t index = TruncatedWithin(position, 0, size);
  index = size >= 2 ? std::min(index, size - 2) : 0;
  return BilinearCell{index, ByteWeight(255.0f * (position - static_cast<float>(index)))};
}

inline std::uint32_t Bilinear(const std::uint32_t* pixels, std::int32_t width, std::int32_t height, float x, float y) {
  const BilinearCell cx = BilinearAxis(x, width);
  const BilinearCell cy = BilinearAxis(y, height);
  const std::uint32_t* row = pixels + std::int64_t{cy.column} * width + cx.column;
  const std::uint32_t top = width >= 2 ? LerpPixel(row[0], row[1], cx.weight) : row[0];
  if (height < 2) return top;
  const std::uint32_t* next = row + width;
  const std::uint32_t bottom = width >= 2 ? LerpPixel(next[0], next[1], cx.weight) : next[0];
  return LerpPixel(top, bottom, cy.weight);
}

// The nearest pixel, halves to even, kept within the image.
inline std::int32_t NearestIndex(float position, std::int32_t size) {
  return static_cast<std::int32_t>(std::clamp(RoundHalfEven(position), 0.0f, static_cast<float>(size - 1)));
}

// Four pixels, one per lane.
typedef std::uint32_t PixelLanes __attribute__((vector_size(16)));

// LerpPixel on four pairs of pixels with four weights.
inline PixelLanes LerpLanes(PixelLanes a, PixelLanes b, PixelLanes t) {
  const PixelLanes low = PixelLanes{} + 0x00FF00FFu;
  const PixelLanes u = 255 - t;
  const PixelLanes blueRed = (((b & low) * t + (a & low) * u) >> 8) & low;
  const PixelLanes greenAlpha = (((b >> 8) & low) * t + ((a >> 8) & low) * u) & ~low;
  const PixelLanes first = reinterpret_cast<PixelLanes>(t == 0);
  const PixelLanes last = reinterpret_cast<PixelLanes>(t == 255);
  const PixelLanes blended = (blueRed | greenAlpha) & ~(first | last);
  return blended | (a & first) | (b & last);
}

}  // namespace PixelSampling
