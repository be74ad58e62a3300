// The input side of the graph editor: the editor's own Alt drags and double clicks, then the
// graphs, then the wheel and the arrow keys; the cursor; zoom steps; snapping to the grid.
#include <algorithm>
#include <cmath>

#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/display/YDisplayElement.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/controls/standard/YZoomer.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/windows/CursorKinds.h"
#include "gui/windows/YInputEvent.h"

namespace {

// In view fractions: a drag rectangle with a side shorter than this does not zoom.
constexpr double kSmallestRect = 1e-10;
// Snap values closer together than this count as equal, both in the sort and in the search of
// Snap.
constexpr double kEqualSnapValues = 1e-10;

bool Held(const YInputEvent& event, std::uint8_t modifier) { return (event.modifiers & modifier) != 0; }

// Alt without Ctrl and Shift.
bool AltOnly(const YInputEvent& event) {
  return Held(event, YInputEvent::kAlt) && !Held(event, YInputEvent::kControl) && !Held(event, YInputEvent::kShift);
}

}  // namespace

// Turns the event's coordinates into ones relative to the control, the system in which PlotRect is
// kept.
YPoint YGraphEditor::EventPoint(const YInputEvent& event) const {
  const YPoint origin = GetWindowPosition();
  return {event.x - origin.x, event.y - origin.y};
}

// Linear map from pixels to view coordinates. With a plot from 100 to 300, ViewMin 0.2 and a span
// of 0.5, x = 200 gives 0.2 + 100 * 0.5 / 200 = 0.45. Points outside the plot are extrapolated,
// not clamped, so callers that need a hit inside the plot must test for it themselves.
bool YGraphEditor::PixelToView(double x, double y, double& u, double& v) const {
  const YRect& plot = PlotRect;
  // A plot without extent on an axis maps nothing.
  if (plot.right <= plot.left || plot.bottom <= plot.top) return false;
  u = X.ViewMin.Get() + (x - plot.left) * X.ViewSpan() / (plot.right - plot.left);
  // Pixel rows grow downwards and v grows upwards, so v is measured from the bottom edge.
  v = Y.ViewMin.Get() + (plot.bottom - y) * Y.ViewSpan() / (plot.bottom - plot.top);
  return std::isfinite(u) && std::isfinite(v);
}

// The inverse of PixelToView, neither clamped nor rounded. With a zero span it returns false and
// leaves x and y untouched.
bool YGraphEditor::ViewToPixel(double u, double v, double& x, double& y) const {
  const YRect& plot = PlotRect;
  const double spanX = X.ViewSpan(), spanY = Y.ViewSpan();
  if (spanX == 0.0 || spanY == 0.0) return false;
  x = plot.left + (u - X.ViewMin.Get()) * (plot.right - plot.left) / spanX;
  y = plot.bottom - (v - Y.ViewMin.Get()) * (plot.bottom - plot.top) / spanY;
  return true;
}

// View fraction 0 gives the range's minimum and 1 its maximum: a range of -10 to 30 at 0.25 gives
// 0.
void YGraphEditor::ViewToRange(double u, double v, double (&values)[2]) const {
  values[0] = X.Range.minimum + (X.Range.maximum - X.Range.minimum) * u;
  values[1] = Y.Range.minimum + (Y.Range.maximum - Y.Range.minimum) * v;
}

namespace {

bool Inside(const YRect& plot, YPoint point) {
  return plot.left <= point.x && point.x <= plot.right && plot.top <= point.y && point.y <= plot.bottom;
}

}  // namespace

// The first stage that claims the event ends the chain. The handlers report this through the flag,
// as their return value is the result for the caller.
std::int32_t YGraphEditor::OnEvent(YInputEvent* event) {
  const YPoint point = EventPoint(*event);
  bool handled = false;
  std::int32_t result = HandleEditorDrags(*event, point, handled);
  if (handled) return result;

  if (!PlotRect.IsEmpty()) {
    // A graph may remove itself while it handles the event: walk a copy.
    const std::vector<YDisplayElement*> graphs = Graphs;
    for (YDisplayElement* graph : graphs) {
      if (!graph->TakesInput()) continue;
      if (graph->OnEvent(*this, *event)) return 1;
    }
  }

  result = HandleWheelAndKeys(*event, point, handled);
  if (handled) return result;
  return YGraphEditorBase::OnEvent(event);
}

