// Sampling at fractional positions and resized copies of YBitmap.
#include <algorithm>
#include <cstdint>

#include "gui/drawing/images/PixelArithmetic.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

struct BilinearCell {
  std::int32_t column;
  std::uint32_t weight;
};

// The left (or top) pixel of the pair that a position falls between, and the weight of the other.
inline BilinearCell BilinearAxis(float position, std::int32_t size) {
  std::int32_t index = TruncatedWithin(position, 0, size);
  index = size >= 2 ? std::min(index, size - 2) : 0;
  return BilinearCell{index, ByteWeight(255.0f * (position - static_cast<float>(index)))};
}

inline std::uint32_t Bilinear(const std::uint32_t* pixels, std::int32_t width, std::int32_t height, float x, float y) {
  const BilinearCell cx = BilinearAxis(x, width);
  const BilinearCell cy = BilinearAxis(y, height);
  const std::uint32_t* row = pixels + std::int64_t{cy.column} * width + cx.column;
  const std::uint32_t top = width >= 2 ? LerpPixel(row[0], row[1], cx.weight) : row[0];
  if (height < 2) return top;
  const std::uint32_t* next = row + width;
  const std::uint32_t bottom = width >= 2 ? LerpPixel(next[0], next[1], cx.weight) : next[0];
  return LerpPixel(top, bottom, cy.weight);
}

// The Catmull-Rom spline through p1 (t = 0) and p2 (t = 1), evaluated in this order.
inline float Cubic(float p0, float p1, float p2, float p3, float t) {
  return ((2 * p2 + p0 + 0.5f * (-5 * p1 - p3 + (p3 - p0 + 3 * (p1 - p2)) * t)) * t + 0.5f * (p2 - p0)) * t + p1;
}

inline std::uint32_t CubicByte(float value) {
  if (!(value > 0)) return 0;
  if (value >= 255) return 255;
  return static_cast<std::uint32_t>(value);
}

std::uint32_t Bicubic(const std::uint32_t* pixels, std::int32_t width, std::int32_t height, float x, float y) {
  const std::int32_t x0 = TruncatedWithin(x, -1, width);
  const std::int32_t y0 = TruncatedWithin(y, -1, height);
  const float tx = std::clamp(x - static_cast<float>(x0), 0.0f, 1.0f);
  const float ty = std::clamp(y - static_cast<float>(y0), 0.0f, 1.0f);
  std::int32_t columns[4];
  const std::uint32_t* rows[4];
  for (int i = 0; i < 4; ++i) {
    columns[i] = std::clamp(x0 - 1 + i, 0, width - 1);
    rows[i] = pixels + std::int64_t{std::clamp(y0 - 1 + i, 0, height - 1)} * width;
  }
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    float rowValues[4];
    for (int r = 0; r < 4; ++r) {
      const auto channel = [&](int i) { return static_cast<float>((rows[r][columns[i]] >> shift) & 0xFF); };
      // Bytes before the vertical pass.
      rowValues[r] = static_cast<float>(CubicByte(Cubic(channel(0), channel(1), channel(2), channel(3), tx)));
    }
    result |= CubicByte(Cubic(rowValues[0], rowValues[1], rowValues[2], rowValues[3], ty)) << shift;
  }
  return result;
}

inline std::int32_t Saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

inline std::int64_t TruncatedToward0(float value) {
  if (!(value > -1e18f && value < 1e18f)) return value > 0 ? INT32_MAX : INT32_MIN;
  return static_cast<std::int64_t>(value);
}

// Writes one row of samples; the sampler is inlined into each quality's loop.
template <typename Sampler>
void StretchRows(std::uint32_t* target, std::int32_t targetWidth, const YRect& rect, float startX, float startY,
                 float stepX, float stepY, std::uint32_t opacity, Sampler sample) {
  for (std::int32_t r = rect.top; r <= rect.bottom; ++r) {
    const float sy = static_cast<float>(r - rect.top) * stepY + startY;
    std::uint32_t* out = target + std::int64_t{r} * targetWidth;
    for (std::int32_t c = rect.left; c <= rect.right; ++c) {
      const float sx = static_cast<float>(c - rect.left) * stepX + startX;
      out[c] = WithOpacity(sample(sx, sy), opacity);
    }
  }
}

}  // namespace

