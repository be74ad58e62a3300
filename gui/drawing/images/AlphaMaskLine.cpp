/*
 * Adds a line into the coverage bytes, each sum capped at 255, and marks the mask written only
 * when the walk reached some pixel.
 */
#include <algorithm>

#include "gui/drawing/images/LineWalk.h"
#include "gui/drawing/images/YAlphaMask.h"

void YAlphaMask::LineF(YPointF& from, YPointF& to, std::uint8_t value) {
  if (coverage == nullptr) return;
  bool drawn = false;
  WalkLineF(clip, from, to, [&](std::int32_t x, std::int32_t y, std::uint8_t k) {
    std::uint8_t& byte = coverage[static_cast<std::ptrdiff_t>(y) * width + x];
    // The + 1 lets value 255 add k unchanged.
    byte = static_cast<std::uint8_t>(std::min(255, byte + (((value + 1) * k) >> 8)));
    drawn = true;
  });
  if (drawn) MarkWritten();
}
