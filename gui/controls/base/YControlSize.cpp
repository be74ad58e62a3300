// A control's size set from outside the layout pass, and what it moves.
#include <algorithm>

#include "gui/controls/base/YControl.h"
#include "gui/windows/YWindowSystem.h"

void YControl::SetSize(YSize newSize) {
  if (newSize == size) return;
  size = newSize;
  YControl& root = *window;
  // Inside the window's own layout pass the pass places what it sizes.
  if (!root.HasFlag(flags::kLaidOut) || root.HasFlag(flags::kInLayout)) return;
  if (&root != this) {
    if (parent != nullptr && parent->GetClientControl() == this) {
      parent->UpdatePlacementTree();
      parent->Invalidate();
    } else {
      Invalidate();
    }
    return;
  }
  LayoutWindow();
  YWindowSystem* system = GetWindowSystem();
  if (!HasNativeWindow() || system == nullptr) return;
  const YRect area = system->GetWindowWorkArea(*this);
  if (!area.IsEmpty())
    size = {std::min(size.width, area.right - area.left + 1), std::min(size.height, area.bottom - area.top + 1)};
  if (HasFlag(flags::kLaidOut)) ApplyWindowRect();
}
