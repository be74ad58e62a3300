#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "gui/controls/base/YControl.h"

// Where a layout's rectangle puts a control by its layout attributes: its position in the parent,
// its size, and its position in the window. Inline, so a layout placing many controls computes it
// without a call and asks the control to take it only where it moves.
struct RectPlacement {
  YPoint position;
  YSize size;
  YPoint inWindow;
};

namespace rect_placement {

struct AxisPlace {
  std::int32_t start;
  std::int32_t length;
};

// One axis of a rectangle from low to high: filled inside the border, or the control's own length
// at the near side (placement 1), the far side (2) or centred.
inline AxisPlace PlaceOnAxis(bool fills, std::int32_t available, std::int32_t own, std::int32_t low,
                             std::int32_t high, std::int32_t border, std::int32_t placement) {
  if (fills) return {low + border, available};
  if ((placement & 0x01) != 0) return {low + border, own};
  if ((placement & 0x02) != 0) return {high - own - border + 1, own};
  return {low + (high - low - own + 1) / 2, own};
}

// The differences of two points' or sizes' halves, so three pairs compare in one test. Half by
// half: a placement stored field by field and read back as whole words waits for the stores.
template <class Pair>
std::uint32_t Differences(Pair a, Pair b) {
  const auto ha = std::bit_cast<std::array<std::uint32_t, 2>>(a);
  const auto hb = std::bit_cast<std::array<std::uint32_t, 2>>(b);
  return (ha[0] ^ hb[0]) | (ha[1] ^ hb[1]);
}

}  // namespace rect_placement

inline RectPlacement PlacementInRect(const YControl& control, const YRect& rect) {
  using rect_placement::PlaceOnAxis;
  const YSize border = control.GetEffectiveBorder();
  const std::int32_t availableWidth = rect.right - rect.left - 2 * border.width + 1;
  const std::int32_t availableHeight = rect.bottom - rect.top - 2 * border.height + 1;
  const bool keepX = control.HasFlag(flags::kKeepRatioX), keepY = control.HasFlag(flags::kKeepRatioY);
  const std::uint8_t placement = control.GetLayoutPlacement();
  const YSize minimal = control.GetMinimalSize();
  RectPlacement placed{{}, control.GetSize(), {}};
  if (keepX && keepY && minimal.width > 0 && minimal.height > 0) {
    // The largest size of the minimal size's aspect that fits, centred.
    const std::int64_t v =
        std::min(std::int64_t(availableWidth) * minimal.height, std::int64_t(availableHeight) * minimal.width);
    placed.size = {std::int32_t(v / minimal.height), std::int32_t(v / minimal.width)};
    placed.position = {std::max((rect.left + rect.right) / 2 - (placed.size.width + 1) / 2, rect.left + border.width),
                       std::max((rect.top + rect.bottom) / 2 - (placed.size.height + 1) / 2, rect.top + border.height)};
  } else if (keepX || keepY || placement == 16) {
    placed.position = {rect.left + border.width, rect.top + border.height};
    placed.size = {availableWidth, availableHeight};
  } else {
    const YSize effective = control.GetEffectiveSize();
    const bool plastic = control.IsPlastic();
    const rect_placement::AxisPlace x = PlaceOnAxis(control.GetLayoutRatioX() != 0 || plastic, availableWidth,
                                                    effective.width, rect.left, rect.right, border.width, placement & 0x03);
    const rect_placement::AxisPlace y =
        PlaceOnAxis(control.GetLayoutRatioY() != 0 || plastic, availableHeight, effective.height, rect.top,
                    rect.bottom, border.height, (placement >> 2) & 0x03);
    placed.position = {x.start, y.start};
    placed.size.width = x.length;
    // A collapsed control keeps the height it has when expanded.
    if (!control.IsCollapsed()) placed.size.height = y.length;
  }
  if (const YControl* parent = control.GetParent()) {
    const YPoint origin = parent->GetWindowPosition();
    placed.inWindow = {origin.x + placed.position.x, origin.y + placed.position.y};
    if (!control.HasFlag(flags::kOverlay) && !control.HasFlag(flags::kNoScroll)) {
      const YPoint scroll = parent->GetScrollOffset();
      placed.inWindow.x += scroll.x;
      placed.inWindow.y += scroll.y;
    }
  }
  return placed;
}

// Placed where it was: taking the placement would change nothing.
inline bool IsPlacedAt(const YControl& control, const RectPlacement& placed) {
  using rect_placement::Differences;
  return (Differences(placed.position, control.GetPosition()) | Differences(placed.size, control.GetSize()) |
          Differences(placed.inWindow, control.GetWindowPosition())) == 0;
}
