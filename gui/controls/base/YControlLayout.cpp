#include <algorithm>

#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YLayout.h"
#include "gui/styles/YStyle.h"

namespace {

struct AxisPlace {
  std::int32_t start;
  std::int32_t length;
};

// One axis of a rectangle from low to high: filled inside the border, or the control's own length
// at the near side (placement 1), the far side (2) or centred.
AxisPlace PlaceOnAxis(bool fills, std::int32_t available, std::int32_t own, std::int32_t low, std::int32_t high,
                      std::int32_t border, std::int32_t placement) {
  if (fills) return {low + border, available};
  if ((placement & 0x01) != 0) return {low + border, own};
  if ((placement & 0x02) != 0) return {high - own - border + 1, own};
  return {low + (high - low - own + 1) / 2, own};
}

}  // namespace

void YControl::ComputeBorder() {
  YSize least;
  if (YStyle* scaled = GetStyle()) least = scaled->GetDefaultLayoutBorder(*this);
  effectiveBorder = {std::max(layoutBorder.width, least.width), std::max(layoutBorder.height, least.height)};
}

std::uint8_t YControl::GetCustomGUIFlags() {
  ComputeBorder();
  std::uint8_t result = 0;
  if (clientControl != nullptr && clientControl->HasFlag(flags::kVisible)) {
    result = clientControl->GetCustomGUIFlags();
    if (result == kStretchesBoth) return result;
  }
  for (YLayout* layout : layouts) result |= layout->GetStretchFlags();
  return result;
}

void YControl::DeleteLayouts() {
  std::vector<YLayout*> owned;
  owned.swap(layouts);
  for (YLayout* layout : owned) delete layout;
}

void YControl::PlaceInRect(const YRect& rect) {
  const std::int32_t bx = effectiveBorder.width, by = effectiveBorder.height;
  const std::int32_t availableWidth = rect.right - rect.left - 2 * bx + 1;
  const std::int32_t availableHeight = rect.bottom - rect.top - 2 * by + 1;
  const bool keepX = HasFlag(flags::kKeepRatioX), keepY = HasFlag(flags::kKeepRatioY);
  const bool hasMinimal = minimalSize.width > 0 && minimalSize.height > 0;
  if (keepX && keepY && hasMinimal) {
    // The largest size of the minimal size's aspect that fits, centred.
    const std::int64_t v = std::min(std::int64_t(availableWidth) * minimalSize.height,
                                    std::int64_t(availableHeight) * minimalSize.width);
    size = {std::int32_t(v / minimalSize.height), std::int32_t(v / minimalSize.width)};
    position = {std::max((rect.left + rect.right) / 2 - (size.width + 1) / 2, rect.left + bx),
                std::max((rect.top + rect.bottom) / 2 - (size.height + 1) / 2, rect.top + by)};
  } else if (keepX != keepY || (keepX && keepY) || layoutPlacement == 16) {
    position = {rect.left + bx, rect.top + by};
    size = {availableWidth, availableHeight};
  } else {
    const YSize effective = GetEffectiveSize();
    const AxisPlace x = PlaceOnAxis(layoutRatio.width != 0 || IsPlastic(), availableWidth, effective.width,
                                    rect.left, rect.right, bx, layoutPlacement & 0x03);
    const AxisPlace y = PlaceOnAxis(layoutRatio.height != 0 || IsPlastic(), availableHeight, effective.height,
                                    rect.top, rect.bottom, by, (layoutPlacement >> 2) & 0x03);
    position = {x.start, y.start};
    size.width = x.length;
    // A collapsed control keeps the height it has when expanded.
    if (!IsCollapsed()) size.height = y.length;
  }
  ForgetPaintPlace();
  if (parent == nullptr) {
    windowPosition = {};
    return;
  }
  YPoint offset = position;
  if (!HasFlag(flags::kOverlay) && !HasFlag(flags::kNoScroll)) {
    offset.x += parent->scrollOffset.x;
    offset.y += parent->scrollOffset.y;
  }
  windowPosition = {parent->windowPosition.x + offset.x, parent->windowPosition.y + offset.y};
  HitRectChanged();
}
