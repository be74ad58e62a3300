/*
 * Keeps the list of controls a layout places and does the arithmetic that sets them out in a row
 * or column. SumLine adds up the fixed lengths and ratios, MinLineLength turns such totals into a
 * least length, and PlaceLine divides an area by them. SumLine has to run before PlaceLine,
 * because it stores the new sizes of plastic controls, which placing a column reads back. The base
 * Measure and Arrange leave their measure and area as they are, so a derived layout overrides them
 * to use the line steps.
 */
#include "gui/controls/base/YLayout.h"

#include <algorithm>

#include "gui/controls/base/LayoutQueries.h"
#include "gui/controls/base/LayoutSizes.h"
#include "gui/controls/base/YControl.h"
#include "gui/styles/YStyle.h"
#include "storage/tree/YXMLItem.h"

namespace {

bool IsVisible(const YControl& control) { return control.HasFlag(flags::kVisible); }

// Without a style the length stays unscaled.
std::int32_t Scale(YControl& control, bool vertical, std::int32_t length) {
  YStyle* style = control.GetStyle();
  if (style == nullptr) return length;
  return vertical ? style->ScaleY(length) : style->ScaleX(length);
}

// The share of free room a ratio control gets, at most its scaled limit.
std::int32_t RatioExtent(YControl& control, bool vertical, std::int32_t free, std::int32_t ratio,
                         std::int32_t remaining) {
  // Multiplied in 64 bits so that large lengths do not overflow. With free 300, ratio 1 and
  // remaining 3 the share is 100; a remaining of 0 or less gives 0 instead of dividing.
  std::int64_t extent = remaining > 0 ? std::int64_t(free) * ratio / remaining : 0;
  const bool resizable = control.HasFlag(vertical ? flags::kResizableY : flags::kResizableX);
  // A control that cannot be resized along this axis stops at its minimal size, so a ratio never
  // stretches it past that.
  const YSize limitSize = resizable ? control.GetMaximalSize() : control.GetMinimalSize();
  const std::int32_t limit = vertical ? limitSize.height : limitSize.width;
  if (limit != kUnlimitedExtent) extent = std::min<std::int64_t>(extent, Scale(control, vertical, limit));
  return std::int32_t(extent);
}

// The getters hold no state; they only choose which size is read, so one Measure serves both the
// minimal and the current pass.
struct MinimalGetter final : YControlSizeGetter {
  std::int32_t Width(const YControl& c) const override { return layout_sizes::Minimal(c).width; }
  std::int32_t Height(const YControl& c) const override { return layout_sizes::Minimal(c).height; }
  YSize Size(const YControl& c) const override { return layout_sizes::Minimal(c); }
};

struct CurrentGetter final : YControlSizeGetter {
  std::int32_t Width(const YControl& c) const override { return layout_sizes::Current(c).width; }
  std::int32_t Height(const YControl& c) const override { return layout_sizes::Current(c).height; }
  YSize Size(const YControl& c) const override { return layout_sizes::Current(c); }
};

}  // namespace

const YControlSizeGetter& YControlSizeGetter::Minimal() {
  static const MinimalGetter getter;
  return getter;
}

const YControlSizeGetter& YControlSizeGetter::Current() {
  static const CurrentGetter getter;
  return getter;
}

YLayout::YLayout(YControl* owner) {
  if (owner != nullptr) owner->AddLayout(this);
}

// Detaching writes to each control, so those still listed must be alive here. The loop ends
// because DetachControl takes the front control off the list.
YLayout::~YLayout() {
  while (!controls.empty()) DetachControl(*controls.front());
}

void YLayout::ReadDefinition(YXMLItem& node) {
  using layout_queries::ReadDescribed;
  // An absent attribute leaves the present value alone. The space may be negative, which narrows
  // the style's spacing.
  if (node.HasAttribute("layoutspace")) layoutSpace = ReadDescribed(node, -layout_queries::kMaxDescribedSpace);
  // Below 0: no default border.
  if (node.HasAttribute("deflayoutborderx")) defaultBorderX = ReadDescribed(node, -1);
  if (node.HasAttribute("deflayoutbordery")) defaultBorderY = ReadDescribed(node, -1);
}

void YLayout::AttachControl(YControl& control) {
  control.SetFlag(flags::kPlacedByLayout, true);
  YSize border = control.GetLayoutBorder();
  // A default of 0 or more replaces the control's own border on that axis, even when 0; the
  // initial -1 keeps it.
  if (defaultBorderX >= 0) border.width = defaultBorderX;
  if (defaultBorderY >= 0) border.height = defaultBorderY;
  control.SetLayoutBorder(border);
  control.SetPlacingLayout(this);
  controls.push_back(&control);
}

void YLayout::DetachControl(YControl& control) {
  controls.erase(std::remove(controls.begin(), controls.end(), &control), controls.end());
  control.SetFlag(flags::kPlacedByLayout, false);
  // The pointer is cleared only if it still names this layout, so a control since given to another
  // layout keeps its new one.
  if (control.GetPlacingLayout() == this) control.SetPlacingLayout(nullptr);
}

