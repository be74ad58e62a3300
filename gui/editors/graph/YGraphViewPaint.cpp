// The graph view's painting and readouts: one consistent copy of the envelope taken under the
// shared lock, then everything drawn from it.
#include <algorithm>
#include <cmath>
#include <climits>

#include "dsp/curves/ControlPointTypeInfo.h"
#include "foundation/graphics/ColorWithAlpha.h"
#include "foundation/text/ValueTexts.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"
#include "gui/controls/display/YColorPair.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/editors/graph/GraphPointTypes.h"
#include "gui/editors/graph/YGraphView.h"

namespace {

using graph_points::HasCircle;

// Full-alpha ARGB, so selected and locked points keep these colours whatever colour the view
// itself has.
constexpr std::uint32_t kSelectedColor = 0xFF00FF00;
constexpr std::uint32_t kLockedColor = 0xFFFF0000;
constexpr std::int32_t kRubberBandColorIndex = 3;
// Widens the rubber band in curve units, so that a point lying exactly on its edge still counts as
// inside despite floating-point rounding.
constexpr double kBoxSlack = 1e-10;

// The brightest colour of the same hue for dark colours, black for bright ones; white for black.
std::uint32_t ContrastColor(std::uint32_t color) {
  const std::uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
  const std::uint32_t m = std::max({r, g, b});
  std::uint32_t rgb = 0;
  if (m == 0) {
    rgb = 0xFFFFFF;
  } else if (m < 128) {
    // Scales the channels until the largest is 255: 0x402000 has m = 64 and becomes 0xFF7F00. No
    // channel exceeds m, so none can spill into its neighbour's bits.
    rgb = (r * 255 / m) << 16 | (g * 255 / m) << 8 | (b * 255 / m);
  }
  // The alpha of the given colour is kept; only the RGB part is replaced.
  return (color & 0xFF000000) | rgb;
}

// A pixel coordinate rounded to the nearest whole pixel, when it is one.
bool RoundPixel(double value, std::int32_t& pixel) {
  // Halves go up: 2.5 becomes 3 and -2.5 becomes -2.
  const double rounded = std::floor(value + 0.5);
  // Casting a NaN, an infinity or an out-of-range double to int is undefined, so these are refused
  // first. On false the pixel keeps the caller's value, which PaintHandles relies on.
  if (!std::isfinite(rounded) || rounded <= double(INT_MIN) || rounded >= double(INT_MAX)) return false;
  pixel = static_cast<std::int32_t>(rounded);
  return true;
}

}  // namespace

YString YGraphEditor::GraphView::FormatReadoutAt(const YGraphEditor& editor, double x, double y) {
  double u = 0.0, v = 0.0, values[2];
  // Without a formatter, or when the pixel has no place in the view, the readout is empty, and
  // SetReadout then shows nothing.
  if (!editor.FormatReadout || !editor.PixelToView(x, y, u, v)) return YString();
  editor.ViewToRange(u, v, values);
  return editor.FormatReadout(editor, values);
}

YString YGraphEditor::GraphView::PointReadout(const YGraphEditor& editor, const YEnvelope& copy,
                                              std::int32_t index) const {
  // Checked here so that callers may pass an index one past the last point, as SetReadout does for
  // a segment's far end.
  if (index < 0 || index >= copy.GetCount()) return YString();
  const YControlPoint& point = copy.GetPoint(index);
  // The view's own Readout wins; otherwise the point goes through pixels back into the editor's
  // ranges and its formatter.
  if (Readout) return Readout(*this, point);
  return FormatReadoutAt(editor, XToPixel(point.X), YToPixel(point.Y));
}

