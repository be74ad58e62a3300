#include "gui/controls/looks/YCaptionRowLayout.h"

#include <algorithm>
#include <vector>

#include "gui/controls/base/YControl.h"
#include "gui/styles/YStyle.h"

namespace {

// The widest the control may become, border included: its scaled largest width when it is
// resizable, else its least width.
std::int32_t WidestExtent(const YControl& control) {
  const std::int32_t border = 2 * control.GetEffectiveBorder().width;
  if (!control.HasFlag(flags::kResizableX)) return border + control.GetMinimalSize().width;
  const std::int32_t largest = control.GetMaximalSize().width;
  if (largest == kUnlimitedExtent) return kUnlimitedExtent;
  YStyle* style = control.GetStyle();
  return border + (style != nullptr ? style->ScaleX(largest) : largest);
}

}  // namespace

void YCaptionRowLayout::Measure(YControl& owner, YLayoutMeasure& m, const YControlSizeGetter& getter) {
  const std::int32_t before = m.need.width;
  // The line's measure gives the height and the used room; the width is the sum below.
  YLineLayout::Measure(owner, m, getter);
  std::int32_t width = 0, shown = 0;
  for (YControl* control : GetControls()) {
    if (!control->HasFlag(flags::kVisible)) continue;
    width += getter.Width(*control) + control->GetLayoutValue();
    ++shown;
  }
  if (shown == 0) return;
  m.need.width = std::max({0, before, width + (shown - 1) * GetSpacing()});
}

YRect YCaptionRowLayout::Arrange(YControl&, const YRect& area) {
  std::vector<YControl*> shown;
  for (YControl* control : GetControls())
    if (control->HasFlag(flags::kVisible)) shown.push_back(control);
  const std::int32_t spacing = GetSpacing();
  std::vector<std::int32_t> extents;
  std::int32_t spare = area.right - area.left + 1;
  for (YControl* control : shown) {
    const std::int32_t border = 2 * control->GetEffectiveBorder().width;
    const std::int32_t extent = border + (control->GetLayoutRatioX() != 0 ? control->GetMinimalSize().width
                                                                            : control->GetEffectiveSize().width);
    extents.push_back(extent);
    spare -= extent + control->GetLayoutValue();
  }
  if (!shown.empty()) spare -= std::int32_t(shown.size() - 1) * spacing;
  // The spare width by the ratios; what a control at its widest leaves goes to the others.
  std::vector<bool> full(shown.size(), false);
  while (spare > 0) {
    std::int64_t ratios = 0;
    for (std::size_t i = 0; i < shown.size(); ++i)
      if (!full[i]) ratios += std::max(0, shown[i]->GetLayoutRatioX());
    if (ratios == 0) break;
    std::int32_t given = 0;
    bool filled = false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const std::int32_t ratio = std::max(0, shown[i]->GetLayoutRatioX());
      if (full[i] || ratio == 0) continue;
      const std::int64_t room = std::int64_t(WidestExtent(*shown[i])) - extents[i];
      std::int64_t share = std::int64_t(spare) * ratio / ratios;
      if (share >= room) {
        share = std::max<std::int64_t>(0, room);
        full[i] = true;
        filled = true;
      }
      extents[i] += std::int32_t(share);
      given += std::int32_t(share);
    }
    spare -= given;
    if (!filled) break;
  }
  std::int32_t edge = area.left;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // A control taller than the row (a presets bar's button on a small caption row) is placed at
    // the row's height: the row keeps the height its look gives it, and the style fits the
    // button's content into it.
    const std::int32_t room = area.bottom - area.top + 1 - 2 * shown[i]->GetEffectiveBorder().height;
    const YSize own = shown[i]->GetSize();
    if (room > 0 && own.height > room) shown[i]->StoreSize({own.width, room});
    shown[i]->PlaceInRect({edge, area.top, edge + extents[i] - 1, area.bottom});
    edge += extents[i] + spacing + shown[i]->GetLayoutValue();
  }
  // The row uses up all the room it is given.
  return YRect{0, 0, -1, -1};
}
