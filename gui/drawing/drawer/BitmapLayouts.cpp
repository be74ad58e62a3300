// Bitmap layouts, nine-part sliced skins and fitted images: YDrawer operations that only call the
// drawer's own blits. Coordinates are worked in 64 bits and saturated into the rectangles handed
// on, so extreme rectangles reach the blits (which clip them) instead of wrapping.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/system/YException.h"
#include "gui/drawing/drawer/FittedPlacement.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/images/PixelArithmetic.h"
#include "gui/drawing/images/YBitmap.h"

namespace {
constexpr const char* kBitmapLayoutNames[] = {"Stretch", "HPattern", "VPattern", "Pattern", "Disabled"};

using FittedPlacement::Extent;
using FittedPlacement::Rect;

// Toward zero; NaN gives 0 and magnitudes beyond int32 saturate.
std::int64_t Truncated(double value) {
  // Tested first because a clamp lets NaN through and converting NaN to an integer is undefined.
  // Otherwise 7.9 gives 7 and -7.9 gives -7.
  if (std::isnan(value)) return 0;
  return static_cast<std::int64_t>(std::clamp(value, double{INT32_MIN}, double{INT32_MAX}));
}

// The tolerance absorbs rounding in a computed scale: 1 + 1e-12 counts as one, 1.001 does not, and
// neither does NaN.
bool IsOne(double scale) { return std::abs(scale - 1) < 1e-10; }
}  // namespace

// constinit demands initialization at compile time, so the table is ready before any static
// constructor runs.
constinit YKeywordTable<kBitmapLayoutCount> BitmapLayoutNames{kBitmapLayoutNames};

// Through the drawer's own operations, so an offset drawer moves the rectangle once.
void YDrawer::AlphaMaskByValue(YRect rect, const YAlphaMask& mask, YPoint maskOrigin, std::uint32_t color,
                               std::int32_t mode) {
  AlphaMask(rect, mask, maskOrigin, color, mode);
}
// The rectangle is a copy, so the caller's own keeps its value whatever the blit does;
// DrawFittedImage returns its rectangle after this call.
void YDrawer::BitBltByValue(YRect rect, const YBitmap& source, YPoint sourceOrigin, std::uint32_t opacity,
                            std::int32_t mode) {
  BitBlt(rect, source, sourceOrigin, opacity, mode);
}

void YDrawer::StretchBltCentered(YPoint centre, const YBitmap& bitmap, YSize size, std::uint32_t opacity,
                                 std::int32_t mode) {
  // Halves round down, so an even size puts its extra pixel before the centre: around 10, width 5
  // covers 8 to 12 and width 4 covers 8 to 11. A size of 0 gives an empty rectangle.
  const std::int64_t left = std::int64_t{centre.x} - size.width / 2;
  const std::int64_t top = std::int64_t{centre.y} - size.height / 2;
  StretchBlt(Rect(left, top, left + size.width - 1, top + size.height - 1), bitmap,
             YRect{0, 0, bitmap.GetWidth() - 1, bitmap.GetHeight() - 1}, opacity, mode);
}