// A press stores the grab point in DragRect and sets one of two option flags; moves and the
// release read these flags to know which drag is running. Without a zoom option on either axis
// nothing is claimed.
std::int32_t YGraphEditor::HandleEditorDrags(YInputEvent& event, YPoint point, bool& handled) {
  handled = false;
  if (!HasOption(kZoomX) && !HasOption(kZoomY)) return 0;
  double u = 0.0, v = 0.0;
  const bool mapped = PixelToView(point, u, v);
  const bool inside = mapped && Inside(PlotRect, point);
  switch (event.type) {
    case YInputEvent::kLeftDown:
      // Ctrl is not tested here because it only picks the kind of drag: with it the view scrolls,
      // without it a rectangle is drawn.
      if (!Held(event, YInputEvent::kAlt) || Held(event, YInputEvent::kShift) || !inside) return 0;
      // Both corners start at the press, so a click without a move leaves an empty rectangle,
      // which FinishRectZoom drops.
      DragRect[0] = DragRect[2] = u;
      DragRect[1] = DragRect[3] = v;
      SetOption(Held(event, YInputEvent::kControl) ? kScrollDragActive : kRectZoomActive, true);
      Invalidate();
      handled = true;
      return 1;
    case YInputEvent::kLeftUp: {
      Invalidate();
      // A scroll drag ends here without claiming the release, so the graphs still get to see it;
      // only a rectangle zoom keeps it for itself.
      SetOption(kScrollDragActive, false);
      if (!HasOption(kRectZoomActive)) return 0;
      SetOption(kRectZoomActive, false);
      FinishRectZoom();
      handled = true;
      return 1;
    }
    case YInputEvent::kLeftDoubleClick:
      if (!AltOnly(event) || !inside) return 0;
      ZoomOutAt(point, 3);
      handled = true;
      return 1;
    case YInputEvent::kRightDoubleClick:
      if (!AltOnly(event) || !inside) return 0;
      ZoomInAt(point, 3);
      handled = true;
      return 1;
    case YInputEvent::kMouseMove:
      // Crosshair and readout are painted from the mouse position, so a move needs a repaint even
      // if nobody claims it.
      if (HasOption(kMouseReadout) || HasOption(kCrosshairX) || HasOption(kCrosshairY)) Invalidate();
      // Only a valid mapping is required, not a point inside the plot, so a drag goes on when the
      // mouse leaves it.
      if (!mapped) return 0;
      if (HasOption(kScrollDragActive)) {
        ScrollDragStep(point, u, v);
        handled = true;
        return 1;
      }
      if (HasOption(kRectZoomActive)) {
        DragRect[2] = u;
        DragRect[3] = v;
        Invalidate();
        handled = true;
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

void YGraphEditor::FinishRectZoom() {
  const double x0 = std::min(DragRect[0], DragRect[2]);
  const double x1 = std::max(DragRect[0], DragRect[2]);
  const double y0 = std::min(DragRect[1], DragRect[3]);
  const double y1 = std::max(DragRect[1], DragRect[3]);
  // Written as negated comparisons so that NaN is rejected too.
  if (!(x1 - x0 >= kSmallestRect) || !(y1 - y0 >= kSmallestRect)) return;
  X.Zoomer->SetRange(X.Zoomer->GetMinimum(), X.Zoomer->GetMaximum(), x0, x1 - x0, false);
  // The vertical zoomer counts from the top while v counts from the bottom. A rectangle from 0.2
  // to 0.5 becomes position 1 - 0.5 = 0.5 with size 0.3.
  Y.Zoomer->SetRange(Y.Zoomer->GetMinimum(), Y.Zoomer->GetMaximum(), 1.0 - y1, y1 - y0, false);
  SyncViewFromZoomers();
}

void YGraphEditor::ScrollDragStep(YPoint point, double u, double v) {
  // The value grabbed at the press stays under the mouse.
  const double x = X.Zoomer->GetScrollPosition() + DragRect[0] - u;
  if (x != X.Zoomer->GetScrollPosition()) X.Zoomer->SetPosition(x, false);
  const double y = Y.Zoomer->GetScrollPosition() + v - DragRect[1];
  if (y != Y.Zoomer->GetScrollPosition()) Y.Zoomer->SetPosition(y, false);
  SyncViewFromZoomers();
  // The grab point in the new view, so that the next move goes on from here.
  if (PixelToView(point, u, v)) {
    DragRect[0] = u;
    DragRect[1] = v;
  }
}

// The wheel zooms at the mouse, or scrolls across with Shift and up or down with Ctrl; Shift wins
// if both are held. With Alt the event is left to the base class.
std::int32_t YGraphEditor::HandleWheelAndKeys(YInputEvent& event, YPoint point, bool& handled) {
  handled = false;
  if (event.type == YInputEvent::kWheel) {
    if (Held(event, YInputEvent::kAlt)) return 0;
    const std::int32_t delta = event.wheelDelta;
    const std::int32_t steps = YInputEvent::WheelNotches(delta);
    handled = true;
    if (Held(event, YInputEvent::kShift)) {
      X.Zoomer->Scroll(steps, true);
    } else if (Held(event, YInputEvent::kControl)) {
      Y.Zoomer->Scroll(steps, true);
    } else if (delta > 0) {
      ZoomInAt(point, 3);
    } else if (delta < 0) {
      ZoomOutAt(point, 3);
    }
    return 1;
  }
  // The four arrow keys have consecutive codes, left, up, right, down, so one range test finds
  // them.
  const bool arrow = event.key >= virtual_keys::kLeft && event.key <= virtual_keys::kDown;
  if (event.type == YInputEvent::kKeyUp && arrow) {
    // Arrow releases are claimed as well, so they do not reach the base class.
    handled = true;
    return 1;
  }
  if (event.type != YInputEvent::kKeyDown || !arrow) return 0;
  const bool horizontal = event.key == virtual_keys::kLeft || event.key == virtual_keys::kRight;
  YZoomer* zoomer = horizontal ? X.Zoomer : Y.Zoomer;
  if (zoomer == nullptr || !zoomer->HasFlag(flags::kVisible)) return 0;
  YScrollBar* bar = zoomer->GetBar();
  if (bar == nullptr) return 0;
  // A sixteenth of the visible page, but at least 1 so that a small page still moves: 400 gives
  // 25, 10 gives 1.
  const std::int32_t step = std::max(1, bar->GetPageSize() / 16);
  const bool back = event.key == virtual_keys::kLeft || event.key == virtual_keys::kUp;
  bar->SetPosition(bar->GetScrollPosition() + (back ? -step : step), true);
  handled = true;
  return 1;
}

void YGraphEditor::ZoomInAt(YPoint point, std::int32_t axes) { ZoomAt(point, axes, true); }

void YGraphEditor::ZoomOutAt(YPoint point, std::int32_t axes) { ZoomAt(point, axes, false); }

// Bit 1 of axes stands for the horizontal zoomer, bit 2 for the vertical one, so 3 means both.
// Beside or below the plot the position alone picks the axis and axes is ignored; left of the plot
// is tested first and so wins in the lower left corner.
void YGraphEditor::ZoomAt(YPoint point, std::int32_t axes, bool in) {
  double u = 0.0, v = 0.0;
  if (!PixelToView(point, u, v)) return;
  const auto zoom = [in](YZoomer& zoomer, double centre, bool forced) {
    if (in) {
      zoomer.ZoomInAt(centre, false, forced);
    } else {
      zoomer.ZoomOutAt(centre, false, forced);
    }
  };
  if (point.x < PlotRect.left) {
    // Over the labels left of the plot: only the vertical view, whatever the options and locks.
    zoom(*Y.Zoomer, 1.0 - v, true);
  } else if (point.y > PlotRect.bottom) {
    zoom(*X.Zoomer, u, true);
  } else {
    if ((axes & 1) != 0 && HasOption(kZoomX)) zoom(*X.Zoomer, u, false);
    if ((axes & 2) != 0 && HasOption(kZoomY)) zoom(*Y.Zoomer, 1.0 - v, false);
  }
  SyncViewFromZoomers();
}

// A running drag decides first, then the graphs in list order, where -1 means no opinion, then the
// modifier keys, and last the label areas.
std::int32_t YGraphEditor::GetCursorShape(YPoint point) {
  if (HasOption(kScrollDragActive)) return kCursorMove;
  if (HasOption(kRectZoomActive)) return kCursorCross;
  for (YDisplayElement* graph : Graphs) {
    if (!graph->TakesInput()) continue;
    const std::int32_t shape = graph->GetCursorShape(*this, point);
    if (shape != -1) return shape;
  }
  const std::uint8_t modifiers = GetKeyModifiers();
  const bool alt = (modifiers & YInputEvent::kAlt) != 0;
  const bool shift = (modifiers & YInputEvent::kShift) != 0;
  const bool ctrl = (modifiers & YInputEvent::kControl) != 0;
  if (alt && !shift) {
    if (HasOption(kZoomX)) {
      if (ctrl) return kCursorMove;
      if (HasOption(kZoomY)) return kCursorCross;
    } else if (ctrl && HasOption(kZoomY)) {
      return kCursorMove;
    }
  }
  if (point.x < PlotRect.left) return kCursorUpDown;
  if (point.y > PlotRect.bottom) return kCursorLeftRight;
  return YGraphEditorBase::GetCursorShape(point);
}

double YGraphEditor::AxisState::Snap(double value) {
  std::vector<double>& values = SnapValues;
  if (values.empty()) return value;
  if (!SnapValuesSorted) {
    // The ends 0 and 1 are always targets. They are added once per filling of the list, and they
    // guarantee the two entries that count - 2 and lower + 1 below rely on.
    values.push_back(0.0);
    values.push_back(1.0);
    std::stable_sort(values.begin(), values.end(),
                     [](double a, double b) { return a < b - kEqualSnapValues; });
    SnapValuesSorted = true;
  }
  const std::size_t count = values.size();
  std::size_t lower = 0;
  if (value < values.front() - kEqualSnapValues) {
    lower = 0;
  } else if (value > values.back() + kEqualSnapValues) {
    lower = count - 2;
  } else {
    // The last entry at most the value (within the tolerance), kept below the last entry.
    const auto after = std::upper_bound(values.begin(), values.end(), value,
                                        [](double v, double entry) { return v < entry - kEqualSnapValues; });
    const std::size_t index = std::size_t(after - values.begin());
    // index - 1 is the entry at or below the value; the limit keeps lower + 1 inside the list when
    // the value equals the last entry.
    lower = index == 0 ? 0 : std::min(index - 1, count - 2);
  }
  const double a = values[lower];
  const double b = values[lower + 1];
  // Between 0.25 and 0.5 the value 0.4 is 0.15 and 0.1 away, so it becomes 0.5. A tie goes to the
  // upper entry.
  return std::fabs(value - a) < std::fabs(b - value) ? a : b;
}
