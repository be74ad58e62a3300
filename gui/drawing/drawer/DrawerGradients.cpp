#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "foundation/system/Guard.h"
#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/drawer/OrderedCorners.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/drawer/YFrameShape.h"
#include "gui/drawing/images/PixelArithmetic.h"

namespace {
// A to B over the first half and B to A over the second, split at the middle line (rounded toward
// zero). When the first half already ends on the last line, the second would be empty and is not
// painted: ordered, it would land on lines outside the rectangle.
void FillSplitGradient(YDrawer& drawer, const YRect& rect, std::uint32_t colorA, std::uint32_t colorB,
                       bool oneAboveTheOther, std::int32_t direction, std::int32_t mode) {
  YRect first = rect;
  YRect second = rect;
  bool secondEmpty = false;
  if (oneAboveTheOther) {
    const auto middle = static_cast<std::int32_t>((std::int64_t{rect.top} + rect.bottom) / 2);
    secondEmpty = rect.top <= rect.bottom && middle == rect.bottom;
    first.bottom = middle;
    second.top = secondEmpty ? middle : middle + 1;
  } else {
    const auto middle = static_cast<std::int32_t>((std::int64_t{rect.left} + rect.right) / 2);
    secondEmpty = rect.left <= rect.right && middle == rect.right;
    first.right = middle;
    second.left = secondEmpty ? middle : middle + 1;
  }
  drawer.FillRectangleGradient(first, colorA, colorB, direction, mode);
  if (!secondEmpty) drawer.FillRectangleGradient(second, colorB, colorA, direction, mode);
}
}  // namespace

void YDrawer::FillGradient(const YRect& rect, std::uint32_t color1, std::uint32_t color2, std::int32_t direction,
                           std::int32_t mode) {
  if (rect.IsEmpty()) return;
  const YRect clip = GetClipRect();
  const bool columns = direction == kGradientColumns;
  const std::int64_t start = columns ? rect.left : rect.top;
  const std::int64_t end = columns ? rect.right : rect.bottom;
  const std::int64_t span = end - start >= 2 ? end - start : 1;
  const std::int64_t first = std::max<std::int64_t>(start, columns ? clip.left : clip.top);
  const std::int64_t last = std::min<std::int64_t>(end, columns ? clip.right : clip.bottom);
  for (std::int64_t p = first; p <= last; ++p) {
    // The weight follows the unclipped rectangle, so a partial repaint shows the same colours.
    const auto t = static_cast<std::uint32_t>(255 * (p - start) / span);
    const std::uint32_t color = LerpPixel(color1, color2, t);
    const auto line = static_cast<std::int32_t>(p);
    FillRectangle(columns ? YRect{line, rect.top, line, rect.bottom} : YRect{rect.left, line, rect.right, line}, color,
                  mode);
  }
}

void YDrawer::FillGradientByType(const YRect& rect, std::uint32_t colorA, std::uint32_t colorB, std::int32_t type,
                                 std::int32_t mode) {
  switch (type) {
    case kGradientVertical: FillRectangleGradient(rect, colorA, colorB, kGradientRows, mode); break;
    case kGradientVerticalInverted: FillRectangleGradient(rect, colorB, colorA, kGradientRows, mode); break;
    case kGradientVerticalDouble: FillSplitGradient(*this, rect, colorA, colorB, true, kGradientRows, mode); break;
    case kGradientVerticalDoubleInverted:
      FillSplitGradient(*this, rect, colorB, colorA, true, kGradientRows, mode);
      break;
    case kGradientHorizontal: FillRectangleGradient(rect, colorA, colorB, kGradientColumns, mode); break;
    case kGradientHorizontalInverted: FillRectangleGradient(rect, colorB, colorA, kGradientColumns, mode); break;
    case kGradientHorizontalDouble:
      FillSplitGradient(*this, rect, colorA, colorB, false, kGradientColumns, mode);
      break;
    case kGradientHorizontalDoubleInverted:
      FillSplitGradient(*this, rect, colorB, colorA, false, kGradientColumns, mode);
      break;
    default: break;
  }
}

void YDrawer::FillDoubleGradient(const YRect& rect, std::uint32_t colorA, std::uint32_t colorB,
                                 std::int32_t direction, std::int32_t mode) {
  FillSplitGradient(*this, rect, colorA, colorB, direction == kGradientRows, direction, mode);
}

namespace {
// The pixels of one FillRectangle per column, painted row by row over runs of columns so that the
// target is walked in memory order: a column walk touches every cache line of a large target
// once per pixel of it. Each column's colour is painted as FillRectangle paints it: written
// whole in Copy and for an opaque AlphaBlend colour, blended by the mode's rule otherwise.
template <class Blend>
void PaintColumnGradient(YBitmap& target, const YRect& rect, std::uint32_t color1, std::uint32_t color2,
                         std::int32_t mode) {
  const YRect& clip = target.GetClipRect();
  const std::int64_t first = std::max(rect.left, clip.left);
  const std::int64_t last = std::min(rect.right, clip.right);
  const std::int32_t top = std::max(rect.top, clip.top);
  const std::int32_t bottom = std::min(rect.bottom, clip.bottom);
  if (first > last || top > bottom) return;
  const std::int64_t span = std::int64_t{rect.right} - rect.left >= 2 ? std::int64_t{rect.right} - rect.left : 1;
  // Runs as wide as a screen, so that a full-width gradient is painted in plain memory order.
  constexpr std::int64_t kRun = 2048;
  std::uint32_t colors[kRun];
  bool written[kRun];
  const YBitmapWriter write(target);
  std::uint32_t* const pixels = write.Pixels();
  const std::ptrdiff_t width = target.GetWidth();
  for (std::int64_t start = first; start <= last; start += kRun) {
    const std::int64_t count = std::min(kRun, last - start + 1);
    for (std::int64_t i = 0; i < count; ++i) {
      colors[i] = LerpPixel(color1, color2, static_cast<std::uint32_t>(255 * (start + i - rect.left) / span));
      written[i] = mode == kPaintCopy || (mode == kPaintAlphaBlend && colors[i] >> 24 == 255);
    }
    for (std::int32_t y = top; y <= bottom; ++y) {
      std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * width + start;
      if constexpr (std::is_same_v<Blend, PaintBlend::Copy>) {
        std::memcpy(row, colors, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
      } else {
        for (std::int64_t i = 0; i < count; ++i) {
          if (written[i]) {
            row[i] = colors[i];
          } else {
            Blend::Apply(row[i], colors[i], colors[i] >> 24);
          }
        }
      }
    }
  }
}
}  // namespace

void YDrawerToYBitmap::FillRectangleGradient(const YRect& rect, std::uint32_t startColor, std::uint32_t endColor,
                                             std::int32_t direction, std::int32_t mode) {
  Guarded("YDrawerToYBitmap::FillRectangleGradient", [&] {
    const YRect ordered = OrderedCorners(rect);
    // A drawer of a class of its own may paint its lines differently: it gets one FillRectangle
    // call per line. This one's own FillRectangle gives what the run painter gives.
    if (direction == kGradientColumns && typeid(*this) == typeid(YDrawerToYBitmap) && target != nullptr &&
        target->GetPixels() != nullptr) {
      PaintBlend::VisitPaintMode(mode, [&]<class Blend>() {
        PaintColumnGradient<Blend>(*target, ordered, startColor, endColor, mode);
      });
      return;
    }
    FillGradient(ordered, startColor, endColor, direction, mode);
  });
}
