#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/system/Guard.h"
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

void YDrawerToYBitmap::FillRectangleGradient(const YRect& rect, std::uint32_t startColor, std::uint32_t endColor,
                                             std::int32_t direction, std::int32_t mode) {
  Guarded("YDrawerToYBitmap::FillRectangleGradient", [&] {
    YRect ordered = rect;
    if (ordered.left > ordered.right) std::swap(ordered.left, ordered.right);
    if (ordered.top > ordered.bottom) std::swap(ordered.top, ordered.bottom);
    FillGradient(ordered, startColor, endColor, direction, mode);
  });
}
