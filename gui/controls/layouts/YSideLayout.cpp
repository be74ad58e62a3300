#include "gui/controls/layouts/YSideLayout.h"

#include <algorithm>

#include "foundation/system/YException.h"
#include "gui/controls/base/LayoutQueries.h"
#include "gui/controls/base/StretchFlags.h"
#include "gui/styles/YStyle.h"

using layout_queries::Thickness;

namespace {

[[noreturn]] void ThrowInvalidDirection() { throw YException(YString("Invalid side-layout direction."), 1); }

}  // namespace

void YSideLayout::ReadControlDefinition(YControl& control, YXMLItem& node) { layout_queries::ReadSpace(control, node); }

bool YSideLayout::IsColumn() const {
  if (direction == kLeft || direction == kRight) return true;
  if (direction == kTop || direction == kBottom) return false;
  ThrowInvalidDirection();
}

void YSideLayout::FitSinglePlastic(std::int32_t length) {
  const std::vector<YControl*>& controls = GetControls();
  if (controls.size() != 1) return;
  YControl& control = *controls.front();
  if (!control.IsPlastic() || !control.HasFlag(flags::kVisible)) return;
  const bool column = IsColumn();
  // A column's control is measured across as a width for the height, a row's the other way.
  const std::int32_t across =
      column ? layout_queries::PlasticWidth(control, length) : layout_queries::PlasticHeight(control, length);
  YSize minimal = control.GetMinimalSize();
  (column ? minimal.width : minimal.height) = across;
  control.SetMinimalSize(minimal);
}

YRect YSideLayout::Arrange(YControl&, const YRect& area) {
  const std::vector<YControl*>& controls = GetControls();
  if (controls.empty()) return area;
  const bool column = IsColumn();
  FitSinglePlastic(column ? area.bottom - area.top + 1 : area.right - area.left + 1);
  const YControlSizeGetter& getter = YControlSizeGetter::Current();
  const std::int32_t thickness = Thickness(controls, getter, !column);
  if (thickness < 0) return area;
  const Totals totals = SumLine(column, thickness, getter);
  if (thickness < 1) return area;
  const std::int32_t spacing = GetSpacing();
  YRect slot = area;
  YRect rest = area;
  switch (direction) {
    case kLeft:
      slot.right = area.left + thickness - 1;
      rest.left += thickness + spacing;
      break;
    case kRight:
      slot.left = area.right - thickness + 1;
      rest.right -= thickness + spacing;
      break;
    case kTop:
      slot.bottom = area.top + thickness - 1;
      rest.top += thickness + spacing;
      break;
    default:
      slot.top = area.bottom - thickness + 1;
      rest.bottom -= thickness + spacing;
      break;
  }
  if (centred && totals.ratioSum == 0) {
    // The controls' own length, spaced, in the middle of the slot.
    const std::int32_t used = totals.fixed + totals.plasticFixed - spacing;
    std::int32_t& start = column ? slot.top : slot.left;
    std::int32_t& end = column ? slot.bottom : slot.right;
    const std::int32_t spare = end - start + 1 - used;
    if (spare > 0) {
      start += spare / 2;
      end = start + used - 1;
    }
  }
  PlaceLine(column, slot, totals.fixed + totals.plasticFixed, totals.ratioSum);
  return rest;
}

void YSideLayout::Measure(YControl&, YLayoutMeasure& m, const YControlSizeGetter& getter) {
  const std::vector<YControl*>& controls = GetControls();
  if (controls.empty()) return;
  const bool column = IsColumn();
  const std::int32_t thickness = Thickness(controls, getter, !column);
  if (thickness < 0) return;
  const Totals totals = SumLine(column, thickness, getter);
  if (thickness < 1) return;
  const std::int32_t spacing = GetSpacing();
  if (column) {
    const std::int32_t height = MinLineLength(true, totals.fixed + totals.plasticFixed, totals.ratioSum, getter);
    m.used.width += thickness + spacing;
    m.need.width -= thickness + spacing;
    (direction == kLeft ? m.spare.left : m.spare.right) = std::max(0, std::min(-m.need.width, spacing));
    m.spare.top = 0;
    m.spare.bottom = 0;
    m.need.width = std::max(m.need.width, 0);
    m.need.height = std::max(m.need.height, height);
  } else {
    const std::int32_t width = MinLineLength(false, totals.fixed + totals.plasticFixed, totals.ratioSum, getter);
    m.used.height += thickness + spacing;
    m.need.height -= thickness + spacing;
    m.spare.left = 0;
    m.spare.right = 0;
    (direction == kTop ? m.spare.top : m.spare.bottom) = std::max(0, std::min(-m.need.height, spacing));
    m.need.height = std::max(m.need.height, 0);
    m.need.width = std::max({0, m.need.width, width});
  }
}

void YSideLayout::MeasureMinimal(YControl& owner, YLayoutMeasure& measure) {
  const bool column = IsColumn();
  YStyle* style = owner.GetStyle();
  const YSize client = owner.GetMinimalClientSize();
  const std::int32_t length = column ? (style != nullptr ? style->ScaleY(client.height) : client.height)
                                     : (style != nullptr ? style->ScaleX(client.width) : client.width);
  FitSinglePlastic(length);
  Measure(owner, measure, YControlSizeGetter::Minimal());
}

std::uint8_t YSideLayout::GetStretchFlags() {
  const bool column = IsColumn();
  for (YControl* control : GetControls()) {
    if (!control->HasFlag(flags::kVisible)) continue;
    // Asked only of a control that takes extra room along the layout.
    if (!column && control->GetLayoutRatioX() > 0 && (control->GetCustomGUIFlags() & kStretchesWidth) != 0) {
      return kStretchesWidth;
    }
    if (column && control->GetLayoutRatioY() > 0 && (control->GetCustomGUIFlags() & kStretchesHeight) != 0) {
      return kStretchesHeight;
    }
  }
  return 0;
}