std::uint32_t YBitmap::SampleBilinear(float x, float y) const {
  if (paletted || pixels == nullptr) return 0;
  return Bilinear(pixels, width, height, x, y);
}

std::uint32_t YBitmap::SampleBicubic(float x, float y) const {
  if (paletted || pixels == nullptr) return 0;
  return Bicubic(pixels, width, height, x, y);
}

void YBitmap::StretchCopy(YRect& destination, const YBitmap& source, float sourceLeft, float sourceTop,
                          float sourceRight, float sourceBottom, std::uint32_t color, std::int32_t quality) {
  YRect& d = destination;
  if (d.right < d.left || d.bottom < d.top || !(sourceLeft <= sourceRight) || !(sourceTop <= sourceBottom)) return;
  if (paletted || pixels == nullptr || source.IsEmpty()) return;
  YBitmap converted;
  const YBitmap& from = TrueColorSource(source, converted);
  const std::int32_t sourceWidth = from.width;
  const std::int32_t sourceHeight = from.height;

  const float stepX = d.right == d.left ? 0.0f : (sourceRight - sourceLeft) / static_cast<float>(std::int64_t{d.right} - d.left);
  const float stepY = d.bottom == d.top ? 0.0f : (sourceBottom - sourceTop) / static_cast<float>(std::int64_t{d.bottom} - d.top);
  const float inverseX = stepX == 0 ? 0.0f : 1.0f / stepX;
  const float inverseY = stepY == 0 ? 0.0f : 1.0f / stepY;
  if (d.left < clip.left) {
    sourceLeft += static_cast<float>(std::int64_t{clip.left} - d.left) * stepX;
    d.left = clip.left;
  }
  if (d.top < clip.top) {
    sourceTop += static_cast<float>(std::int64_t{clip.top} - d.top) * stepY;
    d.top = clip.top;
  }
  if (sourceLeft < 0) {
    d.left = Saturated(d.left - TruncatedToward0(sourceLeft * inverseX));
    sourceLeft = 0;
  }
  if (sourceTop < 0) {
    d.top = Saturated(d.top - TruncatedToward0(sourceTop * inverseY));
    sourceTop = 0;
  }
  if (d.right > clip.right) {
    sourceRight -= static_cast<float>(std::int64_t{d.right} - clip.right) * stepX;
    d.right = clip.right;
  }
  if (d.bottom > clip.bottom) {
    sourceBottom -= static_cast<float>(std::int64_t{d.bottom} - clip.bottom) * stepY;
    d.bottom = clip.bottom;
  }
  if (sourceRight >= static_cast<float>(sourceWidth)) {
    d.right = Saturated(d.left + TruncatedToward0((static_cast<float>(sourceWidth - 1) - sourceLeft) * inverseX));
  }
  if (sourceBottom >= static_cast<float>(sourceHeight)) {
    d.bottom = Saturated(d.top + TruncatedToward0((static_cast<float>(sourceHeight - 1) - sourceTop) * inverseY));
  }
  if (d.right < d.left || d.bottom < d.top) return;
  // Rounding of the steps must never reach past the clip rectangle.
  YRect area{d.left, d.top, std::min(d.right, clip.right), std::min(d.bottom, clip.bottom)};
  if (area.IsEmpty()) return;

  const std::uint32_t opacity = color >> 24;
  const std::uint32_t* in = from.pixels;
  if (sourceWidth < 2 || sourceHeight < 2 || quality == 0) {
    StretchRows(pixels, width, area, sourceLeft, sourceTop, stepX, stepY, opacity, [&](float x, float y) {
      const auto column = static_cast<std::int32_t>(std::clamp(RoundHalfEven(x), 0.0f, float(sourceWidth - 1)));
      const auto row = static_cast<std::int32_t>(std::clamp(RoundHalfEven(y), 0.0f, float(sourceHeight - 1)));
      return in[std::int64_t{row} * sourceWidth + column];
    });
  } else if (quality == 1) {
    StretchRows(pixels, width, area, sourceLeft, sourceTop, stepX, stepY, opacity,
                [&](float x, float y) { return Bilinear(in, sourceWidth, sourceHeight, x, y); });
  } else if (quality == 2) {
    StretchRows(pixels, width, area, sourceLeft, sourceTop, stepX, stepY, opacity,
                [&](float x, float y) { return Bicubic(in, sourceWidth, sourceHeight, x, y); });
  }
}