void YGraphEditor::GraphView::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  YGraphEditor* editor = EditorOf(owner);
  if (editor == nullptr || envelope == nullptr || !mapped) return;
  if (!paintCopy) paintCopy = std::make_unique<YEnvelope>();
  {
    // The lock is held only for the copying: a writer never waits for the drawing, and the drawing
    // never sees half-changed points.
    YLocker locker = YLocker::Shared(envelope->Lock);
    if (envelope->GetCount() == 0) return;
    // Repaints without a change of the points (the readout following the pointer) keep the copy
    // they have and take only the flags, which selecting changes without a new stamp.
    if (paintCopySource != envelope || paintCopyStamp != envelope->ChangeStamp ||
        paintCopy->GetCount() != envelope->GetCount()) {
      paintCopy->Assign(*envelope);
      paintCopySource = envelope;
      paintCopyStamp = envelope->ChangeStamp;
    } else {
      // The condition above has established equal counts, so one index is valid in both envelopes.
      for (std::int32_t i = 0; i < envelope->GetCount(); ++i) paintCopy->GetPoint(i).Flags = envelope->GetPoint(i).Flags;
      paintCopy->MinX = envelope->MinX, paintCopy->MaxX = envelope->MaxX;
      paintCopy->MinY = envelope->MinY, paintCopy->MaxY = envelope->MaxY;
      paintCopy->BaseValue = envelope->BaseValue;
    }
    paintCopy->DrawingMode = envelope->DrawingMode;
    // Comes after the copy is up to date, because the samples and the curvature handles below are
    // computed from the curve and the copy together.
    RefreshCurve();
  }
  const YEnvelope& copy = *paintCopy;
  YClipScope frame(drawer, editor->FrameRect);
  if (frame.IsEmpty()) return;
  const YRect clip = drawer.GetClipRect();
  const YRect& plot = editor->PlotRect;
  const std::uint32_t color = GetColor(drawer);
  const std::int32_t g = std::max(plot.left, clip.left), h = std::min(plot.right, clip.right);
  // Both ends are inclusive: h equal to g is still one visible column, and only h below g means
  // there is nothing to draw.
  if (h < g) return;
  const YRect rows{g, std::max(plot.top, clip.top), h, std::min(plot.bottom, clip.bottom)};

  // One block evaluation per column.
  const std::int32_t n = h - g + 1;
  // Sample 0 belongs to column g, so column c is found at c - g. With g = 10 and h = 14 there are
  // five samples.
  samples.resize(static_cast<std::size_t>(n));
  const double x0 = PixelToX(*editor, g, false);
  const double step = (PixelToX(*editor, h, false) - x0) / n;
  curve.FillRamp(samples.data(), x0, step, n);

  // The order is the stacking: area, curve, rubber band, then handles on top.
  if (HasViewFlag(FillUnderCurve)) PaintArea(drawer, g, rows, color);
  PaintCurve(drawer, g, h, plot.right, color);
  // In drawing mode, or when the view takes no input, there are no handles and the hover hint is
  // left alone.
  if (copy.DrawingMode || (Flags & kTakesInput) == 0) return;

  double box[4] = {0.0, 0.0, 0.0, 0.0};
  bool boxLive = false;
  for (const DragState& state : DragStates) boxLive = boxLive || (state.IsActive() && state.kind == RubberBand);
  if (boxLive) {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // If a corner doesn't fit a pixel the rectangle is not drawn, but the box below still marks
    // the points it covers.
    if (RoundPixel(XToPixel(RubberBandRect[0]), x1) && RoundPixel(YToPixel(RubberBandRect[1]), y1) &&
        RoundPixel(XToPixel(RubberBandRect[2]), x2) && RoundPixel(YToPixel(RubberBandRect[3]), y2)) {
      // The band can be dragged in any direction, so its corners are put in order before drawing.
      const YRect ordered{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
      const std::uint32_t fill = drawer.GetStyleColor(kRubberBandColorIndex);
      // The style colour's alpha is scaled by 50/256: 255 gives 256 * 50 / 256 = 50.
      drawer.FillRectangle(ordered, ColorWithAlpha(fill, ((fill >> 24) + 1) * 50 / 256), kPaintAlphaBlend);
      drawer.Rectangle(ordered, 0xFF030000, kPaintAlphaBlend);
    }
    // The box stays in curve coordinates, ordered as left, low, right, high, since PaintHandles
    // compares it with the points directly.
    box[0] = std::min(RubberBandRect[0], RubberBandRect[2]) - kBoxSlack;
    box[1] = std::min(RubberBandRect[1], RubberBandRect[3]) - kBoxSlack;
    box[2] = std::max(RubberBandRect[0], RubberBandRect[2]) + kBoxSlack;
    box[3] = std::max(RubberBandRect[1], RubberBandRect[3]) + kBoxSlack;
  }
  {
    YClipScope layer(drawer, editor->LayerRect);
    if (!layer.IsEmpty()) PaintHandles(*editor, drawer, color, box, boxLive);
  }
  // Runs even when the layer is clipped away entirely, because the readout doesn't depend on the
  // handles being painted.
  SetReadout(*editor);
}

