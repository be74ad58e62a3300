#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "gui/drawing/drawer/VisibleSteps.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/drawer/YFrameShape.h"
#include "gui/drawing/images/PixelArithmetic.h"

// Frame shapes through the drawer's own operations. Sides, insets and corner points are formed
// in 64 bits and saturate to the int32 range, so a border or corner size near the int32 limits
// gives far-away (clipped) geometry instead of wrapping into the picture.

namespace {
YRect RectAt(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  return YRect{Saturated(left), Saturated(top), Saturated(right), Saturated(bottom)};
}

YPoint PointAt(std::int64_t x, std::int64_t y) { return YPoint{Saturated(x), Saturated(y)}; }

bool IsVisible(std::uint32_t color) { return color >> 24 != 0; }

enum class ShapePath { kRectangle, kWideBorder, kRound, kThinTriangle, kThickTriangle };

ShapePath ChoosePath(const YFrameShape& shape) {
  const std::int32_t w = shape.borderWidth;
  const std::int32_t c = shape.cornerSize;
  switch (shape.cornerType) {
    case kCornerNormal: return ShapePath::kRectangle;
    case kCornerRound: return c > 0 ? ShapePath::kRound : ShapePath::kRectangle;
    case kCornerTriangle:
      if (c <= 0) return ShapePath::kRectangle;
      if (w >= c) return ShapePath::kWideBorder;
      return w <= 1 ? ShapePath::kThinTriangle : ShapePath::kThickTriangle;
    default: return w > 1 ? ShapePath::kWideBorder : ShapePath::kRectangle;
  }
}
}  // namespace

void YDrawer::PaintShapeVerticalLines(const YFrameShape& shape, std::int32_t inset, bool left, bool right) {
  const YRect& r = shape.rect;
  const std::int64_t w = shape.borderWidth;
  if (left) {
    FillRectangle(RectAt(r.left, std::int64_t{r.top} + inset, r.left + w - 1, std::int64_t{r.bottom} - inset),
                  shape.borderColor, shape.borderMode);
  }
  if (right) {
    FillRectangle(RectAt(r.right - w + 1, std::int64_t{r.top} + inset, r.right, std::int64_t{r.bottom} - inset),
                  shape.borderColor, shape.borderMode);
  }
}

void YDrawer::PaintShapeHorizontalLines(const YFrameShape& shape, std::int32_t inset, bool top, bool bottom) {
  const YRect& r = shape.rect;
  const std::int64_t w = shape.borderWidth;
  if (top) {
    FillRectangle(RectAt(std::int64_t{r.left} + inset, r.top, std::int64_t{r.right} - inset, r.top + w - 1),
                  shape.borderColor, shape.borderMode);
  }
  if (bottom) {
    FillRectangle(RectAt(std::int64_t{r.left} + inset, r.bottom - w + 1, std::int64_t{r.right} - inset, r.bottom),
                  shape.borderColor, shape.borderMode);
  }
}

