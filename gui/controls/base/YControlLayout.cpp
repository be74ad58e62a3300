/*
 * Reports changed layout inputs to the layout that places a control and counts them in the
 * controls above, and works out borders and stretch flags. A placement is stored only when it
 * differs, so passes that move nothing leave the revisions alone.
 */
#include <algorithm>
#include <cstdint>

#include "gui/controls/base/RectPlacement.h"
#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YLayout.h"
#include "gui/styles/YStyle.h"

void YControlGeometry::LayoutInputChanged() {
  if (placingLayout != nullptr) placingLayout->ControlInputChanged(static_cast<YControl&>(*this));
  for (YControl* above = static_cast<YControl&>(*this).GetParent(); above != nullptr; above = above->GetParent())
    ++above->layoutRevision;
}

void YControlGeometry::SetPlacingLayout(YLayout* layout) {
  // The old layout is told while it is still the placing one; setting the same layout again
  // reports nothing.
  if (placingLayout != nullptr && placingLayout != layout)
    placingLayout->ControlInputChanged(static_cast<YControl&>(*this));
  placingLayout = layout;
}

void YControl::ComputeBorder() { ComputeBorder(GetStyle()); }

void YControl::ComputeBorder(YStyle* scaled) {
  YSize least;
  if (scaled != nullptr) least = scaled->GetDefaultLayoutBorder(*this);
  // The larger wins on each axis: a border of {2, 6} with a style default of {4, 4} gives {4, 6}.
  Store(effectiveBorder, {std::max(layoutBorder.width, least.width), std::max(layoutBorder.height, least.height)});
}

std::uint8_t YControl::GetCustomGUIFlags() {
  ComputeBorder();
  std::uint8_t result = 0;
  if (clientControl != nullptr && clientControl->HasFlag(flags::kVisible)) {
    result = clientControl->GetCustomGUIFlags();
    // With both bits set the layouts could add nothing.
    if (result == kStretchesBoth) return result;
  }
  for (YLayout* layout : layouts) result |= layout->GetStretchFlags();
  return result;
}

void YControl::DeleteLayouts() {
  std::vector<YLayout*> owned;
  // Emptied first, so a destructor that looks at the control finds no half-deleted layout.
  owned.swap(layouts);
  for (YLayout* layout : owned) delete layout;
}

void YControl::PlaceInRect(const YRect& rect) {
  // Compared here, where the placement is still in registers; most passes move nothing.
  const RectPlacement placed = PlacementInRect(*this, rect);
  if (!IsPlacedAt(*this, placed)) TakePlacement(placed);
}

void YControl::TakePlacement(const RectPlacement& placed) {
  // Placed where it was: the parent's hit table stays as it is.
  if (IsPlacedAt(*this, placed)) return;
  ForgetPaintPlace();
  StorePlace(placed.position, placed.size, placed.inWindow);
  HitRectChanged();
}
