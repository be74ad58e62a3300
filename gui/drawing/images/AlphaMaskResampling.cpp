// Stretched copies and resampling of YAlphaMask.
#include <algorithm>
#include <cstring>

#include "gui/drawing/images/PixelArithmetic.h"
#include "gui/drawing/images/StretchClipping.h"
#include "gui/drawing/images/YAlphaMask.h"

namespace {

// Truncated to an integer and its low 8 bits kept.
inline std::uint32_t LowByte(float value) { return static_cast<std::uint32_t>(IntegerPart(value)) & 0xFF; }

}  // namespace

// Overwrites the clipped part of rect with samples of source scaled by level; unlike AddMask,
// nothing of the old coverage remains there. Filter 0 takes the nearest pixel, 1 and 2 both mix
// four pixels, and other values write nothing unless the source is one pixel wide or high.
void YAlphaMask::StretchFrom(YRect& rect, const YAlphaMask& source, float x0, float y0, float x1, float y1,
                             std::uint8_t level, std::int32_t filter) {
  if (coverage == nullptr || source.coverage == nullptr) return;
  const std::int32_t sourceWidth = source.width;
  const std::int32_t sourceHeight = source.height;
  YStretchArea stretch;
  if (!ClipStretch(rect, clip, sourceWidth, sourceHeight, x0, y0, x1, y1, stretch)) return;
  const YRect& area = stretch.area;
  const std::uint32_t scale = level;
  const std::uint8_t* in = source.coverage;
  // The mix reads a pair of columns and a pair of rows, so a source with just one of either takes
  // the nearest pixel whatever the filter.
  const bool nearest = filter == 0 || sourceWidth == 1 || sourceHeight == 1;
  if (!nearest && filter != 1 && filter != 2) return;
  MarkWritten();
  for (std::int32_t y = area.top; y <= area.bottom; ++y) {
    const float py = stretch.sourceTop + static_cast<float>(y - area.top) * stretch.stepY;
    std::uint8_t* out = coverage + std::int64_t{y} * width;
    for (std::int32_t x = area.left; x <= area.right; ++x) {
      const float px = stretch.sourceLeft + static_cast<float>(x - area.left) * stretch.stepX;
      std::uint32_t v;
      if (nearest) {
        const auto column = static_cast<std::int32_t>(std::clamp(RoundHalfEven(px), 0.0f, float(sourceWidth - 1)));
        const auto row = static_cast<std::int32_t>(std::clamp(RoundHalfEven(py), 0.0f, float(sourceHeight - 1)));
        v = in[std::int64_t{row} * sourceWidth + column];
      } else {
        std::int32_t ix = TruncatedWithin(px, 0, sourceWidth - 1);
        // The pair has to end inside the row, as upper[1] is read below. With width 4 and px 3, ix
        // becomes 2 and fx 1, which still gives pixel 3 its full weight.
        if (ix >= sourceWidth - 1) ix = sourceWidth - 2;
        std::int32_t iy = TruncatedWithin(py, 0, sourceHeight - 1);
        if (iy >= sourceHeight - 1) iy = sourceHeight - 2;
        const float fx = px - static_cast<float>(ix);
        const float fy = py - static_cast<float>(iy);
        const std::uint8_t* upper = in + std::int64_t{iy} * sourceWidth + ix;
        const std::uint8_t* lower = upper + sourceWidth;
        // Both row mixes are cut to whole bytes before the vertical one, so fractions are lost
        // twice: 10 and 11 at one half give 10, not 10.5.
        const float top = static_cast<float>(LowByte(upper[0] * (1 - fx) + upper[1] * fx));
        const float bottom = static_cast<float>(LowByte(lower[0] * (1 - fx) + lower[1] * fx));
        v = LowByte(top + (bottom - top) * fy);
      }
      // Level 255 gives back v exactly, and level 0 gives 0.
      out[x] = static_cast<std::uint8_t>(((v + 1) * scale) >> 8);
    }
  }
}

void YAlphaMask::ResampleFrom(const YAlphaMask& source, YSize size, std::int32_t quality) {
  // Clear and SetSize below act on this mask before source is read, so a mask resampled from
  // itself is read from a separate copy. That inner call takes the 0 x 0 path, a plain copy at the
  // source's own size.
  if (&source == this) {
    YAlphaMask copy;
    copy.ResampleFrom(source, YSize{}, 0);
    ResampleFrom(copy, size, quality);
    return;
  }
  if (size.width == 0 && size.height == 0) {
    Clear();
    if (source.coverage != nullptr) {
      SetSize(YSize{source.width, source.height});
      std::memcpy(coverage, source.coverage, static_cast<std::size_t>(std::int64_t{width} * height));
    }
  } else {
    SetSize(size);
    // Widening raises quality 0 to the four-pixel mix; only the width decides this, so a copy that
    // is no wider keeps the nearest pixel.
    if (size.width > source.width && quality < 2) quality = 1;
    YRect whole{0, 0, width - 1, height - 1};
    StretchFrom(whole, source, 0, 0, static_cast<float>(source.width - 1), static_cast<float>(source.height - 1), 255,
                quality);
  }
  MarkWritten();
}

void YAlphaMask::Resize(YSize size, std::int32_t quality) {
  if (size.width == width && size.height == height) return;
  YAlphaMask resized;
  resized.ResampleFrom(*this, size, quality);
  const std::int32_t newWidth = resized.width;
  const std::int32_t newHeight = resized.height;
  std::uint8_t* taken = resized.coverage;
  // Adopt takes over the buffer, so the temporary must let go of it before it is destroyed.
  resized.coverage = nullptr;
  Adopt(taken, newWidth, newHeight);
  MarkWritten();
}