void YBitmap::Halve(const YBitmap& source) {
  if (&source == this) {
    YBitmap copy(source);
    Halve(copy);
    return;
  }
  const YSize half{source.width / 2, source.height / 2};
  if (half.width <= 0 || half.height <= 0 || source.pixels == nullptr) {
    Clear();
    SetChanged();
    return;
  }
  if (source.paletted) {
    SetSizePaletted(half);
    std::copy_n(source.paletteBlock->palette, 256, paletteBlock->palette);
    for (std::int32_t j = 0; j < half.height; ++j) {
      const std::uint8_t* in = source.paletteBlock->indexes + std::int64_t{2 * j} * source.width;
      std::uint8_t* out = paletteBlock->indexes + std::int64_t{j} * half.width;
      for (std::int32_t i = 0; i < half.width; ++i) out[i] = in[2 * i];
    }
    SetChanged();
    return;
  }
  SetSize(half);
  for (std::int32_t j = 0; j < half.height; ++j) {
    const std::uint32_t* top = source.pixels + std::int64_t{2 * j} * source.width;
    const std::uint32_t* bottom = top + source.width;
    std::uint32_t* out = pixels + std::int64_t{j} * half.width;
    for (std::int32_t i = 0; i < half.width; ++i) {
      const std::uint32_t block[4] = {top[2 * i], top[2 * i + 1], bottom[2 * i], bottom[2 * i + 1]};
      const std::uint32_t alphaSum = (block[0] >> 24) + (block[1] >> 24) + (block[2] >> 24) + (block[3] >> 24);
      std::uint32_t result;
      if (alphaSum == 4 * 255) {
        result = 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8) {
          std::uint32_t sum = 0;
          for (std::uint32_t p : block) sum += (p >> shift) & 0xFF;
          result |= (sum >> 2) << shift;
        }
      } else if (alphaSum != 0) {
        result = (alphaSum >> 2) << 24;
        for (int shift = 0; shift < 24; shift += 8) {
          std::uint32_t sum = 0;
          for (std::uint32_t p : block) sum += ((p >> shift) & 0xFF) * (p >> 24);
          result |= (sum / alphaSum) << shift;
        }
      } else {
        result = block[0] & 0x00FFFFFF;
      }
      out[i] = result;
    }
  }
  SetChanged();
}

void YBitmap::Resample(const YBitmap& source, YSize size, std::int32_t quality) {
  if (&source == this) {
    YBitmap copy(source);
    Resample(copy, size, quality);
    return;
  }
  if (size.width == source.width && size.height == source.height) {
    Clear();
    CopyFrom(source);
    SetChanged();
    return;
  }
  if (size.width > source.width && quality < 2) quality = 1;
  if (size.width == source.width / 2 && size.height == source.height / 2) {
    Halve(source);
    return;
  }
  SetSize(size);
  if (!IsEmpty()) {
    // A bitmap that had this size already keeps its clip rectangle through SetSize.
    clip = YRect{0, 0, width - 1, height - 1};
    YRect whole{0, 0, width - 1, height - 1};
    StretchCopy(whole, source, 0, 0, static_cast<float>(source.width - 1), static_cast<float>(source.height - 1),
                0xFF000000, quality);
  }
  SetChanged();
}

void YBitmap::Rescale(YSize size, std::int32_t quality) {
  if (size.width == width && size.height == height) return;
  YBitmap resampled;
  resampled.Resample(*this, size, quality);
  TakeStorage(resampled);
  SetChanged();
}
