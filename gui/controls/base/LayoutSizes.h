#pragma once

#include <algorithm>

#include "gui/controls/base/YControl.h"

// The two sizes a layout measures a control by, both with twice its effective border: inline, so
// a layout sweeping many controls computes them without a call. YControlSizeGetter's Minimal and
// Current answer these.
namespace layout_sizes {

// The layout pass's: the minimal size, the current one along an axis without ratio, or the
// collapsed size.
inline YSize Minimal(const YControl& c) {
  const YSize minimal = c.GetMinimalSize();
  const YSize border = c.GetEffectiveBorder();
  YSize result = minimal;
  if (c.IsCollapsed()) {
    result = c.GetCollapsedSize();
  } else if (!c.IsPlastic()) {
    const YSize size = c.GetSize();
    if (c.GetLayoutRatioX() == 0) result.width = std::max(minimal.width, size.width);
    if (c.GetLayoutRatioY() == 0) result.height = std::max(minimal.height, size.height);
  }
  return {result.width + 2 * border.width, result.height + 2 * border.height};
}

// Arranging's: at least the minimal size; a plastic control's height only its minimal one.
inline YSize Current(const YControl& c) {
  const YSize minimal = c.GetMinimalSize();
  const YSize border = c.GetEffectiveBorder();
  const bool collapsed = c.IsCollapsed();
  YSize result;
  if (c.IsPlastic()) {
    result = {minimal.width, collapsed ? 0 : minimal.height};
  } else {
    const YSize size = c.GetSize();
    result.width = std::max(minimal.width, size.width);
    if (collapsed) result.width = std::max(result.width, c.GetCollapsedSize().width);
    result.height = collapsed ? c.GetCollapsedSize().height : std::max(minimal.height, size.height);
  }
  return {result.width + 2 * border.width, result.height + 2 * border.height};
}

}  // namespace layout_sizes
