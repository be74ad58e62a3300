#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <emmintrin.h>

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/sse2/AlphaBlendLanes.h"
#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"

// The blit and mask kernels of YBitmap, one instance per paint mode. Each clips its own copies of
// rectangle and origin, so every pixel it touches lies in the clip rectangle and every source
// pixel or coverage byte it reads lies in the source. Rows are visited top to bottom, each left to
// right; a pixel is read, combined and written at once.

namespace PaintBlend {

// One row of a blit: count source pixels in the sampled form of the mode at the opacity.
template <class Blend>
inline void BlendSampledRow(std::uint32_t* row, const std::uint32_t* source, std::int32_t count, std::uint32_t opacity) {
  if constexpr (std::is_same_v<Blend, AlphaBlend>) {
    SimdKernelTable::Get<KernelSlot::AlphaBlendRow>()(row, source, count, opacity);
  } else if (std::is_same_v<Blend, Copy> && opacity == 255) {
    // Weighted(alpha, 255) is alpha: each pixel is written as it is.
    std::memcpy(row, source, sizeof *row * static_cast<std::size_t>(count));
  } else {
    for (std::int32_t i = 0; i < count; ++i) {
      const std::uint32_t sample = source[i];
      Blend::Apply(row[i], sample, Weighted(sample >> 24, opacity));
    }
  }
}

// BlendSampledRow for the count pixels of row y from column x on, where the pixels of `zero` are
// known to be 0: an AlphaBlend writes its blend onto 0 there without reading them.
template <class Blend>
inline void BlendSampledRowBesideZero(std::uint32_t* row, std::int32_t x, std::int32_t y, const std::uint32_t* source,
                                      std::int32_t count, std::uint32_t opacity, const YRect& zero) {
  if constexpr (std::is_same_v<Blend, AlphaBlend>) {
    if (y >= zero.top && y <= zero.bottom) {
      const std::int32_t first = std::max(x, zero.left) - x;
      const std::int32_t last = std::min(x + count - 1, zero.right) - x;
      if (first <= last) {
        BlendSampledRow<Blend>(row, source, first, opacity);
        SimdKernelTable::Get<KernelSlot::AlphaBlendRowOntoZero>()(row + first, source + first, last - first + 1, opacity);
        BlendSampledRow<Blend>(row + last + 1, source + last + 1, count - 1 - last, opacity);
        return;
      }
    }
  }
  BlendSampledRow<Blend>(row, source, count, opacity);
}

// One row of a mask: the colour through count coverage bytes in the coverage form of the mode.
template <class Blend>
inline void BlendCoverageRow(std::uint32_t* row, const std::uint8_t* coverage, std::int32_t count, std::uint32_t color) {
  const std::uint32_t alpha = color >> 24;
  std::int32_t i = 0;
  if constexpr (std::is_same_v<Blend, AlphaBlend>) {
    const __m128i s = _mm_set1_epi32(static_cast<std::int32_t>(color));
    const __m128i weight = _mm_set1_epi32(static_cast<std::int32_t>(alpha + 1));
    for (; i + 4 <= count; i += 4) {
      // a = ((colour alpha + 1) * coverage) >> 8, one coverage byte per 32-bit lane.
      std::int32_t four;
      std::memcpy(&four, coverage + i, sizeof four);
      const __m128i zero = _mm_setzero_si128();
      const __m128i k = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
      sse2::AlphaBlendPixels(row + i, s, _mm_srli_epi16(_mm_mullo_epi16(k, weight), 8));
    }
  }
  for (; i < count; ++i) Blend::Apply(row[i], color, Weighted(alpha, coverage[i]));
}

// Hands fn(pixels, done, n) the count source pixels of row y from column x on, in pieces: the
// pixels themselves, or a paletted source's colours looked up into a small buffer.
template <class Fn>
inline void ForSourcePixels(const YBitmap& source, std::int32_t x, std::int32_t y, std::int32_t count, Fn fn) {
  const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(y) * source.GetWidth() + x;
  if (const std::uint32_t* pixels = source.GetPixels()) {
    fn(pixels + start, 0, count);
    return;
  }
  const YPaletteBlock& block = *source.GetPaletteBlock();
  constexpr std::int32_t kPiece = 64;
  std::uint32_t colors[kPiece];
  for (std::int32_t done = 0; done < count; done += kPiece) {
    const std::int32_t n = std::min(kPiece, count - done);
    for (std::int32_t i = 0; i < n; ++i) colors[i] = block.palette[block.indexes[start + done + i]];
    fn(colors, done, n);
  }
}

inline bool HasReadablePixels(const YBitmap& bitmap) {
  return bitmap.GetPixels() != nullptr || (bitmap.GetPaletteBlock() != nullptr && bitmap.GetPaletteBlock()->indexes != nullptr);
}

}  // namespace PaintBlend

template <class Blend>
void YBitmap::BitBltKernel(YRect& rect, const YBitmap& source, YPoint sourceOrigin, const std::uint32_t& opacityWord) {
  if (paletted || pixels == nullptr || !PaintBlend::HasReadablePixels(source)) return;
  if (ClipBlitRects(rect, source, sourceOrigin.x, sourceOrigin.y)) return;
  const std::uint32_t opacity = opacityWord >> 24;
  const std::int32_t count = rect.right - rect.left + 1;
  const YRect zero = GetKnownZeroArea();
  for (std::int32_t y = rect.top; y <= rect.bottom; ++y) {
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * width + rect.left;
    const std::int32_t sourceY = sourceOrigin.y + (y - rect.top);
    if (&source == this) {
      // A bitmap onto itself: each pixel is read just before its destination is written, so
      // overlapping areas behave as the per-pixel order says.
      for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t sample = GetPixel(sourceOrigin.x + i, sourceY);
        Blend::Apply(row[i], sample, PaintBlend::Weighted(sample >> 24, opacity));
      }
      continue;
    }
    PaintBlend::ForSourcePixels(source, sourceOrigin.x, sourceY, count,
                                [&](const std::uint32_t* from, std::int32_t done, std::int32_t n) {
                                  PaintBlend::BlendSampledRowBesideZero<Blend>(row + done, rect.left + done, y, from, n,
                                                                               opacity, zero);
                                });
  }
  SetChanged();
  if constexpr (std::is_same_v<Blend, PaintBlend::AlphaBlend>) KeepKnownZeroArea(zero, rect);
}

