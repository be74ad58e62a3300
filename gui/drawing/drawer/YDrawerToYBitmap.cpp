#include "gui/drawing/drawer/YDrawerToYBitmap.h"

#include <cmath>
#include <utility>

#include "foundation/system/Guard.h"
#include "gui/drawing/drawer/BitmapShapes.h"
#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/drawer/OrderedCorners.h"
#include "gui/drawing/images/PixelArithmetic.h"

namespace {
// Halves to even, as the processor rounds; beyond the int32 range the coordinate saturates and NaN
// gives an empty side.
std::int32_t RoundedCoordinate(double value) {
  if (std::isnan(value)) return INT32_MIN;
  return Saturated(static_cast<std::int64_t>(std::nearbyint(std::clamp(value, -4e9, 4e9))));
}
}  // namespace

YDrawerToYBitmap::YDrawerToYBitmap(YDrawerStyle* style, const YDrawOwner* owner, YBitmap* target)
    : YOwnStyleDrawer<YDrawer>(style, owner), target(target) {}

std::int32_t YDrawerToYBitmap::GetWidth() { return target != nullptr ? target->GetWidth() : 0; }
std::int32_t YDrawerToYBitmap::GetHeight() { return target != nullptr ? target->GetHeight() : 0; }

YRect YDrawerToYBitmap::GetClipRect() { return target != nullptr ? target->GetClipRect() : YRect{}; }

void YDrawerToYBitmap::SetClipRect(const YRect& rect) {
  if (target != nullptr) target->SetClipRect(rect);
}

// The blits, text, lines and round shapes are painted by kernels of their own; until those exist
// these operations draw nothing.
void YDrawerToYBitmap::StretchBlt(const YRectF& rect, const YBitmap& source, const YRect& sourceRect,
                                  std::uint32_t opacity, std::int32_t mode) {
  StretchBlt(YRect{RoundedCoordinate(rect.left), RoundedCoordinate(rect.top), RoundedCoordinate(rect.right),
                   RoundedCoordinate(rect.bottom)},
             source, sourceRect, opacity, mode);
}

void YDrawerToYBitmap::Rectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) {
  Guarded("YDrawerToYBitmap::Rectangle", [&] {
    if (target == nullptr) return;
    const YRect outline = OrderedCorners(rect);
    PaintBlend::VisitPaintMode(mode, [&]<class Blend>() { target->RectangleT<Blend>(outline, color); });
  });
}

void YDrawerToYBitmap::FillRectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) {
  Guarded("YDrawerToYBitmap::FillRectangle", [&] {
    if (target == nullptr || !IsDrawingPaintMode(mode)) return;
    YRect area = OrderedCorners(rect);
    // Copy, and opaque AlphaBlend, write all four bytes: the destination alpha becomes the colour's.
    if (mode == kPaintCopy || (mode == kPaintAlphaBlend && color >> 24 == 255)) {
      target->FillRect(area, color);
      return;
    }
    PaintBlend::VisitPaintMode(mode, [&]<class Blend>() { target->FillRectangleT<Blend>(area, color); });
  });
}

void YDrawerToYBitmap::PaintHorizontalPolyLine(std::span<const YPointF> points, const YPen& pen, YPoint offset) {
  PolyLineF(points, pen, offset);
}

void YDrawerToYBitmap::SetPixel(YPoint point, std::uint32_t color) {
  if (target == nullptr || target->GetPixels() == nullptr) return;
  const YRect& clip = target->GetClipRect();
  if (point.x < clip.left || point.x > clip.right || point.y < clip.top || point.y > clip.bottom) return;
  target->SetPixel(point.x, point.y, color);
}