// Scales the bitmap to the rectangle's width and keeps its proportions, then covers what is left
// below, either by stretching the last tailRows rows over it or by filling it with the colour. For
// a 100 x 50 bitmap in a rectangle 200 wide and 300 high the scaled height is 100. With 10 tail
// rows, source rows 0 to 39 go to rows 0 to 79 and source rows 40 to 49 are stretched over rows 80
// to 299.
void YDrawer::StretchBltToWidth(const YRect& rect, const YBitmap& bitmap, std::int32_t tailRows,
                                const std::uint32_t& fillColor, std::uint32_t opacity, std::int32_t mode) {
  const std::int64_t bitmapWidth = bitmap.GetWidth();
  const std::int64_t bitmapHeight = bitmap.GetHeight();
  if (bitmapWidth <= 0 || bitmapHeight <= 0) return;
  // The height at which the whole bitmap has the rectangle's width; it may reach below the
  // rectangle, where only the clip cuts it.
  const std::int64_t height = (Extent(rect.left, rect.right) + 1) * bitmapHeight / bitmapWidth;
  // A negative tail counts as none and one beyond the bitmap as the whole bitmap; the upper part
  // is then empty and the entire bitmap goes into the rest.
  const std::int64_t tail = std::clamp<std::int64_t>(tailRows, 0, bitmapHeight);
  std::int64_t bottom = rect.top + height - 1;
  std::int64_t sourceBottom = bitmapHeight - 1;
  if (tail > 0) {
    // The tail's share of the scaled height is taken off the upper part, in the example 100 * 10 /
    // 50 = 20 rows.
    bottom -= height * tail / bitmapHeight;
    sourceBottom -= tail;
  }
  StretchBlt(Rect(rect.left, rect.top, rect.right, bottom), bitmap, Rect(0, 0, bitmapWidth - 1, sourceBottom), opacity,
             mode);
  // Nothing remains below when the scaled part already reaches the rectangle's bottom.
  if (rect.right < rect.left || rect.bottom <= bottom) return;
  const YRect rest = Rect(rect.left, bottom + 1, rect.right, rect.bottom);
  if (tail > 0) {
    StretchBlt(rest, bitmap, Rect(0, bitmapHeight - tail, bitmapWidth - 1, bitmapHeight - 1), opacity, mode);
    return;
  }
  const std::uint32_t alpha = fillColor >> 24;
  if (alpha == 0) return;
  // The + 1 lets full opacity keep the alpha: 201 * 255 >> 8 is 200. At opacity 128 an alpha of
  // 255 becomes 128.
  const std::uint32_t faded = ((alpha + 1) * (opacity & 0xFF)) >> 8;
  FillRectangle(rest, (fillColor & 0x00FFFFFF) | faded << 24, mode);
}

// The disabled bit wins over whatever else is set. Apart from it the layout must equal exactly one
// of the four values, as the switch compares the whole byte; a combination raises. An empty bitmap
// returns before the layout is looked at.
void YDrawer::PaintBitmapLayout(const YRect& rect, const YBitmap& bitmap, const YRect& source, std::uint8_t layout,
                                std::uint32_t opacity, std::int32_t mode) {
  if (bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0) return;
  if ((layout & kLayoutDisabled) != 0) return;
  const YRect destination = rect;
  const YRect from = source;
  switch (layout) {
    case kLayoutStretch: StretchBlt(destination, bitmap, from, opacity, mode); return;
    // The names cross: the blit is named after the axis that is stretched, not the one that
    // carries the pattern.
    case kLayoutHPattern: StretchBltV(destination, bitmap, from, opacity, mode); return;
    case kLayoutVPattern: StretchBltH(destination, bitmap, from, opacity, mode); return;
    case kLayoutPattern: PatBlt(destination, bitmap, from, opacity, mode); return;
    default: throw YException(YString("Invalid bitmap layout flags specified for processing."));
  }
}