void YLayout::AddControl(YControl& control) {
  AttachControl(control);
  // The layout value is an extra gap after the control along the line; AttachControl alone would
  // keep the old one.
  control.SetLayoutValue(0);
}

YRect YLayout::Arrange(YControl&, const YRect& area) { return area; }

void YLayout::MeasureMinimal(YControl& owner, YLayoutMeasure& measure) {
  Measure(owner, measure, YControlSizeGetter::Minimal());
}

void YLayout::MeasureCurrent(YControl& owner, YLayoutMeasure& measure) {
  Measure(owner, measure, YControlSizeGetter::Current());
}

std::int32_t YLayout::GetSpacing() const {
  if (controls.empty()) return 0;
  YStyle* style = controls.front()->GetStyle();
  const std::int32_t metric = style != nullptr ? style->GetMetric(4) : 0;
  // One spacing serves the whole line, taken from the first control's style even if that control
  // is hidden. A metric of 6 with a layout space of -2 gives 4, and with -10 gives 0.
  return std::max(0, metric + layoutSpace);
}

namespace {

// What a line reads of its controls along its axis: a column their heights, a row their widths.
// Only a column's controls collapse.
struct LineAxis {
  bool column;

  std::int32_t Ratio(const YControl& control) const {
    return column ? control.GetLayoutRatioY() : control.GetLayoutRatioX();
  }
  std::int32_t Length(const YControlSizeGetter& getter, const YControl& control) const {
    return column ? getter.Height(control) : getter.Width(control);
  }
  bool Collapsed(const YControl& control) const { return column && control.IsCollapsed(); }
  // A plastic control's length for the room across the line, stored as its new size.
  std::int32_t StorePlasticLength(YControl& control, std::int32_t across) const {
    if (column) {
      // Both side borders come off first: 200 across with a border width of 5 leaves 190 to find
      // the height for. Only the height changes in the stored size.
      const std::int32_t height =
          layout_queries::PlasticHeight(control, across - 2 * control.GetEffectiveBorder().width);
      control.StoreSize({control.GetSize().width, height});
      return height;
    }
    const std::int32_t width = layout_queries::PlasticWidth(control, across - 2 * control.GetEffectiveBorder().height);
    control.StoreSize({width, control.GetSize().height});
    return width;
  }
};

}  // namespace

YLayout::Totals YLayout::SumLine(bool column, std::int32_t across, const YControlSizeGetter& getter) {
  const LineAxis axis{column};
  Totals totals;
  const std::int32_t spacing = GetSpacing();
  for (YControl* control : controls) {
    if (!IsVisible(*control)) continue;
    const std::int32_t ratio = axis.Ratio(*control);
    // Plastic lengths go into their own two totals and not into fixed, so the caller has to
    // account for them.
    if (control->IsPlastic()) {
      (ratio != 0 ? totals.plasticRatio : totals.plasticFixed) += axis.StorePlasticLength(*control, across);
      totals.ratioSum += ratio;
    } else if (ratio != 0 && !axis.Collapsed(*control)) {
      totals.ratioSum += ratio;
    } else {
      totals.fixed += axis.Length(getter, *control);
    }
    // Each visible control adds a spacing, the last one too, so fixed holds one too many. Heights
    // 20 and 30 with spacing 5 and no layout values give 60, though the line needs 55;
    // MinLineLength and PlaceLine take the extra one off.
    totals.fixed += spacing + control->GetLayoutValue();
    ++totals.visible;
  }
  return totals;
}

std::int32_t YLayout::MinLineLength(bool column, std::int32_t fixed, std::int32_t ratioSum,
                                    const YControlSizeGetter& getter) const {
  const LineAxis axis{column};
  std::int64_t largest = 0;
  if (ratioSum >= 1) {
    for (YControl* control : controls) {
      const std::int32_t ratio = axis.Ratio(*control);
      if (!IsVisible(*control) || ratio < 1 || control->IsPlastic() || axis.Collapsed(*control)) continue;
      // Finds the shared room in which this control's part reaches its length. Lengths 40 and 50
      // with ratios 1 and 2 ask for 120 and 75; the larger, 120, gives them 40 and 80.
      largest = std::max(largest, std::int64_t(ratioSum) * axis.Length(getter, *control) / ratio);
    }
  }
  return std::int32_t(std::max<std::int64_t>(0, largest + fixed - GetSpacing()));
}

namespace {

// The visible controls, and whether one of them keeps an aspect; one visible control takes the
// whole area.
struct LineStart {
  std::int32_t visible = 0;
  bool aspect = false;
};

LineStart Survey(const std::vector<YControl*>& controls, const YRect& area) {
  LineStart start;
  YControl* only = nullptr;
  for (YControl* control : controls) {
    if (!IsVisible(*control)) continue;
    ++start.visible;
    only = control;
    start.aspect = start.aspect || control->HasFlag(flags::kKeepRatioX) || control->HasFlag(flags::kKeepRatioY);
  }
  // A single visible control is placed here, whatever its ratio or size, and PlaceLine then has
  // nothing left to do.
  if (start.visible == 1) only->PlaceInRect(area);
  return start;
}

}  // namespace