namespace {
// The fill of the rectangle and wide-border paths: moved in by the border width whenever the
// border shows, whichever sides it draws.
void PaintPlainFill(YDrawer& drawer, const YFrameShape& shape) {
  if (!IsVisible(shape.fillColor)) return;
  const YRect& r = shape.rect;
  const std::int64_t w = IsVisible(shape.borderColor) ? shape.borderWidth : 0;
  const YRect fill = RectAt(r.left + w, r.top + w, r.right - w, r.bottom - w);
  if (shape.fillColor == shape.secondFillColor) {
    drawer.FillRectangle(fill, shape.fillColor, shape.fillMode);
  } else {
    drawer.FillGradientByType(fill, shape.fillColor, shape.secondFillColor, shape.gradientType, shape.fillMode);
  }
}

// The bars of the line corner types, inset by the border width; false for the other types.
bool PaintLineBars(YDrawer& drawer, const YFrameShape& shape) {
  const std::int32_t w = shape.borderWidth;
  switch (shape.cornerType) {
    case kCornerRoundLeftLine: drawer.PaintShapeVerticalLines(shape, w, true, false); return true;
    case kCornerRoundRightLine: drawer.PaintShapeVerticalLines(shape, w, false, true); return true;
    case kCornerRoundLeftRightLine: drawer.PaintShapeVerticalLines(shape, w, true, true); return true;
    case kCornerRoundTopLine: drawer.PaintShapeHorizontalLines(shape, w, true, false); return true;
    case kCornerRoundBottomLine: drawer.PaintShapeHorizontalLines(shape, w, false, true); return true;
    case kCornerRoundTopBottomLine: drawer.PaintShapeHorizontalLines(shape, w, true, true); return true;
    default: return false;
  }
}

// A frame whose outer corners are quarter discs of the border width, each disc clipped to its
// w x w corner square; the scope puts the clip back however this ends.
void PaintRoundedFrame(YDrawer& drawer, const YFrameShape& shape) {
  const YRect& r = shape.rect;
  const std::int64_t w = shape.borderWidth;
  const std::int32_t radius = shape.borderWidth;
  YClipScope scope(drawer, RectAt(r.left, r.top, r.left + w - 1, r.top + w - 1), true);
  auto disc = [&](std::int64_t x, std::int64_t y) {
    if (!scope.IsEmpty()) drawer.FillCircle(PointAt(x, y), radius, shape.borderColor, shape.borderMode);
  };
  disc(r.left + w, r.top + w);
  scope.SetClip(RectAt(r.left, r.bottom - w + 1, r.left + w - 1, r.bottom), true);
  disc(r.left + w, r.bottom - w);
  scope.SetClip(RectAt(r.right - w + 1, r.bottom - w + 1, r.right, r.bottom), true);
  disc(r.right - w, r.bottom - w);
  scope.SetClip(RectAt(r.right - w + 1, r.top, r.right, r.top + w - 1), true);
  disc(r.right - w, r.top + w);
  scope.Restore();
  drawer.PaintShapeVerticalLines(shape, radius, true, true);
  drawer.PaintShapeHorizontalLines(shape, radius, true, true);
}

// A frame whose outer corners are cut off diagonally: row i of the top and bottom borders spans
// L + w - 1 - i to R - w + i. Only the rows that meet the clip rectangle are painted, so a huge
// border width costs no more than the clip's height.
void PaintCutFrame(YDrawer& drawer, const YFrameShape& shape) {
  const YRect& r = shape.rect;
  const std::int64_t w = shape.borderWidth;
  const YRect clip = drawer.GetClipRect();
  // The i whose top row T + i, or whose bottom row B - i, lies on a clip row.
  const std::int64_t visible[2][2] = {{std::int64_t{clip.top} - r.top, std::int64_t{clip.bottom} - r.top},
                                      {std::int64_t{r.bottom} - clip.bottom, std::int64_t{r.bottom} - clip.top}};
  for (std::int64_t i = NextVisibleStep(visible, 0); i <= w - 1; i = NextVisibleStep(visible, i + 1)) {
    const std::int64_t a = r.left + w - 1 - i;
    const std::int64_t b = r.right - w + i;
    drawer.FillRectangle(RectAt(std::min(a, b), r.top + i, std::max(a, b), r.top + i), shape.borderColor,
                         shape.borderMode);
    drawer.FillRectangle(RectAt(std::min(a, b), r.bottom - i, std::max(a, b), r.bottom - i), shape.borderColor,
                         shape.borderMode);
  }
  drawer.PaintShapeVerticalLines(shape, shape.borderWidth, true, true);
}

// Corners cut off by the corner size, with a one-pixel border: the octagon filled, then outlined
// as a closed polyline.
void PaintThinTriangle(YDrawer& drawer, const YFrameShape& shape) {
  const YRect& r = shape.rect;
  const std::int64_t c = shape.cornerSize;
  const std::array<YPoint, 9> outline = {
      PointAt(r.left, r.top + c),     PointAt(r.left, r.bottom - c),  PointAt(r.left + c, r.bottom),
      PointAt(r.right - c, r.bottom), PointAt(r.right, r.bottom - c), PointAt(r.right, r.top + c),
      PointAt(r.right - c, r.top),    PointAt(r.left + c, r.top),     PointAt(r.left, r.top + c)};
  const std::span<const YPoint> points(outline);
  if (IsVisible(shape.fillColor)) drawer.FillPolygon(points.first(8), shape.fillColor, shape.fillMode, YPoint{});
  if (IsVisible(shape.borderColor)) drawer.PolyLine(points, YPen{shape.borderColor, 1, shape.borderMode}, YPoint{});
}

// Corners cut off by the corner size with a border wider than one pixel: the inner octagon, the
// four cut corners as quadrilaterals, then the straight bars between them.
void PaintThickTriangle(YDrawer& drawer, const YFrameShape& shape) {
  const std::int64_t L = shape.rect.left;
  const std::int64_t T = shape.rect.top;
  const std::int64_t R = shape.rect.right;
  const std::int64_t B = shape.rect.bottom;
  const std::int64_t w = shape.borderWidth;
  const std::int64_t c = shape.cornerSize;
  if (IsVisible(shape.fillColor)) {
    const std::array<YPoint, 8> inside = {PointAt(L + w, T + c),         PointAt(L + w, B - c),
                                          PointAt(L + c, B - w),         PointAt(R - c, B - w),
                                          PointAt(R - w + 1, B - c),     PointAt(R - w + 1, T + c),
                                          PointAt(R - c, T + w - 1),     PointAt(L + c, T + w - 1)};
    drawer.FillPolygon(std::span<const YPoint>(inside), shape.fillColor, shape.fillMode, YPoint{});
  }
  if (!IsVisible(shape.borderColor)) return;
  const std::array<std::array<YPoint, 4>, 4> corners = {{
      {PointAt(L, T + c), PointAt(L + w, T + c), PointAt(L + c + 1, T + w), PointAt(L + c + 1, T)},
      {PointAt(L, B - c - 1), PointAt(L + w, B - c - 1), PointAt(L + c + 1, B - w), PointAt(L + c + 1, B)},
      {PointAt(R, B - c - 1), PointAt(R - w, B - c - 1), PointAt(R - c, B - w), PointAt(R - c, B)},
      {PointAt(R, T + c), PointAt(R - w, T + c), PointAt(R - c, T + w), PointAt(R - c, T)},
  }};
  for (const auto& corner : corners) {
    drawer.FillPolygon(std::span<const YPoint>(corner), shape.borderColor, shape.borderMode, YPoint{});
  }
  const std::int32_t inset = Saturated(c + 1);
  drawer.PaintShapeVerticalLines(shape, inset, true, true);
  drawer.PaintShapeHorizontalLines(shape, inset, true, true);
}
}  // namespace

