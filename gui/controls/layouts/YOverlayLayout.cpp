#include "gui/controls/layouts/YOverlayLayout.h"

#include <algorithm>

#include "gui/controls/base/LayoutQueries.h"
#include "gui/controls/base/YControl.h"

YRect YOverlayLayout::Arrange(YControl&, const YRect& area) {
  for (YControl* control : GetControls()) {
    if (!control->HasFlag(flags::kVisible)) continue;
    control->PlaceInRect(area);
    return YRect{0, 0, -1, -1};
  }
  return area;
}

void YOverlayLayout::Measure(YControl&, YLayoutMeasure& m, const YControlSizeGetter& getter) {
  const auto counts = [this](const YControl* control) { return measureAll || control->HasFlag(flags::kVisible); };
  std::int32_t height = 0;
  for (YControl* control : GetControls()) {
    if (counts(control)) height = std::max(height, getter.Height(*control));
  }
  std::int32_t width = 0;
  for (YControl* control : GetControls()) {
    if (!counts(control)) continue;
    if (control->IsPlastic()) {
      width = std::max(width, layout_queries::PlasticWidth(*control, height));
    } else {
      width = std::max(width, getter.Width(*control));
    }
  }
  m.need.width = std::max(m.need.width, width);
  m.need.height = std::max(m.need.height, height);
  m.spare = {};
}

std::uint8_t YOverlayLayout::GetStretchFlags() {
  std::uint8_t result = 0;
  for (YControl* control : GetControls()) result |= control->GetCustomGUIFlags();
  return result;
}
