#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include <emmintrin.h>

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
typedef std::uint32_t PixelLanes __attribute__((vector_size(16)));
typedef std::uint8_t ByteLanes __attribute__((vector_size(16)));

// Row kernels that work on four pixels at a time and give exactly what the mode's Apply gives;
// the pixels left over go through Apply.
template <class Blend, class Lanes>
inline void BlendRowInLanes(std::uint32_t* row, std::int32_t count, std::uint32_t color, std::uint32_t a, Lanes lanes) {
  std::int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    PixelLanes pixels;
    __builtin_memcpy(&pixels, row + i, sizeof pixels);
    pixels = lanes(pixels);
    __builtin_memcpy(row + i, &pixels, sizeof pixels);
  }
  for (; i < count; ++i) Blend::Apply(row[i], color, a);
}

// AlphaBlend for a from 1 to 254: every byte widened to 16 bits, where (d * (255 - a) + c * a)
// never overflows, then narrowed again. The alpha bytes are weighted by 256 with nothing added,
// which gives them back as they were without masking them out and in again.
inline auto AlphaBlendLanes(std::uint32_t color, std::uint32_t a) {
  const auto part = [&](int shift) { return static_cast<short>((color >> shift & 0xFF) * a); };
  const short u = static_cast<short>(255 - a);
  const __m128i weights = _mm_set_epi16(256, u, u, u, 256, u, u, u);
  const __m128i weighted = _mm_set_epi16(0, part(16), part(8), part(0), 0, part(16), part(8), part(0));
  return [=](PixelLanes d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i pixels = reinterpret_cast<__m128i>(d);
    const auto mix = [&](__m128i wide) {
      return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(wide, weights), weighted), 8);
    };
    return reinterpret_cast<PixelLanes>(
        _mm_packus_epi16(mix(_mm_unpacklo_epi8(pixels, zero)), mix(_mm_unpackhi_epi8(pixels, zero))));
  };
}
inline void AlphaBlendRow(std::uint32_t* row, std::int32_t count, std::uint32_t color, std::uint32_t a) {
  BlendRowInLanes<AlphaBlend>(row, count, color, a, AlphaBlendLanes(color, a));
}
// The same for a column of count pixels, stride apart: four rows' pixels gathered into the lanes,
// so that a line one pixel wide is blended as a row is.
inline void AlphaBlendColumn(std::uint32_t* column, std::ptrdiff_t stride, std::int32_t count, std::uint32_t color,
                             std::uint32_t a) {
  const auto lanes = AlphaBlendLanes(color, a);
  std::int32_t i = 0;
  for (; i + 4 <= count; i += 4, column += 4 * stride) {
    const PixelLanes mixed = lanes(PixelLanes{column[0], column[stride], column[2 * stride], column[3 * stride]});
    column[0] = mixed[0];
    column[stride] = mixed[1];
    column[2 * stride] = mixed[2];
    column[3 * stride] = mixed[3];
  }
  for (; i < count; ++i, column += stride) AlphaBlend::Apply(*column, color, a);
}

// Add and Subtract: the amounts ((c + 1) * a) >> 8 once per call, then byte-wise saturation.
inline PixelLanes AmountLanes(std::uint32_t color, std::uint32_t a) {
  const std::uint32_t amount = Weighted(Channel(color, 0), a) | Weighted(Channel(color, 8), a) << 8 |
                               Weighted(Channel(color, 16), a) << 16;
  return PixelLanes{} + amount;
}
inline void AddRow(std::uint32_t* row, std::int32_t count, std::uint32_t color, std::uint32_t a) {
  const ByteLanes amount = (ByteLanes)(AmountLanes(color, a));
  BlendRowInLanes<Add>(row, count, color, a, [=](PixelLanes pixels) {
    const ByteLanes d = (ByteLanes)(pixels);
    const ByteLanes sum = d + amount;
    return (PixelLanes)(sum | (ByteLanes)(sum < d));
  });
}
inline void SubtractRow(std::uint32_t* row, std::int32_t count, std::uint32_t color, std::uint32_t a) {
  const ByteLanes amount = (ByteLanes)(AmountLanes(color, a));
  BlendRowInLanes<Subtract>(row, count, color, a, [=](PixelLanes pixels) {
    const ByteLanes d = (ByteLanes)(pixels);
    return (PixelLanes)((d - amount) & (ByteLanes)(d > amount));
  });
}
}  // namespace PaintBlend

template <class Blend>
void YBitmap::FillRectangleT(YRect& rect, const std::uint32_t& color) {
  if (ClipToClipRect(rect) || paletted || pixels == nullptr) return;
  const std::uint32_t a = color >> 24;
  const std::int32_t count = rect.right - rect.left + 1;
  if constexpr (std::is_same_v<Blend, PaintBlend::AlphaBlend>) {
    // A vertical line, as grids draw them, down its column.
    if (count == 1 && a > 0 && a < 255) {
      PaintBlend::AlphaBlendColumn(pixels + static_cast<std::ptrdiff_t>(rect.top) * width + rect.left, width,
                                   rect.bottom - rect.top + 1, color, a);
      SetChanged();
      return;
    }
  }
  for (std::int32_t y = rect.top; y <= rect.bottom; ++y) {
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * width + rect.left;
    if constexpr (std::is_same_v<Blend, PaintBlend::AlphaBlend>) {
      if (a == 0) return;
      if (a < 255) {
        PaintBlend::AlphaBlendRow(row, count, color, a);
        continue;
      }
    } else if constexpr (std::is_same_v<Blend, PaintBlend::Add>) {
      PaintBlend::AddRow(row, count, color, a);
      continue;
    } else if constexpr (std::is_same_v<Blend, PaintBlend::Subtract>) {
      PaintBlend::SubtractRow(row, count, color, a);
      continue;
    }
    {
      for (std::int32_t i = 0; i < count; ++i) Blend::Apply(row[i], color, a);
    }
  }
  SetChanged();
}