// Draws a skin in nine parts: corners keep their proportions, while edges and centre follow their
// layouts. Returns the scale the corners were drawn at, which callers can't assume to be the one
// they passed: it is reduced when the corners would not fit, and 1.0 when a shortcut draws the
// whole picture or nothing is drawn.
double YDrawer::PaintSlicedBitmap(const YRect& rect, const YBitmap& bitmap, const YRect& source, YSize cornerSize,
                                  std::uint8_t centreLayout, std::uint8_t edgeLayoutTopBottom,
                                  std::uint8_t edgeLayoutLeftRight, std::uint32_t opacity, std::int32_t mode,
                                  double scale) {
  const std::int64_t bitmapWidth = bitmap.GetWidth();
  const std::int64_t bitmapHeight = bitmap.GetHeight();
  if (bitmapWidth <= 0 || bitmapHeight <= 0 || rect.IsEmpty()) return 1.0;
  const YRect& d = rect;
  const YRect& s = source;
  // A negative corner would widen the edges past the rectangle and read left of the source.
  const std::int64_t cornerWidth = std::max(cornerSize.width, 0);
  const std::int64_t cornerHeight = std::max(cornerSize.height, 0);
  // At equal size the nine parts would land where they came from, so one blit does. With corners
  // present this holds only at scale 1, since another scale changes the corners even when the
  // outer sizes match.
  if (Extent(d.left, d.right) == Extent(s.left, s.right) && Extent(d.top, d.bottom) == Extent(s.top, s.bottom) &&
      ((cornerWidth == 0 && cornerHeight == 0) || IsOne(scale))) {
    BitBlt(d, bitmap, YPoint{s.left, s.top}, opacity, mode);
    return 1.0;
  }
  // The corners are limited by the bitmap's size, not by the source rectangle's.
  const std::int64_t hc = std::min(cornerWidth, (bitmapWidth - 1) / 2);
  // Half of the size less one keeps at least one row for the middle: 11 rows allow corners of 5,
  // 10 rows allow 4, and a single row allows none.
  const std::int64_t vc = std::min(cornerHeight, (bitmapHeight - 1) / 2);
  if (hc <= 0 && vc <= 0) {
    PaintBitmapLayout(d, bitmap, s, centreLayout, opacity, mode);
    return 1.0;
  }
  const bool unscaled =
      Extent(d.left, d.right) + 1 >= 2 * hc && Extent(d.top, d.bottom) + 1 >= 2 * vc && IsOne(scale);
  // One factor serves both axes, the smallest of the requested scale and what each axis has room
  // for. For columns 0 to 29 and corners 20 wide the limit is 29 / 40 = 0.725.
  double applied = scale;
  if (!unscaled) {
    // The integer extents, not the pixel counts.
    if (hc > 0) applied = std::min(applied, static_cast<double>(Extent(d.left, d.right)) / static_cast<double>(2 * hc));
    if (vc > 0) applied = std::min(applied, static_cast<double>(Extent(d.top, d.bottom)) / static_cast<double>(2 * vc));
  }
  // Truncation keeps the two corners from meeting: 20 * 0.725 = 14.5 becomes 14, so 28 of the 30
  // columns go to corners and 2 to the middle. Below, dhc and dvc measure the destination, hc and
  // vc the source; they must not be mixed when scaled.
  const std::int64_t dhc = unscaled ? hc : Truncated(static_cast<double>(hc) * applied);
  const std::int64_t dvc = unscaled ? vc : Truncated(static_cast<double>(vc) * applied);
  // Top and bottom edges, inset by the corner width at both ends.
  if (dvc > 0) {
    PaintBitmapLayout(Rect(d.left + dhc, d.top, d.right - dhc, d.top + dvc - 1), bitmap,
                      Rect(s.left + hc, s.top, s.right - hc, s.top + vc - 1), edgeLayoutTopBottom, opacity, mode);
    PaintBitmapLayout(Rect(d.left + dhc, d.bottom - dvc + 1, d.right - dhc, d.bottom), bitmap,
                      Rect(s.left + hc, s.bottom - vc + 1, s.right - hc, s.bottom), edgeLayoutTopBottom, opacity, mode);
    if (dhc > 0) {
      // Top-left, bottom-left, top-right, bottom-right.
      const YRect corners[] = {Rect(d.left, d.top, d.left + dhc - 1, d.top + dvc - 1),
                               Rect(d.left, d.bottom - dvc + 1, d.left + dhc - 1, d.bottom),
                               Rect(d.right - dhc + 1, d.top, d.right, d.top + dvc - 1),
                               Rect(d.right - dhc + 1, d.bottom - dvc + 1, d.right, d.bottom)};
      if (unscaled) {
        // Unscaled, dhc equals hc and dvc equals vc, so the destination sizes also locate the
        // source corners. The order must match that of the corners array.
        const YPoint origins[] = {YPoint{s.left, s.top}, YPoint{s.left, Saturated(s.bottom - dvc + 1)},
                                  YPoint{Saturated(s.right - dhc + 1), s.top},
                                  YPoint{Saturated(s.right - dhc + 1), Saturated(s.bottom - dvc + 1)}};
        for (int i = 0; i < 4; ++i) BitBlt(corners[i], bitmap, origins[i], opacity, mode);
      } else {
        const YRect sources[] = {Rect(s.left, s.top, s.left + hc - 1, s.top + vc - 1),
                                 Rect(s.left, s.bottom - vc + 1, s.left + hc - 1, s.bottom),
                                 Rect(s.right - hc + 1, s.top, s.right, s.top + vc - 1),
                                 Rect(s.right - hc + 1, s.bottom - vc + 1, s.right, s.bottom)};
        for (int i = 0; i < 4; ++i) StretchBlt(corners[i], bitmap, sources[i], opacity, mode);
      }
    }
  }
  // Doesn't depend on dvc: without corner height these edges run the full height of the rectangle.
  if (dhc > 0) {
    PaintBitmapLayout(Rect(d.left, d.top + dvc, d.left + dhc - 1, d.bottom - dvc), bitmap,
                      Rect(s.left, s.top + vc, s.left + hc - 1, s.bottom - vc), edgeLayoutLeftRight, opacity, mode);
    PaintBitmapLayout(Rect(d.right - dhc + 1, d.top + dvc, d.right, d.bottom - dvc), bitmap,
                      Rect(s.right - hc + 1, s.top + vc, s.right, s.bottom - vc), edgeLayoutLeftRight, opacity, mode);
  }
  // The nine parts share no pixel, so a translucent skin is blended once per pixel and the drawing
  // order doesn't show.
  PaintBitmapLayout(Rect(d.left + dhc, d.top + dvc, d.right - dhc, d.bottom - dvc), bitmap,
                    Rect(s.left + hc, s.top + vc, s.right - hc, s.bottom - vc), centreLayout, opacity, mode);
  return applied;
}

