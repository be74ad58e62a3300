/*
 * Draws a draggable value line with its label and turns pointer input into changes of the bound
 * value. UpdateMapping has to run first: it stores the plot and the axis mappings and decides
 * whether the marker is usable, which painting, hit testing and dragging rely on. GetLinePixel
 * goes from value to screen, and a drag goes back through FromScreen and PositionToValue. The
 * label box left by the last paint is also a grab area, so hit testing depends on what was
 * painted.
 */
#include "gui/controls/display/YValueMarker.h"

#include <algorithm>
#include <cmath>

#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/windows/CursorKinds.h"
#include "gui/windows/YInputEvent.h"

namespace {

// The right and bottom edges count as inside. A hidden label's box {0, 0, -1, -1} still contains
// no point, as no x is both at least 0 and at most -1.
bool Inside(const YRect& rect, YPoint point) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

// Rectangles that don't meet give a reversed result, such as left 20 and right 10, so the caller
// has to test IsEmpty before using it.
YRect Intersection(const YRect& a, const YRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

std::int32_t RoundToPixel(double value) { return static_cast<std::int32_t>(std::lround(value)); }

}  // namespace

YValueMarker::YValueMarker(bool isVertical) : vertical(isVertical) { Opacity = 0.9f; }

YString YValueMarker::ValueToText(double value, YDisplayElementOwner& owner) const { return owner.GetValueText(value); }

void YValueMarker::GetDataRange(double& xMinimum, double& xMaximum, double& yMinimum, double& yMaximum) const {
  xMinimum = XMinimum;
  xMaximum = XMaximum;
  yMinimum = YMinimum;
  yMaximum = YMaximum;
}

void YValueMarker::UpdateMapping(YDisplayElementOwner& owner) {
  MapOntoPlot(owner, XMinimum, XMaximum, YMinimum, YMaximum, plot, x, y);
  // An empty range or plot maps nothing: such a marker paints and hits nothing.
  const Mapping& across = Across();
  // Only the axis across the line is tested: a vertical marker needs no usable y scale, a
  // horizontal one no usable x scale.
  mapped = !plot.IsEmpty() && std::isfinite(across.scale) && std::isfinite(across.inverseScale) && across.scale != 0.0;
}

// Dereferences Value without a check, so callers first make sure that there is a value and a
// mapping.
double YValueMarker::GetLinePixel() const {
  const Mapping& across = Across();
  return (ValueToPosition(*Value) + across.offset) * across.scale + across.origin;
}

void YValueMarker::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  if (Value == nullptr || !mapped) return;
  const YRect previous = drawer.GetClipRect();
  const YRect clip = Intersection(previous, plot);
  // Leaves before the clip is changed, so there is nothing to restore on this path.
  if (clip.IsEmpty()) return;
  drawer.SetClipRect(clip);
  const std::uint32_t color = GetColor(drawer);
  const double pixel = GetLinePixel();
  const YPen pen{color, ThickLine ? drawer.ScaleX(3) : 1, kPaintAlphaBlend};
  if (vertical) {
    drawer.LineToF(YPointF{pixel, static_cast<double>(plot.top)}, YPointF{pixel, static_cast<double>(plot.bottom)}, pen);
  } else {
    drawer.LineToF(YPointF{static_cast<double>(plot.left), pixel}, YPointF{static_cast<double>(plot.right), pixel}, pen);
  }
  // The hint is renewed by painting, so it follows a drag through the Invalidate call at each
  // move.
  if (IsDragging() && ShowDragHint) owner.SetHint(ValueToText(*Value, owner));
  const std::int32_t line = RoundToPixel(pixel);
  PaintLabel(drawer, vertical ? YRect{line, plot.top, line, plot.bottom} : YRect{plot.left, line, plot.right, line},
             vertical);
  drawer.SetClipRect(previous);
}