// Copy writes every pixel of the clipped rectangle, coverage 0 included.
template <class Blend>
void YBitmap::AlphaMaskKernel(YRect& rect, const YAlphaMask& mask, YPoint maskOrigin, const std::uint32_t& color) {
  if (paletted || pixels == nullptr || mask.GetCoverage() == nullptr) return;
  if (ClipBlitRects(rect, mask, maskOrigin.x, maskOrigin.y)) return;
  const std::int32_t count = rect.right - rect.left + 1;
  for (std::int32_t y = rect.top; y <= rect.bottom; ++y) {
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * width + rect.left;
    const std::uint8_t* coverage =
        mask.GetCoverage() + static_cast<std::ptrdiff_t>(maskOrigin.y + (y - rect.top)) * mask.GetWidth() + maskOrigin.x;
    PaintBlend::BlendCoverageRow<Blend>(row, coverage, count, color);
  }
  SetChanged();
}

// Tiles the source rectangle of the pattern anchored at (originLeft, originTop): pixel (x, y)
// takes pattern pixel (source.left + (x - originLeft) mod w, source.top + (y - originTop) mod h).
// A source rectangle that is empty or reaches outside the pattern draws nothing.
template <class Blend>
void YBitmap::PatBltKernel(YRect& rect, const YBitmap& pattern, const YRect& source, const std::uint32_t& opacityWord,
                           std::int32_t originLeft, std::int32_t originTop) {
  if (paletted || pixels == nullptr || !PaintBlend::HasReadablePixels(pattern)) return;
  if (source.left < 0 || source.top < 0 || source.right >= pattern.GetWidth() || source.bottom >= pattern.GetHeight() ||
      source.IsEmpty()) {
    return;
  }
  if (ClipToClipRect(rect)) return;
  const std::int32_t w = source.right - source.left + 1;
  const std::int32_t h = source.bottom - source.top + 1;
  const std::uint32_t opacity = opacityWord >> 24;
  const std::int32_t firstColumn = source.left + static_cast<std::int32_t>((std::int64_t{rect.left} - originLeft) % w);
  std::int32_t sourceRow = source.top + static_cast<std::int32_t>((std::int64_t{rect.top} - originTop) % h);
  const std::int32_t count = rect.right - rect.left + 1;
  // Copy does not read the target: a row h rows further down repeats one already written.
  const bool repeatRows = std::is_same_v<Blend, PaintBlend::Copy> && &pattern != this;
  // A narrow pattern row is laid out repeated in a line of whole periods, so that the blend runs
  // over long stretches instead of one period at a time.
  constexpr std::int32_t kLine = 1024;
  const bool lined = &pattern != this && w <= kLine / 2;
  const std::int32_t lineLength = lined ? static_cast<std::int32_t>(std::min<std::int64_t>(
                                              kLine / w * w, (std::int64_t{count} / w + 2) * w))
                                        : 0;
  std::uint32_t line[kLine];
  for (std::int32_t y = rect.top; y <= rect.bottom; ++y, ++sourceRow) {
    if (sourceRow > source.bottom) sourceRow = source.top;
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * width + rect.left;
    if (repeatRows && std::int64_t{y} - h >= rect.top) {
      std::memcpy(row, row - static_cast<std::ptrdiff_t>(h) * width, static_cast<std::size_t>(count) * 4);
      continue;
    }
    if (lined) {
      PaintBlend::ForSourcePixels(pattern, source.left, sourceRow, w,
                                  [&](const std::uint32_t* from, std::int32_t part, std::int32_t n) {
                                    std::memcpy(line + part, from, static_cast<std::size_t>(n) * 4);
                                  });
      for (std::int32_t filled = w; filled < lineLength; filled *= 2) {
        std::memcpy(line + filled, line, static_cast<std::size_t>(std::min(filled, lineLength - filled)) * 4);
      }
      std::int32_t offset = firstColumn - source.left;
      for (std::int32_t done = 0; done < count;) {
        const std::int32_t run = std::min(count - done, lineLength - offset);
        PaintBlend::BlendSampledRow<Blend>(row + done, line + offset, run, opacity);
        done += run;
        offset = (offset + run) % w;
      }
      continue;
    }
    std::int32_t column = firstColumn;
    for (std::int32_t done = 0; done < count;) {
      const std::int32_t run = std::min(count - done, source.right - column + 1);
      if (&pattern == this) {
        for (std::int32_t i = 0; i < run; ++i) {
          const std::uint32_t sample = GetPixel(column + i, sourceRow);
          Blend::Apply(row[done + i], sample, PaintBlend::Weighted(sample >> 24, opacity));
        }
      } else {
        PaintBlend::ForSourcePixels(pattern, column, sourceRow, run,
                                    [&](const std::uint32_t* from, std::int32_t part, std::int32_t n) {
                                      PaintBlend::BlendSampledRow<Blend>(row + done + part, from, n, opacity);
                                    });
      }
      done += run;
      column = source.left;
    }
  }
  SetChanged();
}
