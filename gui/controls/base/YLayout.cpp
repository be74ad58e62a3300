#include "gui/controls/base/YLayout.h"

#include <algorithm>
#include <limits>

#include "gui/controls/base/LayoutQueries.h"
#include "gui/controls/base/YControl.h"
#include "gui/styles/YStyle.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::int32_t kUnlimited = std::numeric_limits<std::int32_t>::max();

bool IsVisible(const YControl& control) { return control.HasFlag(flags::kVisible); }

std::int32_t Scale(YControl& control, bool vertical, std::int32_t length) {
  YStyle* style = control.GetStyle();
  if (style == nullptr) return length;
  return vertical ? style->ScaleY(length) : style->ScaleX(length);
}

// The share of free room a ratio control gets, at most its scaled limit.
std::int32_t RatioExtent(YControl& control, bool vertical, std::int32_t free, std::int32_t ratio,
                         std::int32_t remaining) {
  std::int64_t extent = remaining > 0 ? std::int64_t(free) * ratio / remaining : 0;
  const bool resizable = control.HasFlag(vertical ? flags::kResizableY : flags::kResizableX);
  const YSize limitSize = resizable ? control.GetMaximalSize() : control.GetMinimalSize();
  const std::int32_t limit = vertical ? limitSize.height : limitSize.width;
  if (limit != kUnlimited) extent = std::min<std::int64_t>(extent, Scale(control, vertical, limit));
  return std::int32_t(extent);
}

struct MinimalGetter final : YControlSizeGetter {
  std::int32_t Width(const YControl& c) const override {
    std::int32_t width = c.GetMinimalSize().width;
    if (c.IsCollapsed()) {
      width = c.GetCollapsedSize().width;
    } else if (c.GetLayoutRatioX() == 0 && !c.IsPlastic()) {
      width = std::max(width, c.GetSize().width);
    }
    return width + 2 * c.GetEffectiveBorder().width;
  }
  std::int32_t Height(const YControl& c) const override {
    std::int32_t height = c.GetMinimalSize().height;
    if (c.IsCollapsed()) {
      height = c.GetCollapsedSize().height;
    } else if (c.GetLayoutRatioY() == 0 && !c.IsPlastic()) {
      height = std::max(height, c.GetSize().height);
    }
    return height + 2 * c.GetEffectiveBorder().height;
  }
};

