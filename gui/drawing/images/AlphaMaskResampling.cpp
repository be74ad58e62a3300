// Stretched copies and resampling of YAlphaMask.
#include <algorithm>
#include <cstring>

#include "gui/drawing/images/PixelArithmetic.h"
#include "gui/drawing/images/YAlphaMask.h"

namespace {

inline std::int32_t Saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

inline std::int64_t IntegerPart(float value) {
  if (!(value > -1e18f && value < 1e18f)) return value > 0 ? INT32_MAX : INT32_MIN;
  return static_cast<std::int64_t>(value);
}

// Truncated to an integer and its low 8 bits kept.
inline std::uint32_t LowByte(float value) { return static_cast<std::uint32_t>(IntegerPart(value)) & 0xFF; }

}  // namespace

void YAlphaMask::StretchFrom(YRect& rect, const YAlphaMask& source, float x0, float y0, float x1, float y1,
                             std::uint8_t level, std::int32_t filter) {
  if (rect.IsEmpty() || !(x0 <= x1) || !(y0 <= y1)) return;
  if (coverage == nullptr || source.coverage == nullptr) return;
  const float stepX = rect.right == rect.left ? 0.0f : (x1 - x0) / static_cast<float>(std::int64_t{rect.right} - rect.left);
  const float stepY = rect.bottom == rect.top ? 0.0f : (y1 - y0) / static_cast<float>(std::int64_t{rect.bottom} - rect.top);
  const float inverseX = stepX == 0 ? 0.0f : 1.0f / stepX;
  const float inverseY = stepY == 0 ? 0.0f : 1.0f / stepY;
  if (rect.left < clip.left) {
    x0 += static_cast<float>(std::int64_t{clip.left} - rect.left) * stepX;
    rect.left = clip.left;
  }
  if (rect.top < clip.top) {
    y0 += static_cast<float>(std::int64_t{clip.top} - rect.top) * stepY;
    rect.top = clip.top;
  }
  if (x0 < 0) {
    rect.left = Saturated(rect.left + IntegerPart(-x0 * inverseX));
    x0 = 0;
  }
  if (y0 < 0) {
    rect.top = Saturated(rect.top + IntegerPart(-y0 * inverseY));
    y0 = 0;
  }
  if (rect.right > clip.right) {
    x1 -= static_cast<float>(std::int64_t{rect.right} - clip.right) * stepX;
    rect.right = clip.right;
  }
  if (rect.bottom > clip.bottom) {
    y1 -= static_cast<float>(std::int64_t{rect.bottom} - clip.bottom) * stepY;
    rect.bottom = clip.bottom;
  }
  const std::int32_t sourceWidth = source.width;
  const std::int32_t sourceHeight = source.height;
  if (x1 >= static_cast<float>(sourceWidth)) {
    rect.right = Saturated(rect.left + IntegerPart((static_cast<float>(sourceWidth - 1) - x0) * inverseX));
  }
  if (y1 >= static_cast<float>(sourceHeight)) {
    rect.bottom = Saturated(rect.top + IntegerPart((static_cast<float>(sourceHeight - 1) - y0) * inverseY));
  }
  if (rect.IsEmpty()) return;
  // Rounding of the steps must never reach past the clip rectangle.
  const YRect area{rect.left, rect.top, std::min(rect.right, clip.right), std::min(rect.bottom, clip.bottom)};
  if (area.IsEmpty()) return;
  const std::uint32_t scale = level;
  const std::uint8_t* in = source.coverage;
  const bool nearest = filter == 0 || sourceWidth == 1 || sourceHeight == 1;
  if (!nearest && filter != 1 && filter != 2) return;
  for (std::int32_t y = area.top; y <= area.bottom; ++y) {
    const float py = y0 + static_cast<float>(y - rect.top) * stepY;
    std::uint8_t* out = coverage + std::int64_t{y} * width;
    for (std::int32_t x = area.left; x <= area.right; ++x) {
      const float px = x0 + static_cast<float>(x - rect.left) * stepX;
      std::uint32_t v;
      if (nearest) {
        const auto column = static_cast<std::int32_t>(std::clamp(RoundHalfEven(px), 0.0f, float(sourceWidth - 1)));
        const auto row = static_cast<std::int32_t>(std::clamp(RoundHalfEven(py), 0.0f, float(sourceHeight - 1)));
        v = in[std::int64_t{row} * sourceWidth + column];
      } else {
        std::int32_t ix = TruncatedWithin(px, 0, sourceWidth - 1);
        if (ix >= sourceWidth - 1) ix = sourceWidth - 2;
        std::int32_t iy = TruncatedWithin(py, 0, sourceHeight - 1);
        if (iy >= sourceHeight - 1) iy = sourceHeight - 2;
        const float fx = px - static_cast<float>(ix);
        const float fy = py - static_cast<float>(iy);
        const std::uint8_t* upper = in + std::int64_t{iy} * sourceWidth + ix;
        const std::uint8_t* lower = upper + sourceWidth;
        const float top = static_cast<float>(LowByte(upper[0] * (1 - fx) + upper[1] * fx));
        const float bottom = static_cast<float>(LowByte(lower[0] * (1 - fx) + lower[1] * fx));
        v = LowByte(top + (bottom - top) * fy);
      }
      out[x] = static_cast<std::uint8_t>(((v + 1) * scale) >> 8);
    }
  }
}

void YAlphaMask::ResampleFrom(const YAlphaMask& source, YSize size, std::int32_t quality) {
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
    if (size.width > source.width && quality < 2) quality = 1;
    YRect whole{0, 0, width - 1, height - 1};
    StretchFrom(whole, source, 0, 0, static_cast<float>(source.width - 1), static_cast<float>(source.height - 1), 255,
                quality);
  }
  SetChanged();
}

void YAlphaMask::Resize(YSize size, std::int32_t quality) {
  if (size.width == width && size.height == height) return;
  YAlphaMask resized;
  resized.ResampleFrom(*this, size, quality);
  const std::int32_t newWidth = resized.width;
  const std::int32_t newHeight = resized.height;
  std::uint8_t* taken = resized.coverage;
  resized.coverage = nullptr;
  Adopt(taken, newWidth, newHeight);
  SetChanged();
}
