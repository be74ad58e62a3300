/*
 * Lays out controls in one line, down or across, and reports the room the line needs. Measure and
 * Arrange both take the direction from ActiveOrientation and sum the controls with SumLine, given
 * the line's size across its direction; Arrange then hands the totals to PlaceLine, while Measure
 * turns them into a minimal length.
 */
#include "gui/controls/layouts/YLineLayout.h"

#include <algorithm>

#include "gui/controls/base/LayoutQueries.h"
#include "gui/controls/base/StretchFlags.h"

using layout_queries::Thickness;

void YLineLayout::ReadControlDefinition(YControl& control, YXMLItem& node) { layout_queries::ReadSpace(control, node); }

// With flip set, one visible, uncollapsed control keeps the set orientation; a line whose controls
// are all hidden or collapsed, or an empty one, runs the other way.
std::int32_t YLineLayout::ActiveOrientation() const {
  if (!flip) return orientation;
  for (YControl* control : GetControls())
    if (control->HasFlag(flags::kVisible) && !control->IsCollapsed()) return orientation;
  return orientation == kHorizontal ? kVertical : kHorizontal;
}

YRect YLineLayout::Arrange(YControl&, const YRect& area) {
  if (!GetControls().empty()) {
    const YControlSizeGetter& getter = YControlSizeGetter::Current();
    if (ActiveOrientation() == kVertical) {
      // Edges are inclusive, hence the + 1: left 10 and right 109 give a width of 100.
      const Totals totals = SumLine(true, area.right - area.left + 1, getter);
      if (totals.visible > 0) PlaceLine(true, area, totals.fixed + totals.plasticFixed, totals.ratioSum);
    } else {
      const Totals totals = SumLine(false, area.bottom - area.top + 1, getter);
      if (totals.visible > 0) PlaceLine(false, area, totals.fixed + totals.plasticFixed, totals.ratioSum);
    }
  }
  // A line uses up all the room it is given.
  return YRect{0, 0, -1, -1};
}

void YLineLayout::Measure(YControl&, YLayoutMeasure& m, const YControlSizeGetter& getter) {
  const std::vector<YControl*>& controls = GetControls();
  if (controls.empty()) return;
  const bool vertical = ActiveOrientation() == kVertical;
  const std::int32_t thickness = Thickness(controls, getter, !vertical);
  // A negative thickness leaves the measure untouched, its spare included.
  if (thickness < 0) return;
  const std::int32_t spacing = GetSpacing();
  if (vertical) {
    const Totals totals = SumLine(true, thickness, getter);
    const std::int32_t height =
        MinLineLength(true, totals.fixed + totals.plasticRatio + totals.plasticFixed, totals.ratioSum, getter);
    m.used.width += spacing + thickness;
    // The line covers part of the needed width: need 200, spacing 5 and thickness 50 leave 145,
    // never less than 0.
    m.need.width = std::max(0, m.need.width - spacing - thickness);
    m.need.height = std::max(m.need.height, height);
  } else {
    const Totals totals = SumLine(false, thickness, getter);
    const std::int32_t width =
        MinLineLength(false, totals.fixed + totals.plasticRatio + totals.plasticFixed, totals.ratioSum, getter);
    m.used.height += spacing + thickness;
    m.need.height = std::max(0, m.need.height - spacing - thickness);
    m.need.width = std::max({0, m.need.width, width});
  }
  m.spare = {};
}

std::uint8_t YLineLayout::GetStretchFlags() {
  std::uint8_t result = 0;
  for (YControl* control : GetControls()) {
    if (!control->HasFlag(flags::kVisible)) continue;
    const std::uint8_t own = control->GetCustomGUIFlags();
    // A control's own flag counts only with a positive ratio on that axis; collapsed controls are
    // not skipped.
    if (control->GetLayoutRatioX() > 0) result |= own & kStretchesWidth;
    if (control->GetLayoutRatioY() > 0) result |= own & kStretchesHeight;
  }
  return result;
}
