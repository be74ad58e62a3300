#pragma once

#include <algorithm>
#include <cstdint>

// The integer arithmetic that the pixel kernels share.

// Rounds to the nearest integer, halves to even, as the processor's conversion does; exact for
// |value| < 2^22, which every weight and position of an image is. NaN gives NaN.
inline float RoundHalfEven(float value) {
  constexpr float kShift = 12582912.0f;  // 1.5 x 2^23: adding it leaves no fraction bits
  return value >= 0 ? (value + kShift) - kShift : -((-value + kShift) - kShift);
}

// An 8-bit weight 0..255 from a factor 0..1 times 255, rounded; out-of-range factors and NaN are
// clamped.
inline std::uint32_t ByteWeight(float scaled) {
  if (!(scaled > 0)) return 0;
  if (scaled >= 255) return 255;
  return static_cast<std::uint32_t>(RoundHalfEven(scaled));
}

// The 8-bit blend: 0 gives a, 255 gives b, otherwise the weighted sum divided by 256.
inline std::uint32_t Lerp8(std::uint32_t a, std::uint32_t b, std::uint32_t t) {
  if (t == 0) return a;
  if (t == 255) return b;
  return (b * t + a * (255 - t)) >> 8;
}

// Lerp8 on each of the four channels of two pixels.
inline std::uint32_t LerpPixel(std::uint32_t a, std::uint32_t b, std::uint32_t t) {
  if (t == 0) return a;
  if (t == 255) return b;
  const std::uint32_t u = 255 - t;
  // Two channels at a time: blue and red, then green and alpha, each in its own 16 bits.
  const std::uint32_t blueRed = ((b & 0x00FF00FF) * t + (a & 0x00FF00FF) * u) >> 8 & 0x00FF00FF;
  const std::uint32_t greenAlpha = (((b >> 8) & 0x00FF00FF) * t + ((a >> 8) & 0x00FF00FF) * u) & 0xFF00FF00;
  return blueRed | greenAlpha;
}

// The alpha of a copied pixel under an opacity: the opacity 255 keeps it.
inline std::uint32_t WithOpacity(std::uint32_t pixel, std::uint32_t opacity) {
  return (pixel & 0x00FFFFFF) | ((((pixel >> 24) + 1) * opacity) >> 8) << 24;
}

// A float truncated toward zero, limited to low..high; NaN gives low.
inline std::int32_t TruncatedWithin(float value, std::int32_t low, std::int32_t high) {
  if (!(value > static_cast<float>(low))) return low;
  if (value >= static_cast<float>(high)) return high;
  return static_cast<std::int32_t>(value);
}

// Coordinates from far outside an image saturate instead of wrapping into it.
inline std::int32_t Saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// The integer part of a float; NaN and magnitudes beyond any image give the int32 limits.
inline std::int64_t IntegerPart(float value) {
  if (!(value > -1e18f && value < 1e18f)) return value > 0 ? INT32_MAX : INT32_MIN;
  return static_cast<std::int64_t>(value);
}
