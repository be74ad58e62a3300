#include "gui/editors/plugin/YProductMeterDisplay.h"

#include <algorithm>
#include <cmath>

#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "values/YValue.h"

YProductMeterDisplay::YProductMeterDisplay(YControl* parent, const YString& name, const YValue& shown, bool fromEnd)
    : YControl(parent, name), value(shown), down(fromEnd) {
  SetControlType(style::kLookNoBackground);
}

YRect YProductMeterDisplay::GetLevelRect(YSize size) const {
  const double level = value.GetNormalized();
  // NaN shows nothing; the level never leaves the panel.
  const double fraction = std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 1.0);
  YRect rect{0, 0, size.width - 1, size.height - 1};
  if (size.width > size.height) {
    const auto length = static_cast<std::int32_t>(std::lround(fraction * size.width));
    if (down) {
      rect.left = size.width - length;
    } else {
      rect.right = length - 1;
    }
  } else {
    const auto length = static_cast<std::int32_t>(std::lround(fraction * size.height));
    if (down) {
      rect.bottom = length - 1;
    } else {
      rect.top = size.height - length;
    }
  }
  return rect;
}

void YProductMeterDisplay::Paint(YDrawer& drawer) {
  const YSize size = GetSize();
  if (size.width <= 0 || size.height <= 0) return;
  const YRect whole{0, 0, size.width - 1, size.height - 1};
  drawer.FillRectangle(whole, restColor, 1);
  const YRect level = GetLevelRect(size);
  if (!level.IsEmpty()) drawer.FillRectangle(level, levelColor, 1);
  for (std::int32_t i = 0; i < lineSize && whole.left + i <= whole.right - i && whole.top + i <= whole.bottom - i; ++i)
    drawer.Rectangle({whole.left + i, whole.top + i, whole.right - i, whole.bottom - i}, levelColor, 1);
}
