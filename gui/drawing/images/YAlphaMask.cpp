/*
 * Holds a block of coverage bytes, draws discs into it and renders it as a bitmap of one colour.
 * The mask owns both the block and the cached bitmap: SetSize and Adopt go through Clear, which
 * releases them, while Fill and the disc methods call MarkWritten, so that the next
 * GetColoredBitmap builds the bitmap anew. FillCircle and AddCircle share one rasteriser and
 * differ only in how a byte is combined.
 */
#include "gui/drawing/images/YAlphaMask.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/system/YException.h"
#include "gui/drawing/images/ImageLimits.h"
#include "gui/drawing/images/PixelArithmetic.h"
#include "gui/drawing/images/YBitmap.h"

YAlphaMask::YAlphaMask() = default;

YAlphaMask::~YAlphaMask() { Clear(); }

void YAlphaMask::MarkWritten() {
  SetChanged();
  coloredBitmap.reset();
}

void YAlphaMask::Clear() {
  delete[] coverage;
  coverage = nullptr;
  coloredBitmap.reset();
  DeleteTexture();
  ResetImageGeometry(*this);
}

// Takes ownership of a new[] block, which must not be the one already held, as Clear deletes that
// first. Null leaves the mask empty.
void YAlphaMask::Adopt(std::uint8_t* newCoverage, std::int32_t newWidth, std::int32_t newHeight) {
  Clear();
  coverage = newCoverage;
  if (newCoverage != nullptr) SetGeometry(newWidth, newHeight);
}

void YAlphaMask::SetSize(YSize size) {
  Clear();
  if (size.width <= 0 || size.height <= 0) return;
  const std::int64_t count = LimitedPixelCount(size.width, size.height);
  if (count < 0) throw YException(YString("Out of memory."));
  Adopt(new std::uint8_t[static_cast<std::size_t>(count)], size.width, size.height);
}

void YAlphaMask::Fill(std::uint8_t value) {
  if (coverage == nullptr) return;
  std::memset(coverage, value, static_cast<std::size_t>(std::int64_t{width} * height));
  MarkWritten();
}

void YAlphaMask::FillCircle(std::int32_t centreX, std::int32_t centreY, std::int32_t radius, std::uint8_t alpha) {
  Circle(centreX, centreY, radius, alpha, [](std::uint8_t& byte, std::uint8_t value) { byte = value; });
}

void YAlphaMask::AddCircle(std::int32_t centreX, std::int32_t centreY, std::int32_t radius, std::uint8_t alpha) {
  Circle(centreX, centreY, radius, alpha, [](std::uint8_t& byte, std::uint8_t value) {
    byte = static_cast<std::uint8_t>(std::min<std::uint32_t>(std::uint32_t{byte} + value, 255));
  });
}

template <class Write>
void YAlphaMask::Circle(std::int32_t centreX, std::int32_t centreY, std::int32_t radius, std::uint8_t alpha,
                        Write write) {
  if (coverage == nullptr || radius < 0) return;
  const std::int64_t cx = centreX;
  const std::int64_t cy = centreY;
  const std::int64_t r = radius;
  if (cx - r > clip.right || cx + r < clip.left || cy - r > clip.bottom || cy + r < clip.top) return;
  MarkWritten();
  const std::uint32_t scale = std::uint32_t{alpha} + 1;
  // Coverage is full up to the radius and reaches 0 one pixel beyond it: at d = r + 0.5, c is 0.5,
  // 127.5 rounds to 128, and alpha 255 (scale 256) keeps 128.
  const auto value = [&](std::int64_t dx, std::int64_t dy) {
    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    const float c = std::min(static_cast<float>(r) - d + 1, 1.0f);
    const std::uint32_t v = c < 0 ? 0 : static_cast<std::uint32_t>(RoundHalfEven(c * 255)) & 0xFF;
    return static_cast<std::uint8_t>((v * scale) >> 8);
  };
  const auto full = static_cast<std::uint8_t>((scale * 255) >> 8);
  const std::int64_t firstRow = std::max(-r, clip.top - cy);
  const std::int64_t lastRow = std::min(r, clip.bottom - cy);
  for (std::int64_t dy = firstRow; dy <= lastRow; ++dy) {
    // The row's half-width is measured half a row nearer the centre: for r = 5 and dy = 3 the root
    // of 18.75 is 4.33, so h is 4. The limit at 0 matters for radius 0, which still draws its one
    // pixel.
    const double offset = static_cast<double>(std::llabs(dy)) - 0.5;
    const double squared = std::max(static_cast<double>(r) * static_cast<double>(r) - offset * offset, 0.0);
    const auto h = static_cast<std::int64_t>(std::sqrt(static_cast<float>(squared)) + 0.5);
    const std::int64_t first = std::max(-h, clip.left - cx);
    const std::int64_t last = std::min(h, clip.right - cx);
    if (first > last) continue;
    std::uint8_t* row = coverage + (cy + dy) * width;
    // In the disc's top and bottom rows the soft edge runs along the row, so each pixel is
    // weighed: for r = 5 and dy = 5, dx = 1 already lies past the radius.
    if ((dy == firstRow && dy < 0) || dy == lastRow) {
      for (std::int64_t dx = first; dx <= last; ++dx) write(row[cx + dx], value(dx, dy));
      continue;
    }
    write(row[cx + first], value(first, dy));
    // A one-pixel row must be written once, or AddCircle would add its value twice.
    if (last > first) {
      for (std::int64_t dx = first + 1; dx < last; ++dx) write(row[cx + dx], full);
      write(row[cx + last], value(last, dy));
    }
  }
}

// The mask keeps ownership: the pointer holds until coverage is written, the mask is cleared or
// another colour is asked for.
YBitmap* YAlphaMask::GetColoredBitmap(std::uint32_t color) {
  if (coloredBitmap != nullptr && coloredBitmapColor == color) return coloredBitmap.get();
  auto bitmap = std::make_unique<YBitmap>(YSize{width, height});
  const YBitmapWriter write(*bitmap);
  if (std::uint32_t* pixels = write.Pixels()) {
    // Full coverage gives the colour's own alpha: for 128, (129 * 255) >> 8 is 128.
    const std::uint32_t scale = (color >> 24) + 1;
    const std::int64_t count = std::int64_t{width} * height;
    for (std::int64_t i = 0; i < count; ++i) pixels[i] = (color & 0x00FFFFFF) | ((scale * coverage[i]) >> 8) << 24;
  }
  coloredBitmap = std::move(bitmap);
  coloredBitmapColor = color;
  return coloredBitmap.get();
}