// Works with inclusive edges and a line rectangle that has no thickness. For a vertical line at x
// 100 and a text 30 wide, w is 32: side 0 gives 84 to 115, side -1 gives 68 to 100 and side 1
// gives 100 to 132.
YValueMarker::LabelShape YValueMarker::PlaceLabel(const YRect& line, bool vertical, std::int32_t side, double position,
                                                  std::int32_t tw, std::int32_t th) {
  LabelShape shape;
  std::int32_t left = line.left, top = line.top, right = line.right, bottom = line.bottom;
  if (vertical) {
    const std::int32_t w = tw + 2, h = th + 8;
    if (side == 0) {
      left = line.left - w / 2;
      right = left + tw + 1;
    } else if (side == -1) {
      left = line.left - w;
    } else {
      right = line.right + w;
    }
    if (position == 0.0) {
      bottom = line.top + th + 7;
    } else if (position == 1.0) {
      top = line.bottom - th - 7;
    } else {
      // Between the ends the box is centred on its position: for a line from 0 to 199, text height
      // 12 and position 0.5, top is 0 - 10 + 100 = 90 and bottom is 109. Only exactly 0 and 1 sit
      // flush with an end; a position close to them can reach past it, where Paint's clip cuts it
      // off.
      top = line.top - h / 2 + RoundToPixel(position * (line.bottom - line.top + 1));
      bottom = top + th + 7;
    }
    shape.box = {left, top, right, bottom};
    return shape;
  }
  const std::int32_t h = th + 2, w = tw + 8;
  if (side == -1) {
    bottom = line.bottom + h;
  } else if (side == 0) {
    top = line.top - h / 2;
    bottom = top + th + 1;
  } else if (side == 1) {
    top = line.top - h;
  }
  // The slanted ends reach half the box height beyond the box. With text height 12, side 0 and the
  // line at y 50, the box runs from 43 to 56, so hw is 7 and the tip lies at y 49.
  const std::int32_t hw = (bottom - top + 1) / 2;
  const std::int32_t mid = (top + bottom) / 2;
  const bool known = side >= -1 && side <= 1;
  const std::int32_t shapeSide = known ? side : 0;
  using P = YPoint;
  // At either end of the line only the inner edge is slanted; the outer edge stays straight
  // against the plot's border. On sides -1 and 1 the outline is widest where it touches the line.
  if (position == 0.0) {
    right = left + tw + 7;
    const std::int32_t L = left, T = top, R = right, B = bottom;
    if (shapeSide == -1) shape.polygon = {P{L, T}, P{L, B}, P{R, B}, P{R + hw, T}};
    if (shapeSide == 0) shape.polygon = {P{L, T}, P{L, B}, P{R, B}, P{R + hw, mid}, P{R, T}};
    if (shapeSide == 1) shape.polygon = {P{L, T}, P{L, B}, P{R + hw, B}, P{R, T}};
  } else if (position == 1.0) {
    left = right - tw - 7;
    const std::int32_t L = left, T = top, R = right, B = bottom;
    if (shapeSide == -1) shape.polygon = {P{R, T}, P{R, B}, P{L, B}, P{L - hw, T}};
    if (shapeSide == 0) shape.polygon = {P{R, T}, P{R, B}, P{L, B}, P{L - hw, mid}, P{L, T}};
    if (shapeSide == 1) shape.polygon = {P{R, T}, P{R, B}, P{L - hw, B}, P{L, T}};
  } else {
    left = line.left - w / 2 + RoundToPixel(position * (line.right - line.left + 1));
    right = left + w;
    const std::int32_t L = left, T = top, R = right, B = bottom;
    if (known && side == -1) shape.polygon = {P{L, B}, P{R, B}, P{R + hw, T}, P{L - hw, T}};
    if (known && side == 0) shape.polygon = {P{L, B}, P{R, B}, P{R + hw, mid}, P{R, T}, P{L, T}, P{L - hw, mid}};
    if (known && side == 1) shape.polygon = {P{L, T}, P{R, T}, P{R + hw, B}, P{L - hw, B}};
  }
  shape.box = {left, top, right, bottom};
  return shape;
}

void YValueMarker::PaintLabel(YDrawer& drawer, const YRect& line, bool isVertical) {
  if ((Flags & kShowsLabel) == 0 || Label.IsEmpty()) {
    // Clears the box of an earlier paint, or the place of a label no longer shown could still be
    // grabbed.
    LabelRect = {0, 0, -1, -1};
    return;
  }
  const YFont* font = drawer.GetStyleFont(-1);
  const std::uint32_t fill = GetColor(drawer);
  const std::int32_t textWidth = font != nullptr ? font->GetTextWidth(Label) : 0;
  const std::int32_t textHeight = font != nullptr ? static_cast<std::int32_t>(std::ceil(font->Height)) : 0;
  const LabelShape shape = PlaceLabel(line, isVertical, LabelSide, LabelPosition, textWidth, textHeight);
  const YRect& box = shape.box;
  if (isVertical) {
    drawer.FillRectangle({box.left - 2, box.top - 1, box.right + 2, box.bottom + 1}, fill, kPaintAlphaBlend);
  } else if (!shape.polygon.empty()) {
    drawer.FillPolygon(std::span<const YPoint>(shape.polygon), fill, kPaintAlphaBlend, YPoint{});
  }
  // Only the box is kept for hit testing, so the slanted tips of the polygon don't count as part
  // of the label.
  LabelRect = box;
  // The weights add up to 65535 and the limit is 2^23, about half of the full range: grey 128
  // gives 8388480 and white text, grey 129 gives 8454015 and black text. The text takes over the
  // alpha of the fill.
  const std::uint32_t luma =
      ((fill >> 16) & 0xFF) * 19595u + ((fill >> 8) & 0xFF) * 38469u + (fill & 0xFF) * 7471u;
  const std::uint32_t text = (fill & 0xFF000000u) | (luma >= (1u << 23) ? 0x000000u : 0xFFFFFFu);
  drawer.AlignedTextOut(font, box, Label, 0x19, text, kPaintAlphaBlend);
}

