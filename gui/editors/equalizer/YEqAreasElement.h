#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/YString.h"
#include "foundation/threads/YCriticalSection.h"
#include "gui/controls/display/YDisplayElement.h"

// One bar of the areas element, as painted: its two ends as fractions of the axis, its
// colour (0xAARRGGBB) and its rows.
struct YEqAreaBar {
  virtual ~YEqAreaBar() = default;
  virtual bool IsVisible() const { return Visible; }

  bool Visible = true;
  YString Name;
  double Start = 0.0;
  double End = 0.0;
  std::uint32_t Color = 0xFF808080u;
  std::int32_t FirstRow = 0;
  std::int32_t RowCount = 1;
  // Filled in by the paint.
  std::int32_t Row = 0;
};

// Named frequency ranges drawn as labelled bars in rows over the plot, from its top or its bottom
// edge, optionally mirrored or stretched to fill the plot. No input, no cursor.
class YEqAreasElement : public YDisplayElement {
 public:
  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;

  std::vector<std::unique_ptr<YEqAreaBar>> Items;
  // Guards Items; the paint holds it.
  YCriticalSection ItemsLock;
  std::int32_t RowHeight = 16;
  bool FromTop = false;
  bool InvertRows = false;
  bool MaximizeRows = false;
  double Alpha = 0.3;
  double BorderAlpha = 0.8;
};