// Places an image inside the area by the flags and returns where it went, or a default rectangle
// when nothing is drawn. The image size steers the placement only; the whole source rectangle is
// still what gets drawn.
YRect YDrawer::DrawFittedImage(const YRect& area, const YBitmap& bitmap, const YRect& source, std::uint8_t flags,
                               std::uint32_t opacity, std::int32_t mode, YSize imageSize) {
  // Extents: pixel counts minus one, like right - left of a rectangle.
  const std::int64_t sourceWidth = Extent(source.left, source.right);
  const std::int64_t sourceHeight = Extent(source.top, source.bottom);
  // A negative width means the source's own size for both dimensions, and the height given is then
  // ignored. Otherwise a size of 100 x 50 becomes extents 99 and 49.
  const std::int64_t w = imageSize.width < 0 ? sourceWidth : std::int64_t{imageSize.width} - 1;
  const std::int64_t h = imageSize.width < 0 ? sourceHeight : std::int64_t{imageSize.height} - 1;
  // An extent of 0 is one pixel, so an image or area only one pixel wide or high draws nothing.
  if (w <= 0 || h <= 0 || Extent(area.left, area.right) <= 0 || Extent(area.top, area.bottom) <= 0) return YRect{};
  const YRect placed = FittedPlacement::PlaceFittedImage(area, w, h, flags);
  // Equal extents mean no scaling, so the pixels are copied one to one instead of being stretched.
  if (Extent(placed.left, placed.right) == sourceWidth && Extent(placed.top, placed.bottom) == sourceHeight) {
    BitBltByValue(placed, bitmap, YPoint{source.left, source.top}, opacity, mode);
  } else {
    StretchBlt(placed, bitmap, source, opacity, mode);
  }
  return placed;
}
