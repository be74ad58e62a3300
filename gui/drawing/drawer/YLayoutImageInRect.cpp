/*
 * Works out an icon's size, has it placed, then draws it. The placed size measured against the
 * source picks between a pixel-for-pixel mask and a stretched bitmap, and rectangles become
 * inclusive only on their way into the drawer.
 */
#include "gui/drawing/drawer/YLayoutImageInRect.h"

#include "gui/drawing/drawer/FittedPlacement.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"

namespace {
// The drawer's rectangles hold their last column and row.
YRect Inclusive(const YRect& rect) {
  // The subtraction runs in 64 bits, so an edge at INT32_MIN cannot overflow here; (0, 0, 10, 10)
  // becomes (0, 0, 9, 9).
  return FittedPlacement::Rect(rect.left, rect.top, std::int64_t{rect.right} - 1, std::int64_t{rect.bottom} - 1);
}
}  // namespace

YRect YLayoutImageInRect(YDrawer& drawer, const YRect& target, YAlphaMask& image, const YRect& source,
                         std::int32_t flags, std::uint32_t color, std::int32_t mode, YSize size) {
  using FittedPlacement::Extent;
  const std::int64_t sourceWidth = Extent(source.left, source.right);
  const std::int64_t sourceHeight = Extent(source.top, source.bottom);
  const std::int64_t width = size.width < 0 ? sourceWidth : std::int64_t{size.width} - 1;
  // The height also tests size.width, so both sides come from one origin: size (17, 17) gives 16 x
  // 16, whatever the source.
  const std::int64_t height = size.width < 0 ? sourceHeight : std::int64_t{size.height} - 1;
  if (width <= 0 || height <= 0 || Extent(target.left, target.right) <= 0 || Extent(target.top, target.bottom) <= 0) {
    return YRect{};
  }
  const YRect placed = FittedPlacement::PlaceFittedImage(target, width, height, static_cast<std::uint8_t>(flags));
  // Compared with the source, not with size: a 16 x 16 source placed at 32 x 32 is stretched.
  if (Extent(placed.left, placed.right) == sourceWidth && Extent(placed.top, placed.bottom) == sourceHeight) {
    drawer.AlphaMaskByValue(Inclusive(placed), image, YPoint{source.left, source.top}, color, mode);
  } else if (const YBitmap* colored = image.GetColoredBitmap(color)) {
    drawer.StretchBlt(Inclusive(placed), *colored, Inclusive(source), 255, mode);
  }
  // Returned even when no coloured bitmap was available and nothing was drawn.
  return placed;
}
