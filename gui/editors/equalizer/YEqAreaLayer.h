#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/threads/YCriticalSection.h"
#include "gui/editors/equalizer/YEqArea.h"

// The frequency areas of an equalizer view and how they are laid out in rows. Areas come only
// from stored settings. Store and the paint of the areas both hold Lock, so a load never races a
// paint.
class YEqAreaLayer {
 public:
  static constexpr std::int32_t kDefaultRowHeight = 20;

  // Both ways, under Lock: the areas as children "Item", then "RowHeight" (written unless 20),
  // "FromTop", "InvertRows", "MaximizeRows" (written only when on; absent loads off), "Alpha" and
  // "BorderAlpha" (written 1e-10 or more from 0.5 and 1). Saving first empties the item; loading
  // replaces every area.
  void Store(const YStoreContext& context);
  // Saving appends one child of that name per area. Loading deletes every area first when clear
  // is set, then appends an area for each child of that name, compared without case.
  void StoreAreaList(const YStoreContext& context, const YString& itemName, bool clear);

  std::int32_t GetCount() const { return static_cast<std::int32_t>(Areas.size()); }
  YEqArea& operator[](std::int32_t index) { return *Areas[static_cast<std::size_t>(index)]; }

  std::vector<std::unique_ptr<YEqArea>> Areas;
  YCriticalSection Lock;
  // Pixels before scaling to the window.
  std::int32_t RowHeight = kDefaultRowHeight;
  // Rows count down from the graph's top instead of up from its bottom.
  bool FromTop = false;
  // The used rows are turned upside down.
  bool InvertRows = false;
  // The used rows fill the graph's height. On in a new layer, off when a stored layer lacks it.
  bool MaximizeRows = true;
  // Opacity of the fills and of the borders.
  double Alpha = 0.5;
  double BorderAlpha = 1.0;
};
