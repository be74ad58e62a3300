#include <algorithm>
#include <bit>
#include <cstdint>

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

// A point or size as one word, so three of them compare in one test.
template <class Pair>
std::uint64_t Word(Pair pair) {
  return std::bit_cast<std::uint64_t>(pair);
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
  YPoint placedAt;
  YSize placedSize = size;
  if (keepX && keepY && minimalSize.width > 0 && minimalSize.height > 0) {
    // The largest size of the minimal size's aspect that fits, centred.
    const std::int64_t v = std::min(std::int64_t(availableWidth) * minimalSize.height,
                                    std::int64_t(availableHeight) * minimalSize.width);
    placedSize = {std::int32_t(v / minimalSize.height), std::int32_t(v / minimalSize.width)};
    placedAt = {std::max((rect.left + rect.right) / 2 - (placedSize.width + 1) / 2, rect.left + bx),
                std::max((rect.top + rect.bottom) / 2 - (placedSize.height + 1) / 2, rect.top + by)};
  } else if (keepX || keepY || layoutPlacement == 16) {
    placedAt = {rect.left + bx, rect.top + by};
    placedSize = {availableWidth, availableHeight};
  } else {
    const YSize effective = GetEffectiveSize();
    const bool plastic = IsPlastic();
    const AxisPlace x = PlaceOnAxis(layoutRatio.width != 0 || plastic, availableWidth, effective.width, rect.left,
                                    rect.right, bx, layoutPlacement & 0x03);
    const AxisPlace y = PlaceOnAxis(layoutRatio.height != 0 || plastic, availableHeight, effective.height, rect.top,
                                    rect.bottom, by, (layoutPlacement >> 2) & 0x03);
    placedAt = {x.start, y.start};
    placedSize.width = x.length;
    // A collapsed control keeps the height it has when expanded.
    if (!IsCollapsed()) placedSize.height = y.length;
  }
  ForgetPaintPlace();
  YPoint placedInWindow;
  if (parent != nullptr) {
    placedInWindow = {parent->windowPosition.x + placedAt.x, parent->windowPosition.y + placedAt.y};
    if (!HasFlag(flags::kOverlay) && !HasFlag(flags::kNoScroll)) {
      placedInWindow.x += parent->scrollOffset.x;
      placedInWindow.y += parent->scrollOffset.y;
    }
  }
  // Placed where it was: the parent's hit table stays as it is.
  if (((Word(placedAt) ^ Word(position)) | (Word(placedSize) ^ Word(size)) |
       (Word(placedInWindow) ^ Word(windowPosition))) == 0)
    return;
  position = placedAt;
  size = placedSize;
  windowPosition = placedInWindow;
  HitRectChanged();
}