bool YValueMarker::IsNearLine(YDisplayElementOwner& owner, YPoint point) const {
  if (Inside(LabelRect, point)) return true;
  const double pixel = GetLinePixel();
  const std::int32_t across = vertical ? point.x : point.y;
  const std::int32_t reach = vertical ? owner.ScaleX(8) : owner.ScaleY(8);
  // The limit itself is outside: a reach of 8 accepts distances up to 7 pixels.
  return std::fabs(std::trunc(pixel) - across) < reach;
}

bool YValueMarker::OnEvent(YDisplayElementOwner& owner, const YInputEvent& event) {
  if (Value == nullptr || !mapped) return false;
  const YPoint origin = owner.GetOrigin();
  // Event positions are made relative to the owner's origin, to match the coordinates of the plot
  // and the label box.
  const YPoint point{event.x - origin.x, event.y - origin.y};
  switch (event.type) {
    case YInputEvent::kLeftDown: {
      if (!IsNearLine(owner, point)) return false;
      lastPointer = point;
      // Keeps the distance between pointer and line so that the line doesn't jump when grabbed: a
      // line at 120 pressed at 117 stores 3, and a move to 140 puts it at 143.
      grabOffset = RoundToPixel(GetLinePixel()) - (vertical ? point.x : point.y);
      DragPointer = event.touchSlot;
      fineDrag = (event.modifiers & YInputEvent::kControl) != 0;
      return true;
    }
    case YInputEvent::kLeftUp:
      // Only the pointer that began the drag can end it; releases of other touch slots are left
      // unhandled.
      if (!IsDragging() || event.touchSlot != DragPointer) return false;
      DragPointer = -1;
      return true;
    case YInputEvent::kMouseMove:
      break;
    default:
      return false;
  }
  if (!IsDragging() || event.touchSlot != DragPointer) return false;
  // Read again at each move, so Ctrl can be pressed or let go in the middle of a drag.
  fineDrag = (event.modifiers & YInputEvent::kControl) != 0;
  const Mapping& across = Across();
  if (fineDrag) {
    // Moving right or up raises the position: 10 pixels add 0.002. The step is relative to the
    // current value, not to the pointer's place on the axis.
    const double step = vertical ? (lastPointer.x - point.x) * -kFineStep : (lastPointer.y - point.y) * kFineStep;
    *Value = PositionToValue(std::clamp(step + ValueToPosition(*Value), 0.0, 1.0));
    // After a successful warp the next step is measured from the old spot again, so a fine drag
    // isn't stopped by the screen edge. Otherwise the current point becomes the new base, or the
    // same movement would be counted twice.
    if (!(point == lastPointer)) {
      YPoint warped = lastPointer;
      // Touch pointers are not warped.
      if (event.touchSlot > 0 || !owner.SetCursorPosition(warped)) warped = point;
      lastPointer = warped;
    }
  } else {
    const std::int32_t pixel = (vertical ? point.x : point.y) + grabOffset;
    const double position = across.FromScreen(pixel);
    // The mapping's limits may come in either order, while std::clamp requires the lower one
    // first.
    const double low = std::min(across.clampMinimum, across.clampMaximum);
    const double high = std::max(across.clampMinimum, across.clampMaximum);
    *Value = PositionToValue(std::clamp(position, low, high));
    // Kept current in a coarse drag too, so that switching to fine dragging starts from here
    // without a jump.
    lastPointer = point;
  }
  owner.Invalidate();
  YValueMarkerChange change;
  change.marker = this;
  // Handlers run before this returns and find the new value already stored. The event is raised
  // for each handled move, even when clamping left the value as it was.
  Changed.ExecuteImmediately(change);
  return true;
}

std::int32_t YValueMarker::GetCursorShape(YDisplayElementOwner& owner, YPoint point) {
  const std::int32_t shape = vertical ? kCursorLeftRight : kCursorUpDown;
  // During a drag the shape holds wherever the pointer is, even away from the line.
  if (IsDragging()) return fineDrag ? kCursorHidden : shape;
  if (Value == nullptr || !mapped) return -1;
  return IsNearLine(owner, point) ? shape : -1;
}
