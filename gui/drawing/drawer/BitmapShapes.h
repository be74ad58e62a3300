#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/images/YBitmap.h"

// The span, outline and fill kernels of YBitmap, one instance per paint mode. Whole pixels are
// painted, so the effective alpha is the colour's own. Clipping happens on the span ends; the clip
// rectangle lies inside the bitmap, so every painted pixel is inside the pixel array.

template <class Blend>
void YBitmap::PaintVerticalSpan(std::int32_t x, std::int32_t y0, std::int32_t y1, const std::uint32_t& color) {
  if (paletted || pixels == nullptr || x < clip.left || x > clip.right) return;
  const std::int32_t start = std::max(std::min(y0, y1), clip.top);
  const std::int32_t end = std::min(std::max(y0, y1), clip.bottom);
  if (end < start) return;
  const std::uint32_t a = color >> 24;
  std::uint32_t* pixel = pixels + static_cast<std::ptrdiff_t>(start) * width + x;
  for (std::int32_t y = start; y <= end; ++y, pixel += width) Blend::Apply(*pixel, color, a);
  SetChanged();
}

template <class Blend>
void YBitmap::PaintHorizontalSpan(std::int32_t x0, std::int32_t y, std::int32_t x1, const std::uint32_t& color) {
  if (paletted || pixels == nullptr || y < clip.top || y > clip.bottom) return;
  const std::int32_t start = std::max(std::min(x0, x1), clip.left);
  const std::int32_t end = std::min(std::max(x0, x1), clip.right);
  if (end < start) return;
  const std::uint32_t a = color >> 24;
  std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * width;
  for (std::int32_t x = start; x <= end; ++x) Blend::Apply(row[x], color, a);
  SetChanged();
}

template <class Blend>
void YBitmap::RectangleT(const YRect& rect, const std::uint32_t& color) {
  PaintHorizontalSpan<Blend>(rect.left, rect.top, rect.right, color);
  PaintHorizontalSpan<Blend>(rect.left, rect.bottom, rect.right, color);
  // The columns cover only the rows between: nothing for a rectangle of one or two rows.
  if (std::int64_t{rect.top} + 1 > std::int64_t{rect.bottom} - 1) return;
  PaintVerticalSpan<Blend>(rect.left, rect.top + 1, rect.bottom - 1, color);
  PaintVerticalSpan<Blend>(rect.right, rect.top + 1, rect.bottom - 1, color);
}

namespace PaintBlend {
// The AlphaBlend mix of a row, two channels per multiplication; equal to AlphaBlend::Apply for
// every a from 1 to 254 (no sum of two weighted bytes reaches the next channel).
inline void AlphaBlendRow(std::uint32_t* row, std::int32_t count, std::uint32_t color, std::uint32_t a) {
  const std::uint32_t u = 255 - a;
  const std::uint32_t blueRed = (color & 0x00FF00FF) * a;
  const std::uint32_t green = (color & 0x0000FF00) * a;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t d = row[i];
    row[i] = (d & 0xFF000000) | (((d & 0x00FF00FF) * u + blueRed) >> 8 & 0x00FF00FF) |
             (((d & 0x0000FF00) * u + green) >> 8 & 0x0000FF00);
  }
}
}  // namespace PaintBlend

template <class Blend>
void YBitmap::FillRectangleT(YRect& rect, const std::uint32_t& color) {
  if (ClipToClipRect(rect) || paletted || pixels == nullptr) return;
  const std::uint32_t a = color >> 24;
  const std::int32_t count = rect.right - rect.left + 1;
  for (std::int32_t y = rect.top; y <= rect.bottom; ++y) {
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * width + rect.left;
    if constexpr (std::is_same_v<Blend, PaintBlend::AlphaBlend>) {
      if (a == 0) return;
      if (a < 255) {
        PaintBlend::AlphaBlendRow(row, count, color, a);
        continue;
      }
    }
    {
      for (std::int32_t i = 0; i < count; ++i) Blend::Apply(row[i], color, a);
    }
  }
  SetChanged();
}
