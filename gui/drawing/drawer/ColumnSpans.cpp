#include "gui/drawing/drawer/ColumnSpans.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "gui/drawing/images/YBitmap.h"

namespace {
typedef std::uint32_t PixelLanes __attribute__((vector_size(16)));
typedef std::int32_t RowLanes __attribute__((vector_size(16)));
typedef std::uint8_t ByteLanes __attribute__((vector_size(16)));
typedef std::uint16_t WideLanes __attribute__((vector_size(32)));

// Each byte of a column's pixels becomes (d * keep + add) >> 8: for a below 255 blue, green and
// red keep 255 − a and add c × a (as the AlphaBlend row kernel), the alpha keeps 256 and adds 0;
// for a of 255 every byte keeps 0 and adds c × 256, so the colour replaces the pixel.
void PutWeights(std::uint32_t color, std::uint16_t* keep, std::uint16_t* add) {
  const std::uint32_t a = color >> 24;
  for (int k = 0; k < 4; ++k) {
    const std::uint32_t c = (color >> (8 * k)) & 0xFF;
    const bool opaque = a == 255;
    keep[k] = static_cast<std::uint16_t>(opaque ? 0 : k == 3 ? 256 : 255 - a);
    add[k] = static_cast<std::uint16_t>(opaque ? c << 8 : k == 3 ? 0 : c * a);
  }
}

std::uint32_t BlendPixel(std::uint32_t d, const std::uint16_t* keep, const std::uint16_t* add) {
  std::uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    const std::uint32_t byte = (d >> (8 * k)) & 0xFF;
    out |= ((byte * keep[k] + add[k]) >> 8) << (8 * k);
  }
  return out;
}
}  // namespace

void AlphaBlendColumnSpans(YBitmap& target, std::int32_t firstX, std::span<const YColumnSpan> spans, std::int32_t dy) {
  const YRect& clip = target.GetClipRect();
  if (target.GetPixels() == nullptr || spans.empty() || clip.left > clip.right || clip.top > clip.bottom) return;
  const std::int64_t lastX = std::int64_t{firstX} + static_cast<std::int64_t>(spans.size()) - 1;
  const auto left = static_cast<std::int32_t>(std::max<std::int64_t>(firstX, clip.left));
  const auto right = static_cast<std::int32_t>(std::min<std::int64_t>(lastX, clip.right));
  if (left > right) return;
  const std::int32_t count = right - left + 1;
  const std::int32_t padded = (count + 3) & ~3;
  // Padding columns stay empty.
  std::vector<std::int32_t> tops(padded, 1), bottoms(padded, 0);
  // Four bytes' weights per column.
  std::vector<std::uint16_t> keeps(static_cast<std::size_t>(padded) * 4), adds(keeps.size());
  std::int32_t top = clip.bottom + 1, bottom = clip.top - 1;
  for (std::int32_t i = 0; i < count; ++i) {
    const YColumnSpan& span = spans[static_cast<std::size_t>(left - firstX + i)];
    if (span.color >> 24 == 0) continue;
    const auto moved = [dy](std::int32_t y) { return static_cast<std::int32_t>(std::int64_t{y} + dy); };
    const std::int32_t t = std::max(std::min(moved(span.top), moved(span.bottom)), clip.top);
    const std::int32_t b = std::min(std::max(moved(span.top), moved(span.bottom)), clip.bottom);
    if (t > b) continue;
    tops[i] = t;
    bottoms[i] = b;
    PutWeights(span.color, &keeps[4 * i], &adds[4 * i]);
    top = std::min(top, t);
    bottom = std::max(bottom, b);
  }
  if (top > bottom) return;
  const YBitmapWriter write(target);
  std::uint32_t* const pixels = write.Pixels();
  const std::int32_t width = target.GetWidth();
  // Four columns at a time, top to bottom: the group's weights stay in registers, and the rows
  // every one of its columns covers are blended without a mask.
  std::int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    std::int32_t groupTop = bottom + 1, groupBottom = top - 1, fullTop = top, fullBottom = bottom;
    for (std::int32_t k = i; k < i + 4; ++k) {
      if (tops[k] > bottoms[k]) {
        fullTop = bottom + 1;
        continue;
      }
      groupTop = std::min(groupTop, tops[k]);
      groupBottom = std::max(groupBottom, bottoms[k]);
      fullTop = std::max(fullTop, tops[k]);
      fullBottom = std::min(fullBottom, bottoms[k]);
    }
    if (groupTop > groupBottom) continue;
    RowLanes t, b;
    __builtin_memcpy(&t, tops.data() + i, sizeof t);
    __builtin_memcpy(&b, bottoms.data() + i, sizeof b);
    WideLanes keep, add;
    __builtin_memcpy(&keep, &keeps[4 * i], sizeof keep);
    __builtin_memcpy(&add, &adds[4 * i], sizeof add);
    std::uint32_t* column = pixels + static_cast<std::ptrdiff_t>(groupTop) * width + left + i;
    for (std::int32_t y = groupTop; y <= groupBottom; ++y, column += width) {
      // Rows lie farther apart than the processor's stride prefetch reaches.
      if (y + 4 <= groupBottom) __builtin_prefetch(column + 4 * static_cast<std::ptrdiff_t>(width));
      PixelLanes d;
      __builtin_memcpy(&d, column, sizeof d);
      const WideLanes mixed = (__builtin_convertvector((ByteLanes)d, WideLanes) * keep + add) >> 8;
      const auto blended = (PixelLanes)__builtin_convertvector(mixed, ByteLanes);
      if (y >= fullTop && y <= fullBottom) {
        d = blended;
      } else {
        const RowLanes at = RowLanes{} + y;
        const auto inside = (PixelLanes)((t <= at) & (at <= b));
        d = (blended & inside) | (d & ~inside);
      }
      __builtin_memcpy(column, &d, sizeof d);
    }
  }
  for (; i < count; ++i) {
    std::uint32_t* column = pixels + static_cast<std::ptrdiff_t>(tops[i]) * width + left + i;
    for (std::int32_t y = tops[i]; y <= bottoms[i]; ++y, column += width) *column = BlendPixel(*column, &keeps[4 * i], &adds[4 * i]);
  }
}
