// A control's size set from outside the layout pass, and what it moves.
#include "gui/controls/base/YControl.h"

void YControl::SetSize(YSize newSize) {
  if (newSize == size) return;
  Store(size, newSize);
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
  // The pass applies the size (ApplyWindowRect), which holds the window inside its monitor's work
  // area and lays it out again when it cut it.
  LayoutWindow();
}
