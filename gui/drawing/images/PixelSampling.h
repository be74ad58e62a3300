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

// Asks for the cache lines of count pixels from first ahead of their reads. A stretch's rows each
// span about a page, where the processor's own prefetcher stops, so each new row would start with
// a run of misses.
inline void PrefetchPixels(const std::uint32_t* first, std::int32_t count) {
  const char* bytes = reinterpret_cast<const char*>(first);
  for (std::int64_t at = 0; at < std::int64_t{count} * 4; at += 64) __builtin_prefetch(bytes + at);
}

// Four pixels, one per lane.
typedef std::uint32_t PixelLanes __attribute__((vector_size(16)));

typedef std::uint8_t ByteLanes __attribute__((vector_size(16)));
typedef std::uint16_t WideLanes __attribute__((vector_size(32)));

// Four weights prepared for LerpLanes: widened to every channel, with the lanes where the mix
// gives one of its ends exactly.
struct LaneWeights {
  WideLanes weight;
  WideLanes inverse;
  PixelLanes first;
  PixelLanes last;
};

inline LaneWeights PrepareLaneWeights(PixelLanes t) {
  const WideLanes weight = __builtin_convertvector((ByteLanes)(t | t << 8 | t << 16 | t << 24), WideLanes);
  return LaneWeights{weight, 255 - weight, reinterpret_cast<PixelLanes>(t == 0), reinterpret_cast<PixelLanes>(t == 255)};
}

// LerpPixel on four pairs of pixels with four weights. Every channel is widened to 16 bits, where
// b * t + a * (255 - t) cannot overflow, so the multiplies are the baseline's 16-bit ones.
inline PixelLanes LerpLanes(PixelLanes a, PixelLanes b, const LaneWeights& t) {
  const WideLanes wide = (__builtin_convertvector((ByteLanes)b, WideLanes) * t.weight +
                          __builtin_convertvector((ByteLanes)a, WideLanes) * t.inverse) >> 8;
  const PixelLanes blended = (PixelLanes)__builtin_convertvector(wide, ByteLanes);
  return (blended & ~(t.first | t.last)) | (a & t.first) | (b & t.last);
}

inline PixelLanes LerpLanes(PixelLanes a, PixelLanes b, PixelLanes t) { return LerpLanes(a, b, PrepareLaneWeights(t)); }

// ((alpha + 1) x opacity) >> 8 for each of four pixels, in the low byte of its lane. The product
// fits in the lane's low 16 bits, so a 16-bit multiply gives it exactly.
inline PixelLanes EffectiveAlphaLanes(PixelLanes pixels, std::uint32_t opacity) {
  typedef std::uint16_t HalfLanes __attribute__((vector_size(16)));
  return (PixelLanes)((HalfLanes)((pixels >> 24) + 1) * static_cast<std::uint16_t>(opacity)) >> 8;
}

}  // namespace PixelSampling
