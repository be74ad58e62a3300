#pragma once

#include <cstdint>

// The most pixels one image may hold (256 MB of 32-bit pixels): sizes from files and hosts beyond
// it are refused before anything is allocated.
constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 26;

// Width x height in 64 bits when both are positive and the product is within the limit; else -1.
constexpr std::int64_t LimitedPixelCount(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return -1;
  const std::int64_t count = std::int64_t{width} * height;
  return count <= kMaxImagePixels ? count : -1;
}