struct CurrentGetter final : YControlSizeGetter {
  std::int32_t Width(const YControl& c) const override {
    std::int32_t width = c.GetMinimalSize().width;
    if (!c.IsPlastic()) {
      width = std::max(width, c.GetSize().width);
      if (c.IsCollapsed()) width = std::max(width, c.GetCollapsedSize().width);
    }
    return width + 2 * c.GetEffectiveBorder().width;
  }
  std::int32_t Height(const YControl& c) const override {
    std::int32_t height;
    if (c.IsPlastic()) {
      height = c.IsCollapsed() ? 0 : c.GetMinimalSize().height;
    } else {
      height = c.IsCollapsed() ? c.GetCollapsedSize().height : std::max(c.GetMinimalSize().height, c.GetSize().height);
    }
    return height + 2 * c.GetEffectiveBorder().height;
  }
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

YLayout::~YLayout() {
  while (!controls.empty()) DetachControl(*controls.front());
}

void YLayout::ReadDefinition(YXMLItem& node) {
  using layout_queries::ReadDescribed;
  if (node.HasAttribute("layoutspace")) layoutSpace = ReadDescribed(node, -layout_queries::kMaxDescribedSpace);
  // Below 0: no default border.
  if (node.HasAttribute("deflayoutborderx")) defaultBorderX = ReadDescribed(node, -1);
  if (node.HasAttribute("deflayoutbordery")) defaultBorderY = ReadDescribed(node, -1);
}

void YLayout::AttachControl(YControl& control) {
  control.SetFlag(flags::kPlacedByLayout, true);
  YSize border = control.GetLayoutBorder();
  if (defaultBorderX >= 0) border.width = defaultBorderX;
  if (defaultBorderY >= 0) border.height = defaultBorderY;
  control.SetLayoutBorder(border);
  control.SetPlacingLayout(this);
  controls.push_back(&control);
}

void YLayout::DetachControl(YControl& control) {
  controls.erase(std::remove(controls.begin(), controls.end(), &control), controls.end());
  control.SetFlag(flags::kPlacedByLayout, false);
  if (control.GetPlacingLayout() == this) control.SetPlacingLayout(nullptr);
}

void YLayout::AddControl(YControl& control) {
  AttachControl(control);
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
  return std::max(0, metric + layoutSpace);
}

YLayout::Totals YLayout::SumColumn(std::int32_t availableWidth, const YControlSizeGetter& getter) {
  Totals totals;
  const std::int32_t spacing = GetSpacing();
  for (YControl* control : controls) {
    if (!IsVisible(*control)) continue;
    const std::int32_t ratio = control->GetLayoutRatioY();
    if (control->IsPlastic()) {
      const std::int32_t height =
          layout_queries::PlasticHeight(*control, availableWidth - 2 * control->GetEffectiveBorder().width);
      control->StoreSize({control->GetSize().width, height});
      (ratio != 0 ? totals.plasticRatio : totals.plasticFixed) += height;
      totals.ratioSum += ratio;
    } else if (ratio != 0 && !control->IsCollapsed()) {
      totals.ratioSum += ratio;
    } else {
      totals.fixed += getter.Height(*control);
    }
    totals.fixed += spacing + control->GetLayoutValue();
    ++totals.visible;
  }
  return totals;
}

YLayout::Totals YLayout::SumRow(std::int32_t availableHeight, const YControlSizeGetter& getter) {
  Totals totals;
  const std::int32_t spacing = GetSpacing();
  for (YControl* control : controls) {
    if (!IsVisible(*control)) continue;
    const std::int32_t ratio = control->GetLayoutRatioX();
    if (control->IsPlastic()) {
      const std::int32_t width =
          layout_queries::PlasticWidth(*control, availableHeight - 2 * control->GetEffectiveBorder().height);
      control->StoreSize({width, control->GetSize().height});
      (ratio != 0 ? totals.plasticRatio : totals.plasticFixed) += width;
      totals.ratioSum += ratio;
    } else if (ratio != 0) {
      totals.ratioSum += ratio;
    } else {
      totals.fixed += getter.Width(*control);
    }
    totals.fixed += spacing + control->GetLayoutValue();
    ++totals.visible;
  }
  return totals;
}

std::int32_t YLayout::MinColumnHeight(std::int32_t fixed, std::int32_t ratioSum,
                                      const YControlSizeGetter& getter) const {
  std::int64_t largest = 0;
  if (ratioSum >= 1) {
    for (YControl* control : controls) {
      const std::int32_t ratio = control->GetLayoutRatioY();
      if (!IsVisible(*control) || ratio < 1 || control->IsPlastic() || control->IsCollapsed()) continue;
      largest = std::max(largest, std::int64_t(ratioSum) * getter.Height(*control) / ratio);
    }
  }
  return std::int32_t(std::max<std::int64_t>(0, largest + fixed - GetSpacing()));
}

std::int32_t YLayout::MinRowWidth(std::int32_t fixed, std::int32_t ratioSum, const YControlSizeGetter& getter) const {
  std::int64_t largest = 0;
  if (ratioSum >= 1) {
    for (YControl* control : controls) {
      const std::int32_t ratio = control->GetLayoutRatioX();
      if (!IsVisible(*control) || ratio < 1 || control->IsPlastic()) continue;
      largest = std::max(largest, std::int64_t(ratioSum) * getter.Width(*control) / ratio);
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
  if (start.visible == 1) only->PlaceInRect(area);
  return start;
}

}  // namespace

void YLayout::PlaceColumn(const YRect& area, std::int32_t fixed, std::int32_t ratioSum) {
  const LineStart start = Survey(controls, area);
  if (start.visible <= 1) return;
  const std::int32_t spacing = GetSpacing();
  std::int32_t free = std::max(0, (area.bottom - area.top + 1) - (start.aspect ? spacing : fixed - spacing));
  std::int32_t remaining = ratioSum;
  std::int32_t edge = reverse ? area.bottom : area.top;
  const std::int32_t count = std::int32_t(controls.size());
  for (std::int32_t step = 0; step < count; ++step) {
    YControl& control = *controls[std::size_t(reverse ? count - 1 - step : step)];
    if (!IsVisible(control)) continue;
    const std::int32_t border = 2 * control.GetEffectiveBorder().height;
    const std::int32_t ratio = control.GetLayoutRatioY();
    const bool shares = !control.IsCollapsed() && ratio != 0;
    std::int32_t extent;
    if (control.IsCollapsed()) {
      extent = border + control.GetCollapsedSize().height;
    } else if (ratio == 0) {
      extent = border + control.GetSize().height;
    } else {
      extent = RatioExtent(control, true, free, ratio, remaining);
    }
    control.PlaceInRect(reverse ? YRect{area.left, edge - extent + 1, area.right, edge}
                                : YRect{area.left, edge, area.right, edge + extent - 1});
    if (shares) {
      remaining -= ratio;
      free -= extent;
    }
    const std::int32_t advance = extent + spacing + control.GetLayoutValue();
    edge += reverse ? -advance : advance;
  }
}

void YLayout::PlaceRow(const YRect& area, std::int32_t fixed, std::int32_t ratioSum) {
  const LineStart start = Survey(controls, area);
  if (start.visible <= 1) return;
  const std::int32_t spacing = GetSpacing();
  std::int32_t free = std::max(0, (area.right - area.left + 1) - (start.aspect ? spacing : fixed - spacing));
  std::int32_t remaining = ratioSum;
  std::int32_t edge = reverse ? area.right : area.left;
  const std::int32_t count = std::int32_t(controls.size());
  for (std::int32_t step = 0; step < count; ++step) {
    const std::int32_t index = reverse ? count - 1 - step : step;
    YControl& control = *controls[std::size_t(index)];
    if (!IsVisible(control)) continue;
    const YSize minimal = control.GetMinimalSize();
    const std::int32_t ratio = control.GetLayoutRatioX();
    bool shares = false;
    std::int32_t extent;
    if ((control.HasFlag(flags::kKeepRatioX) || control.HasFlag(flags::kKeepRatioY)) && minimal.width > 0 &&
        minimal.height > 0) {
      std::int64_t following = 0;
      for (std::int32_t after = index + 1; after < count; ++after) following += controls[std::size_t(after)]->GetMinimalSize().width;
      const std::int64_t room = std::int64_t(free) - following;
      const std::int64_t across = area.bottom - area.top + 1 - 2 * control.GetEffectiveBorder().height;
      extent = std::int32_t(std::min(minimal.height * room, minimal.width * across) / minimal.height);
      shares = true;
    } else if (index == 0 && control.HasFlag(flags::kFramePart)) {
      extent = edge - area.left + 1;
    } else if (ratio != 0) {
      extent = RatioExtent(control, false, free, ratio, remaining);
      shares = true;
    } else {
      extent = 2 * control.GetEffectiveBorder().width + control.GetEffectiveSize().width;
    }
    control.PlaceInRect(reverse ? YRect{edge - extent + 1, area.top, edge, area.bottom}
                                : YRect{edge, area.top, edge + extent - 1, area.bottom});
    if (shares) {
      remaining -= ratio;
      free -= extent;
    }
    const std::int32_t advance = extent + spacing + control.GetLayoutValue();
    edge += reverse ? -advance : advance;
  }
}
