#pragma once

#include <algorithm>
#include <vector>

#include "gui/controls/base/YControl.h"

// Whether the child is still among the parent's children. A control deleted with its parent's
// children has lost its own before its destructor runs, so its pointers to them are stale then.
inline bool HoldsChild(const YControl& parent, const YControl* child) {
  const std::vector<YControl*>& children = parent.GetChildren();
  return child != nullptr && std::find(children.begin(), children.end(), child) != children.end();
}
