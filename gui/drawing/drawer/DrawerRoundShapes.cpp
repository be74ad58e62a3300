#include <algorithm>

#include "foundation/system/Guard.h"
#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/drawer/OrderedCorners.h"
#include "gui/drawing/drawer/RoundShapeKernels.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"

// The software drawer's round shapes: each orders its own copy of the rectangle, resolves the
// paint mode once and runs that mode's kernel on the target bitmap.

void YDrawerToYBitmap::RoundRectangle(const YRect& rect, std::int32_t cornerSize, std::uint32_t color,
                                      std::int32_t mode) {
  Guarded("YDrawerToYBitmap::RoundRectangle", [&] {
    if (target == nullptr) return;
    const YRect outline = OrderedCorners(rect);
    PaintBlend::VisitPaintMode(mode,
                               [&]<class Blend>() { target->RoundRectangleT<Blend>(outline, cornerSize, color); });
  });
}

void YDrawerToYBitmap::FillRoundRectangle(const YRect& rect, std::int32_t cornerSize, std::uint32_t color,
                                          std::int32_t mode) {
  Guarded("YDrawerToYBitmap::FillRoundRectangle", [&] {
    if (target == nullptr) return;
    const YRect area = OrderedCorners(rect);
    // Half the smaller side, less one pixel; a negative radius goes on as it is (a plain fill).
    const std::int64_t limit =
        (std::min(std::int64_t{area.right} - area.left, std::int64_t{area.bottom} - area.top)) / 2;
    const std::int32_t radius = static_cast<std::int32_t>(std::min<std::int64_t>(cornerSize, limit));
    PaintBlend::VisitPaintMode(mode, [&]<class Blend>() { target->FillRoundRectangleT<Blend>(area, radius, color); });
  });
}

void YDrawerToYBitmap::Circle(YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t mode) {
  Guarded("YDrawerToYBitmap::Circle", [&] {
    if (target == nullptr) return;
    PaintBlend::VisitPaintMode(mode, [&]<class Blend>() { CircleKernel<Blend>(*target, centre, radius, color); });
  });
}

void YDrawerToYBitmap::FillCircle(YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t mode) {
  Guarded("YDrawerToYBitmap::FillCircle", [&] {
    if (target == nullptr) return;
    PaintBlend::VisitPaintMode(mode, [&]<class Blend>() { FillCircleKernel<Blend>(*target, centre, radius, color); });
  });
}
