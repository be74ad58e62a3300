#pragma once

#include <cstdint>

#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/images/LineWalk.h"
#include "gui/drawing/images/YBitmap.h"

// The line kernels of YBitmap, one instance per paint mode: every pixel the walk reaches is blended
// with the coverage form of the mode, a = ((colour alpha + 1) * coverage) >> 8.

namespace PaintBlend {
// Blends each pixel a line walk reaches; notes whether it drew at all.
template <class Blend>
struct LineBlender {
  void operator()(std::int32_t x, std::int32_t y, std::uint8_t coverage) {
    Blend::Apply(pixels[static_cast<std::ptrdiff_t>(y) * width + x], color, Weighted(color >> 24, coverage));
    drawn = true;
  }
  std::uint32_t* pixels;
  std::int32_t width;
  const std::uint32_t& color;
  bool drawn = false;
};
}  // namespace PaintBlend

template <class Blend>
void YBitmap::LineKernel(YPoint from, YPoint to, const std::uint32_t& color) {
  if (paletted || pixels == nullptr) return;
  PaintBlend::LineBlender<Blend> blend{pixels, width, color};
  WalkLine(clip, from, to, blend);
  if (blend.drawn) SetChanged();
}

template <class Blend>
void YBitmap::LineFKernel(YPointF& from, YPointF& to, const std::uint32_t& color) {
  if (paletted || pixels == nullptr) return;
  PaintBlend::LineBlender<Blend> blend{pixels, width, color};
  WalkLineF(clip, from, to, blend);
  if (blend.drawn) SetChanged();
}
