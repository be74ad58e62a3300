/*
 * Frames an area with four corner controls and four edge lines and leaves the middle to whatever
 * is laid out next. Corner controls are attached to this layout itself, while edge controls belong
 * to the line of their edge. Measure and Arrange both start from MeasureParts, which takes the
 * strip thicknesses from the lines and lets shown corners enlarge them. Arrange then places the
 * corners, fits the lines between them and returns the inner rectangle.
 */
#include "gui/controls/layouts/YCornerLayout.h"

#include <algorithm>

#include "foundation/system/YException.h"
#include "foundation/text/YKeywordTable.h"
#include "gui/controls/base/LayoutQueries.h"
#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/base/YControl.h"
#include "gui/styles/YStyle.h"
#include "storage/tree/YXMLItem.h"

namespace {

// "target" of a child: the four corners by their index, then the four edges.
constexpr const char* kCornerTarget[] = {"corner0", "corner1", "corner2", "corner3", "left", "top", "right", "bottom"};
constinit YKeywordTable<8> targets{kCornerTarget};

}  // namespace

YCornerLayout::YCornerLayout(YControl* owner) : YLayout(owner) {}

YCornerLayout::~YCornerLayout() {
  // The lines go first (each detaching its controls), then the corners.
  for (YLineLayout& line : lines) {
    while (!line.GetControls().empty()) line.DetachControl(*line.GetControls().front());
  }
  while (!GetControls().empty()) DetachControl(*GetControls().front());
}

void YCornerLayout::ReadControlDefinition(YControl& control, YXMLItem& node) {
  const YString target = node.GetRequiredAttribute("target").AsString();
  const std::int32_t index = targets.Lookup(target);
  if (index < 0) throw YException(YString("Invalid target for corner layout."), 1);
  if (index < 4) {
    SetCorner(static_cast<Corner>(index), control);
    return;
  }
  // Indexes 4 to 7 are the edges in the order of the enum: "right" is 6, and 6 - 4 gives kRight.
  // ReadSpace has to follow AddToEdge, which resets the layout value that "space" is stored in.
  AddToEdge(static_cast<Edge>(index - 4), control);
  layout_queries::ReadSpace(control, node);
}

void YCornerLayout::SetCorner(Corner corner, YControl& control) {
  YControl*& slot = corners[static_cast<std::size_t>(corner)];
  // Detaching the old control also clears this slot, so the slot is filled only after that and
  // after the new control is attached.
  if (slot != nullptr) DetachControl(*slot);
  AttachControl(control);
  control.SetLayoutPlacement(0);
  slot = &control;
}

void YCornerLayout::AddToEdge(Edge edge, YControl& control) {
  YLineLayout& line = lines[static_cast<std::size_t>(edge)];
  line.AttachControl(control);
  control.SetLayoutValue(0);
}

void YCornerLayout::DetachControl(YControl& control) {
  YLayout::DetachControl(control);
  for (YControl*& slot : corners) {
    if (slot == &control) slot = nullptr;
  }
  // A line's control that is destroyed leaves through the line; one detached here is looked for
  // in the lines as well, so nothing stays placed that the layout no longer holds.
  for (YLineLayout& line : lines) {
    const auto& held = line.GetControls();
    // The search comes first so that a line is asked to detach only a control it holds.
    if (std::find(held.begin(), held.end(), &control) != held.end()) line.DetachControl(control);
  }
}

bool YCornerLayout::IsShown(Corner corner) const {
  const YControl* control = corners[static_cast<std::size_t>(corner)];
  return control != nullptr && control->HasFlag(flags::kVisible);
}

bool YCornerLayout::HasCorner() const {
  return std::any_of(corners.begin(), corners.end(), [](const YControl* c) { return c != nullptr; });
}

YCornerLayout::Parts YCornerLayout::MeasureParts(YControl& owner) {
  YLayoutMeasure measured[4];
  for (std::size_t i = 0; i < 4; ++i) lines[i].MeasureMinimal(owner, measured[i]);
  Parts parts;
  parts.left = measured[kLeft].used.width;
  parts.right = measured[kRight].used.width;
  parts.top = measured[kTop].used.height;
  parts.bottom = measured[kBottom].used.height;
  parts.innerHeight = std::max(measured[kLeft].need.height, measured[kRight].need.height);
  parts.innerWidth = std::max(measured[kTop].need.width, measured[kBottom].need.width);
  // A shown corner belongs to two strips and makes both at least as thick as its minimal size.
  // With a left strip of 10 and a top strip of 15, a 20 x 12 corner at the top left gives 20 and
  // 15.
  const auto widen = [&](Corner corner, std::int32_t& across, std::int32_t& along) {
    if (!IsShown(corner)) return;
    const YSize minimal = GetCorner(corner)->GetMinimalSize();
    across = std::max(across, minimal.width);
    along = std::max(along, minimal.height);
  };
  widen(kTopLeft, parts.left, parts.top);
  widen(kTopRight, parts.right, parts.top);
  widen(kBottomLeft, parts.left, parts.bottom);
  widen(kBottomRight, parts.right, parts.bottom);
  return parts;
}