void YGraphEditor::GraphView::PaintArea(YDrawer& drawer, std::int32_t g, const YRect& rows, std::uint32_t color) {
  YClipScope area(drawer, rows);
  if (area.IsEmpty()) return;
  const YEnvelope& copy = *paintCopy;
  // The range may be stored reversed, and std::clamp requires its low bound not to exceed the high
  // one.
  const double low = std::min(copy.MinY, copy.MaxY), high = std::max(copy.MinY, copy.MaxY);
  fillPoints.SetCount(static_cast<std::int32_t>(samples.size()));
  for (std::int32_t k = 0; k < fillPoints.GetCount(); ++k) {
    // A sample that is not finite falls to the low edge, so the area has a usable point for each
    // column.
    const double value = std::isfinite(samples[k]) ? std::clamp(samples[k], low, high) : low;
    fillPoints[k] = YPointF{double(g + k), YToPixel(value)};
  }
  std::int32_t base = 0;
  // The base is held within the range too, so a base value outside it fills from the nearest edge.
  if (!RoundPixel(YToPixel(std::clamp(copy.BaseValue, low, high)), base)) return;
  const std::uint32_t alpha = std::min<std::uint32_t>(((color >> 24) + 1) * 100 / 256, 127);
  YColorPair brush(ColorWithAlpha(color, alpha), ColorWithAlpha(color, alpha));
  drawer.PaintHorizontalGraph(fillPoints, base, brush, kPaintAlphaBlend, YPoint{});
}

void YGraphEditor::GraphView::PaintCurve(YDrawer& drawer, std::int32_t g, std::int32_t h, std::int32_t plotRight,
                                         std::uint32_t color) {
  const YEnvelope& copy = *paintCopy;
  // Full alpha 255 becomes 256 * 200 / 256 = 200, the same strength PaintHandles gives its lines.
  const YPen pen{ColorWithAlpha(color, ((color >> 24) + 1) * 200 / 256), drawer.ScaleX(2), kPaintAlphaBlend};
  // A view that takes input draws its segments through the points themselves, so the curve meets
  // the handles; others use the column samples alone.
  const bool exact = (Flags & kTakesInput) != 0;
  // Valid only for columns g to h; callers clamp before asking.
  const auto sample = [&](std::int32_t column) { return YToPixel(samples[static_cast<std::size_t>(column - g)]); };
  const std::int32_t count = copy.GetCount();
  // One point alone: a flat run across the visible columns.
  if (count == 1) {
    for (std::int32_t c = g; c <= h; ++c) drawer.LineToF(YPointF{double(c), sample(c)}, pen);
    drawer.LineToF();
    return;
  }
  for (std::int32_t i = 0; i + 1 < count; ++i) {
    std::int32_t a = 0, b = 0;
    if (!RoundPixel(XToPixel(copy.GetPoint(i).X), a) || !RoundPixel(XToPixel(copy.GetPoint(i + 1).X), b)) continue;
    if (b < 0 || a >= plotRight) continue;
    // Clamping keeps the sample lookups in bounds. With g = 10, h = 50 and a segment from -5 to
    // 20, columns 10 to 20 are drawn.
    const std::int32_t j = std::clamp(a, g, h), e = std::clamp(b, g, h);
    // a equals j only when the segment's start is a visible column; a start cut off at the left
    // takes the sample at g instead.
    if (exact && a == j) {
      drawer.LineToF(YPointF{double(a), YToPixel(copy.GetPoint(i).Y)}, pen);
    } else {
      drawer.LineToF(YPointF{double(j), sample(j)}, pen);
    }
    for (std::int32_t c = j + 1; c <= e; ++c) drawer.LineToF(YPointF{double(c), sample(c)}, pen);
    // Ends on the next point at its unrounded position. Two points in the same column skip the
    // loop above, and this line alone draws the vertical jump.
    if (exact) drawer.LineToF(YPointF{XToPixel(copy.GetPoint(i + 1).X), YToPixel(copy.GetPoint(i + 1).Y)}, pen);
    drawer.LineToF();
  }
}