void YDrawer::PaintShape(const YFrameShape& shape) {
  const bool border = IsVisible(shape.borderColor);
  if (!border && !IsVisible(shape.fillColor)) return;
  const std::int32_t w = shape.borderWidth;
  switch (ChoosePath(shape)) {
    case ShapePath::kRectangle:
      PaintPlainFill(*this, shape);
      if (!border || PaintLineBars(*this, shape)) return;
      if (w > 1) {
        PaintShapeVerticalLines(shape, 0, true, true);
        PaintShapeHorizontalLines(shape, w, true, true);
      } else {
        Rectangle(shape.rect, shape.borderColor, shape.borderMode);
      }
      return;
    case ShapePath::kWideBorder:
      PaintPlainFill(*this, shape);
      if (!border || PaintLineBars(*this, shape)) return;
      if (shape.cornerType == kCornerRoundExterior) PaintRoundedFrame(*this, shape);
      if (shape.cornerType == kCornerTriangleExterior) PaintCutFrame(*this, shape);
      return;
    case ShapePath::kRound:
      if (IsVisible(shape.fillColor)) FillRoundRectangle(shape.rect, shape.cornerSize, shape.fillColor, shape.fillMode);
      if (border) RoundRectangle(shape.rect, shape.cornerSize, shape.borderColor, shape.borderMode);
      return;
    case ShapePath::kThinTriangle: PaintThinTriangle(*this, shape); return;
    case ShapePath::kThickTriangle: PaintThickTriangle(*this, shape); return;
  }
}