// The steps are inlined into the line's loop: returned through the stack, a step's extent and flag
// were stored apart and read back as one word, which waits for the stores.
[[gnu::always_inline]] inline YLayout::LineStep YLayout::ColumnStep(YControl& control, std::int32_t free,
                                                                    std::int32_t remaining) const {
  const std::int32_t border = 2 * control.GetEffectiveBorder().height;
  const std::int32_t ratio = control.GetLayoutRatioY();
  // Tested before the ratio, as SumLine counts a collapsed control that is not plastic as fixed
  // and leaves its ratio out of the sum.
  if (control.IsCollapsed()) return {border + control.GetCollapsedSize().height, false, ratio};
  if (ratio == 0) return {border + control.GetSize().height, false, ratio};
  return {RatioExtent(control, true, free, ratio, remaining), true, ratio};
}

[[gnu::always_inline]] inline YLayout::LineStep YLayout::RowStep(std::int32_t index, const YRect& area,
                                                                 std::int32_t edge, std::int32_t free,
                                                                 std::int32_t remaining) const {
  YControl& control = *controls[std::size_t(index)];
  const YSize minimal = control.GetMinimalSize();
  const std::int32_t ratio = control.GetLayoutRatioX();
  if ((control.HasFlag(flags::kKeepRatioX) || control.HasFlag(flags::kKeepRatioY)) && minimal.width > 0 &&
      minimal.height > 0) {
    std::int64_t following = 0;
    for (std::size_t after = std::size_t(index) + 1; after < controls.size(); ++after)
      following += controls[after]->GetMinimalSize().width;
    const std::int64_t room = std::int64_t(free) - following;
    const std::int64_t across = area.bottom - area.top + 1 - 2 * control.GetEffectiveBorder().height;
    // The width is the smaller of the room and what the height across allows. A minimal size of 40
    // by 20 with 30 across gives 60, or 50 if the room is only 50. The check for a positive
    // minimal height above keeps this from dividing by zero.
    return {std::int32_t(std::min(minimal.height * room, minimal.width * across) / minimal.height), true, ratio};
  }
  // In a reversed row index 0 comes last, and this extent fills the rest: with left 0 and edge 79
  // it is 80, reaching back to the left end.
  if (index == 0 && control.HasFlag(flags::kFramePart)) return {edge - area.left + 1, false, ratio};
  if (ratio != 0) return {RatioExtent(control, false, free, ratio, remaining), true, ratio};
  return {2 * control.GetEffectiveBorder().width + control.GetEffectiveSize().width, false, ratio};
}

void YLayout::PlaceLine(bool column, const YRect& area, std::int32_t fixed, std::int32_t ratioSum) {
  const LineStart start = Survey(controls, area);
  if (start.visible <= 1) return;
  const std::int32_t spacing = GetSpacing();
  const std::int32_t first = column ? area.top : area.left;
  const std::int32_t last = column ? area.bottom : area.right;
  // Both ends of the area are inclusive, hence the + 1. If a control keeps its aspect, the fixed
  // lengths stay in free, and RowStep itself holds back the minimal widths that follow.
  std::int32_t free = std::max(0, (last - first + 1) - (start.aspect ? spacing : fixed - spacing));
  std::int32_t remaining = ratioSum;
  std::int32_t edge = reverse ? last : first;
  const std::int32_t count = std::int32_t(controls.size());
  for (std::int32_t step = 0; step < count; ++step) {
    const std::int32_t index = reverse ? count - 1 - step : step;
    YControl& control = *controls[std::size_t(index)];
    if (!IsVisible(control)) continue;
    const LineStep placed = column ? ColumnStep(control, free, remaining) : RowStep(index, area, edge, free, remaining);
    // Reversed, edge is the last pixel still open: edge 99 and extent 20 cover 80 to 99, and with
    // spacing 5 the next control ends at 74.
    const std::int32_t from = reverse ? edge - placed.extent + 1 : edge;
    const std::int32_t to = reverse ? edge : edge + placed.extent - 1;
    control.PlaceInRect(column ? YRect{area.left, from, area.right, to} : YRect{from, area.top, to, area.bottom});
    // Shrinking both values together hands rounding leftovers on: 100 among three ratios of 1
    // gives 33, 33 and 34. Room that a limited control leaves likewise goes to the sharing
    // controls placed after it.
    if (placed.shares) {
      remaining -= placed.ratio;
      free -= placed.extent;
    }
    const std::int32_t advance = placed.extent + spacing + control.GetLayoutValue();
    edge += reverse ? -advance : advance;
  }
}