void YGraphEditor::GraphView::PaintHandles(YGraphEditor& editor, YDrawer& drawer, std::uint32_t color,
                                           const double (&box)[4], bool boxLive) {
  YEnvelope& copy = *paintCopy;
  const std::uint32_t line = ColorWithAlpha(color, ((color >> 24) + 1) * 200 / 256);
  const std::int32_t s3 = Scale(editor, 3, false), s4 = Scale(editor, 4, false), s8 = Scale(editor, 8, false);
  // Half sizes around a centre: s3 = 3 gives t = 1, a bar from Q - 1 to Q + 1.
  const std::int32_t t = s3 / 2, k = Scale(editor, 10, false) / 2;
  const std::int32_t count = copy.GetCount();
  for (std::int32_t i = 0; i < count; ++i) {
    const YControlPoint& point = copy.GetPoint(i);
    std::int32_t P = 0, Q = 0;
    if (!RoundPixel(XToPixel(point.X), P) || !RoundPixel(YToPixel(point.Y), Q)) continue;
    // A lone point has no neighbour to smooth towards, so it gets only its circle.
    if (count >= 2) {
      const SmoothingBounds ends = GetSmoothingHandles(copy, i);
      // Both start at the point itself, so a handle that fails to round falls back to the minimum
      // reach below.
      std::int32_t l = P, r = P;
      RoundPixel(XToPixel(ends.left), l);
      RoundPixel(XToPixel(ends.right), r);
      // Each arm reaches at least s8 from the point. With P = 100 and s8 = 8, a handle at 97 is
      // drawn at 92, one at 60 stays at 60.
      const std::int32_t L = std::min(l, P - s8), R = std::max(r, P + s8);
      drawer.FillRectangle({L, Q - t, R, Q + t}, line, kPaintAlphaBlend);
      drawer.FillRectangle({L - t, Q - k, L + t, Q + k}, line, kPaintAlphaBlend);
      drawer.FillRectangle({R - t, Q - k, R + t, Q + k}, line, kPaintAlphaBlend);
    }
    // Previews the selection while the band is dragged; the point's flags are not touched here.
    const bool inBox = boxLive && box[0] <= point.X && point.X <= box[2] && box[1] <= point.Y && point.Y <= box[3];
    std::uint32_t fill = line;
    if ((point.Flags & YControlPoint::Selected) != 0 || inBox) {
      // Selection takes precedence, so a point both selected and locked shows as selected.
      fill = kSelectedColor;
    } else if ((point.Flags & YControlPoint::Locked) != 0 || point.HasFixedXY()) {
      fill = kLockedColor;
    }
    drawer.FillCircle({P, Q}, s3, fill, kPaintAlphaBlend);
  }
  const std::uint32_t inside = ContrastColor(line);
  // A second pass, so the curvature circles lie above the handles of every point. Circle i belongs
  // to the segment from point i to i + 1.
  for (std::int32_t i = 0; i + 1 < count; ++i) {
    if (!HasCircle(copy.GetPoint(i).Type)) continue;
    const CurvatureHandle handle = GetCurvatureHandle(copy, curve, i);
    const double px = XToPixel(handle.x), py = YToPixel(handle.y);
    // The limit keeps the casts below within int range and leaves room for adding the radius.
    if (!std::isfinite(px) || !std::isfinite(py) || std::fabs(px) > 1e9 || std::fabs(py) > 1e9) continue;
    const YPoint centre{static_cast<std::int32_t>(px), static_cast<std::int32_t>(py)};
    drawer.FillCircle(centre, s4, inside, kPaintAlphaBlend);
    drawer.Circle(centre, s4, line, kPaintAlphaBlend);
  }
}

void YGraphEditor::GraphView::SetReadout(YGraphEditor& editor) {
  const YEnvelope& copy = *paintCopy;
  const DragState& mouse = DragStates[0];
  YString text;
  // The drag's index may no longer fit the copy if points have gone since it was set, so it is
  // checked before use.
  const bool inside = mouse.index >= 0 && mouse.index < copy.GetCount();
  if (!mouse.IsActive()) {
    // With no drag under way, the readout follows whatever point lies beneath the pointer.
    const std::int32_t hit = HitPoint(editor, false, editor.MousePos.x, editor.MousePos.y);
    if (hit >= 0 && hit < copy.GetCount()) text = PointReadout(editor, copy, hit);
  } else if (mouse.kind == RubberBand) {
    text = YFormatter(YString::Literal("{0}, {1}\n{2}, {3}"))
               .ArgString(editor.X.Format(editor, RubberBandRect[0]))
               .ArgString(editor.Y.Format(editor, RubberBandRect[1]))
               .ArgString(editor.X.Format(editor, RubberBandRect[2]))
               .ArgString(editor.Y.Format(editor, RubberBandRect[3]))
               .GetResult();
  } else if (!inside) {
  } else if (mouse.kind == CurvatureDrag) {
    text = copy.GetPoint(mouse.index).GetCurvatureText();
  } else if (mouse.kind == SegmentDrag) {
    text = YFormatter(YString::Literal("A = {0}\nB = {1}"))
               .ArgString(PointReadout(editor, copy, mouse.index))
               .ArgString(PointReadout(editor, copy, mouse.index + 1))
               .GetResult();
  } else if (mouse.kind == SmoothLeft) {
    text = PercentToText(copy.GetPoint(mouse.index).SmoothX1);
  } else if (mouse.kind == SmoothRight) {
    text = PercentToText(copy.GetPoint(mouse.index).SmoothX2);
  } else {
    text = PointReadout(editor, copy, mouse.index);
  }
  // An empty text leaves any hint already set as it is instead of clearing it.
  if (!text.IsEmpty()) editor.SetHoverHint(text, editor.HoverHintColor);
}