YRect YCornerLayout::Arrange(YControl& owner, const YRect& area) {
  std::int32_t metric = 0;
  if (HasCorner()) {
    // Edge controls are in the lines' lists, not in this one, so a filled corner is what
    // guarantees that front() exists.
    YStyle* style = GetControls().front()->GetStyle();
    metric = style != nullptr ? style->GetMetric(4) : 0;
  }
  const std::int32_t sp = std::max(0, metric + GetLayoutSpace());
  const Parts p = MeasureParts(owner);
  const std::int32_t L = area.left, T = area.top, R = area.right, B = area.bottom;
  const auto place = [&](Corner corner, const YRect& rect) {
    if (IsShown(corner)) GetCorner(corner)->PlaceInRect(rect);
  };
  // Rectangles include their right and bottom pixels, hence the - 1 and + 1. With an area from 0
  // to 99 and side strips of 10, the left strip covers 0 to 9 and the right one 90 to 99; with a
  // spacing of 4 the returned rectangle runs from 14 to 85.
  place(kTopLeft, {L, T, L + p.left - 1, T + p.top - 1});
  place(kTopRight, {R - p.right + 1, T, R, T + p.top - 1});
  place(kBottomLeft, {L, B - p.bottom + 1, L + p.left - 1, B});
  place(kBottomRight, {R - p.right + 1, B - p.bottom + 1, R, B});
  const auto gap = [&](Corner corner) { return IsShown(corner) ? sp : 0; };
  lines[kLeft].Arrange(owner, {L, T + p.top + gap(kTopLeft), L + p.left - 1, B - p.bottom - gap(kBottomLeft)});
  lines[kTop].Arrange(owner, {L + p.left + gap(kTopLeft), T, R - p.right - gap(kTopRight), T + p.top - 1});
  lines[kRight].Arrange(owner, {R - p.right + 1, T + p.top + gap(kTopRight), R, B - p.bottom - gap(kBottomRight)});
  lines[kBottom].Arrange(owner, {L + p.left + gap(kBottomLeft), B - p.bottom + 1, R - p.right - gap(kBottomRight), B});
  const auto s = [sp](std::int32_t part) { return part > 0 ? sp : 0; };
  // A strip of zero thickness takes no spacing, so an unused side leaves the area's edge where it
  // was.
  return YRect{L + p.left + s(p.left), T + p.top + s(p.top), R - p.right - s(p.right), B - p.bottom - s(p.bottom)};
}

void YCornerLayout::Measure(YControl& owner, YLayoutMeasure& m, const YControlSizeGetter&) {
  const Parts p = MeasureParts(owner);
  const std::int32_t sp = HasCorner() ? GetSpacing() : 0;
  const auto shown = [this](Corner a, Corner b) { return (IsShown(a) ? 1 : 0) + (IsShown(b) ? 1 : 0); };
  const std::int32_t x =
      p.left + p.right + sp * std::max(shown(kTopLeft, kBottomLeft), shown(kTopRight, kBottomRight));
  const std::int32_t y =
      p.top + p.bottom + sp * std::max(shown(kTopLeft, kTopRight), shown(kBottomLeft, kBottomRight));
  m.used.width += x;
  m.used.height += y;
  // What the strips take is no longer needed inside, but the lines still set a lower limit. A need
  // of 100 with strips of 30 falls to 70, and an innerWidth of 80 raises it to 80.
  m.need.width = std::max(0, m.need.width - x);
  m.need.height = std::max(0, m.need.height - y);
  m.need.width = std::max(m.need.width, p.innerWidth);
  m.need.height = std::max(m.need.height, p.innerHeight);
  m.spare = {};
}

std::uint8_t YCornerLayout::GetStretchFlags() {
  std::uint8_t result = 0;
  for (YLineLayout& line : lines) {
    for (YControl* control : line.GetControls()) {
      if (!control->HasFlag(flags::kVisible)) continue;
      const std::uint8_t own = control->GetCustomGUIFlags();
      // A control passes on its stretch flag only for a direction in which it has a ratio. Corner
      // controls are not asked.
      if (control->GetLayoutRatioX() > 0) result |= own & kStretchesWidth;
      if (control->GetLayoutRatioY() > 0) result |= own & kStretchesHeight;
    }
  }
  return result;
}
