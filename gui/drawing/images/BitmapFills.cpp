// Fills, rectangle copies and geometry operations of YBitmap.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include <emmintrin.h>

#include "gui/drawing/images/PixelArithmetic.h"
#include "gui/drawing/images/RotatedMapping.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/images/ZeroArea.h"

namespace {
// One run of one colour, a 64-byte line per step on 16-byte aligned stores after a scalar head:
// the plain std::fill_n loop is left scalar by the compiler at -O2, which halves the speed of
// large fills, and unaligned single stores leave a few percent against an aligned unrolled loop.
void FillRow(std::uint32_t* row, std::size_t count, std::uint32_t color) {
  typedef std::uint32_t PixelLanes __attribute__((vector_size(16)));
  const PixelLanes lanes = PixelLanes{} + color;
  std::size_t i = 0;
  for (; i < count && (reinterpret_cast<std::uintptr_t>(row + i) & 15) != 0; ++i) row[i] = color;
  for (; i + 16 <= count; i += 16) {
    auto* line = reinterpret_cast<PixelLanes*>(row + i);
    line[0] = lanes;
    line[1] = lanes;
    line[2] = lanes;
    line[3] = lanes;
  }
  for (; i + 4 <= count; i += 4) std::memcpy(row + i, &lanes, sizeof lanes);
  for (; i < count; ++i) row[i] = color;
}

// A row from another bitmap: a 64-byte line per step on aligned stores. The stores are brought to
// a 64-byte line first, four pixels at a time: steps that straddle two lines ran a quarter slower
// at some source and target alignments. memmove's wider moves ran about ten percent slower than
// this on rows of a few kilobytes.
void CopyRow(std::uint32_t* out, const std::uint32_t* in, std::size_t count) {
  std::size_t i = 0;
  for (; i < count && (reinterpret_cast<std::uintptr_t>(out + i) & 15) != 0; ++i) out[i] = in[i];
  for (; i + 4 <= count && (reinterpret_cast<std::uintptr_t>(out + i) & 63) != 0; i += 4) {
    _mm_store_si128(reinterpret_cast<__m128i*>(out + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
  }
  for (; i + 16 <= count; i += 16) {
    const auto* from = reinterpret_cast<const __m128i*>(in + i);
    const __m128i a = _mm_loadu_si128(from);
    const __m128i b = _mm_loadu_si128(from + 1);
    const __m128i c = _mm_loadu_si128(from + 2);
    const __m128i d = _mm_loadu_si128(from + 3);
    auto* to = reinterpret_cast<__m128i*>(out + i);
    _mm_store_si128(to, a);
    _mm_store_si128(to + 1, b);
    _mm_store_si128(to + 2, c);
    _mm_store_si128(to + 3, d);
  }
  for (; i + 4 <= count; i += 4) {
    _mm_store_si128(reinterpret_cast<__m128i*>(out + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
  }
  for (; i < count; ++i) out[i] = in[i];
}
}  // namespace

void YBitmap::Fill(std::uint32_t color) {
  std::int64_t count;
  std::uint32_t* colors = GetColors(count);
  std::fill_n(colors, count, color);
  SetChanged();
}

void YBitmap::FillRect(YRect& rect, std::uint32_t color) {
  if (ClipToClipRect(rect) || paletted || pixels == nullptr) return;
  const std::size_t count = static_cast<std::size_t>(rect.right - rect.left + 1);
  if (count == static_cast<std::size_t>(width)) {
    // Whole rows lie end to end: one run.
    FillRow(pixels + std::int64_t{rect.top} * width, count * static_cast<std::size_t>(rect.bottom - rect.top + 1), color);
  } else {
    for (std::int32_t y = rect.top; y <= rect.bottom; ++y) {
      FillRow(pixels + std::int64_t{y} * width + rect.left, count, color);
    }
  }
  SetChanged();
  if (color == 0) {
    zeroArea = rect;
    zeroAreaAt = GetChangeCount();
  }
}

void YBitmap::KeepKnownZeroArea(const YRect& known, const YRect& written) {
  if (known.IsEmpty()) return;
  zeroArea = LargestPieceBeside(known, written);
  zeroAreaAt = GetChangeCount();
}

void YBitmap::CopyRect(YRect& destination, const YBitmap& source, std::int32_t sourceX, std::int32_t sourceY) {
  if (ClipBlitRects(destination, source, sourceX, sourceY) || paletted || pixels == nullptr) return;
  YBitmap converted;
  const YBitmap& from = TrueColorSource(source, converted);
  const YRect& d = destination;
  const auto count = static_cast<std::size_t>(d.right - d.left + 1);
  const std::int32_t rows = d.bottom - d.top + 1;
  std::uint32_t* const first = pixels + std::int64_t{d.top} * width + d.left;
  const std::uint32_t* const firstIn = from.pixels + std::int64_t{sourceY} * from.width + sourceX;
  if (count == static_cast<std::size_t>(width) && count == static_cast<std::size_t>(from.width)) {
    // Whole rows lie end to end in both: one run, in memmove's order within one bitmap.
    const std::size_t total = count * static_cast<std::size_t>(rows);
    if (&from == this) {
      std::memmove(first, firstIn, total * sizeof *first);
    } else {
      CopyRow(first, firstIn, total);
    }
    SetChanged();
    return;
  }
  // Within one bitmap a copy downwards runs from the bottom row up.
  const bool upwards = &from == this && d.top > sourceY;
  for (std::int32_t i = 0; i < rows; ++i) {
    const std::int32_t row = upwards ? rows - 1 - i : i;
    std::uint32_t* out = first + std::int64_t{row} * width;
    const std::uint32_t* in = firstIn + std::int64_t{row} * from.width;
    // Within one bitmap a row may overlap its source.
    if (&from == this) {
      std::memmove(out, in, count * sizeof *out);
    } else {
      CopyRow(out, in, count);
    }
  }
  SetChanged();
}

void YBitmap::RotatedCopy(YRect& destination, const YBitmap& source, float sourceLeft, float sourceTop,
                          float sourceRight, float sourceBottom, float angle, std::uint32_t color) {
  const YRect unclipped = destination;
  if (ClipToClipRect(destination) || paletted || pixels == nullptr || source.IsEmpty()) return;
  YBitmap converted;
  const YBitmap& from = TrueColorSource(source, converted);
  const std::uint32_t opacity = color >> 24;
  VisitRotatedPixels(unclipped, destination, sourceLeft, sourceTop, sourceRight, sourceBottom, angle,
                     [&](std::int32_t x, std::int32_t y, float sx, float sy) {
                       pixels[std::int64_t{y} * width + x] = WithOpacity(from.SampleBilinear(sx, sy), opacity);
                     });
  SetChanged();
}

void YBitmap::OverlayVerticalLine(std::int32_t x, std::int32_t y1, std::int32_t y2, std::uint32_t color) {
  if (x < clip.left || x > clip.right || paletted || pixels == nullptr) return;
  const std::int32_t first = std::max(std::min(y1, y2), clip.top);
  const std::int32_t last = std::min(std::max(y1, y2), clip.bottom);
  if (first > last) return;
  const std::uint32_t alpha = color >> 24;
  for (std::int32_t y = first; y <= last; ++y) {
    std::uint32_t& pixel = pixels[std::int64_t{y} * width + x];
    const std::uint32_t pixelAlpha = pixel >> 24;
    if (pixelAlpha == 0) {
      pixel = color;
      continue;
    }
    std::uint32_t result = std::min<std::uint32_t>(alpha + pixelAlpha, 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
      const std::uint32_t source = (color >> shift) & 0xFF;
      const std::uint32_t target = (pixel >> shift) & 0xFF;
      const std::uint32_t blended =
          alpha == 255 ? source : alpha == 0 ? target : (source * alpha + target * (255 - alpha)) >> 8;
      result |= blended << shift;
    }
    pixel = result;
  }
  SetChanged();
}

void YBitmap::FlipVertical() {
  if (pixels != nullptr) {
    const std::int64_t rowBytes = paletted ? width : std::int64_t{width} * 4;
    std::uint8_t* bytes = paletted ? paletteBlock->indexes : reinterpret_cast<std::uint8_t*>(pixels);
    for (std::int32_t i = 0; i < height / 2; ++i) {
      std::swap_ranges(bytes + i * rowBytes, bytes + (i + 1) * rowBytes, bytes + (height - 1 - i) * rowBytes);
    }
  }
  SetChanged();
}

void YBitmap::RotateClockwise() {
  if (pixels == nullptr) {
    SetChanged();
    return;
  }
  YBitmap turned;
  const YSize size{height, width};
  // New pixel (x, y) is old pixel (y, H - 1 - x): each old row becomes a new column, right to left.
  if (paletted) {
    turned.SetSizePaletted(size);
    std::copy_n(paletteBlock->palette, 256, turned.paletteBlock->palette);
    for (std::int32_t y = 0; y < size.height; ++y) {
      std::uint8_t* out = turned.paletteBlock->indexes + std::int64_t{y} * size.width;
      for (std::int32_t x = 0; x < size.width; ++x) out[x] = paletteBlock->indexes[std::int64_t{height - 1 - x} * width + y];
    }
  } else {
    turned.SetSize(size);
    for (std::int32_t y = 0; y < size.height; ++y) {
      std::uint32_t* out = turned.pixels + std::int64_t{y} * size.width;
      for (std::int32_t x = 0; x < size.width; ++x) out[x] = pixels[std::int64_t{height - 1 - x} * width + y];
    }
  }
  TakeStorage(turned);
  SetChanged();
}

void YBitmap::BleedTransparentColors() {
  if (paletted || pixels == nullptr) return;
  constexpr std::uint32_t kMarker = 0x00FF0000;
  const std::int64_t count = GetPixelCount();
  for (std::int64_t i = 0; i < count; ++i) {
    if ((pixels[i] >> 24) == 0) pixels[i] = kMarker;
  }
  const auto at = [this](std::int32_t x, std::int32_t y) -> std::uint32_t& {
    return pixels[std::int64_t{y} * width + x];
  };
  const auto inside = [this](std::int32_t x, std::int32_t y) { return x >= 0 && y >= 0 && x < width && y < height; };
  std::vector<std::pair<std::int32_t, std::int32_t>> reached;
  for (std::int32_t x = 0; x < width; ++x) {
    for (std::int32_t y = 0; y < height; ++y) {
      if ((at(x, y) >> 24) != 0) continue;
      std::uint32_t best = 0;
      std::uint32_t bestAlpha = 0;
      for (std::int32_t dx = -1; dx <= 1; ++dx) {
        for (std::int32_t dy = -1; dy <= 1; ++dy) {
          if (!inside(x + dx, y + dy)) continue;
          const std::uint32_t neighbour = at(x + dx, y + dy);
          if ((neighbour >> 24) > bestAlpha) {
            best = neighbour;
            bestAlpha = neighbour >> 24;
          }
        }
      }
      if (bestAlpha == 0) continue;
      std::uint32_t rgb = best & 0x00FFFFFF;
      // Pure red would read as the marker.
      if (rgb == kMarker) rgb = 0x00FE0000;
      at(x, y) = rgb;
      reached.emplace_back(x, y);
    }
  }
  constexpr std::int32_t kDiagonals[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  for (std::size_t i = 0; i < reached.size(); ++i) {
    const auto [x, y] = reached[i];
    const std::uint32_t value = at(x, y);
    for (const auto& offset : kDiagonals) {
      const std::int32_t nx = x + offset[0];
      const std::int32_t ny = y + offset[1];
      if (!inside(nx, ny) || at(nx, ny) != kMarker) continue;
      at(nx, ny) = value;
      reached.emplace_back(nx, ny);
    }
  }
  SetChanged();
}
