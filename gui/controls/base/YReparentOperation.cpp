/*
 * Moves a control out of its parent into a top-level window and back. Detach first records where
 * the control stood (parent, layout, index, types, visibility) and only then unhooks it; Execute
 * replays that record. The screen rectangle outlives Execute, so the same object must serve both
 * directions and later tear-offs.
 */
#include "gui/controls/base/YReparentOperation.h"

#include <algorithm>

#include "foundation/system/YException.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YLayout.h"

void YReparentOperation::Detach(YControl& torn, YControl* owner, const YString& title) {
  try {
    control = &torn;
    parent = torn.GetParent();
    captionType = torn.GetCaptionType();
    controlType = torn.GetControlType();
    layout = torn.GetPlacingLayout();
    layoutIndex = -1;
    if (layout != nullptr) {
      const auto& placed = layout->GetControls();
      const auto found = std::find(placed.begin(), placed.end(), &torn);
      // The place has to be looked up before Reparent takes the control away; -1 stays when the
      // layout does not list it.
      if (found != placed.end()) layoutIndex = std::int32_t(found - placed.begin());
    }
    wasVisible = torn.HasFlag(flags::kVisible);
    wasClientControl = parent != nullptr && parent->GetClientControl() == &torn;
    if (wasClientControl) parent->SetClientControl(nullptr);
    YControl* formerWindow = parent != nullptr ? parent->GetWindow() : nullptr;
    torn.Reparent(nullptr);
    torn.SetFlag(flags::kVisible, true);
    torn.CreateTopLevelWindow(owner != nullptr ? owner->GetWindow() : nullptr,
                              title.IsEmpty() ? torn.GetCaptionText() : title, true, {}, {1, 1}, false);
    if (formerWindow != nullptr) formerWindow->ClearInputState();
    torn.ClearInputState();
    // Only an earlier Execute fills the rectangle, so a first tear-off keeps the size the window
    // gets by itself. Edges are inclusive: left 100 and right 399 give a width of 300.
    if (rectSaved) {
      torn.SetScreenPosition({screenRect.left, screenRect.top});
      torn.ResizeWindow({screenRect.right - screenRect.left + 1, screenRect.bottom - screenRect.top + 1});
      torn.ApplyWindowRect();
    }
    torn.LayoutWindow();
    torn.SetFlag(flags::kSaveSubControlState, false);
    torn.ShowWindow();
    if (formerWindow != nullptr) formerWindow->LayoutWindow();
  } catch (const YException&) {
    // The control stays where the failure left it.
  }
}

void YReparentOperation::Execute() {
  if (control == nullptr) return;
  try {
    YControl& torn = *control;
    // Position and size are read while the native window still exists.
    const YPoint at = torn.GetScreenPosition();
    const YSize size = torn.GetSize();
    screenRect = {at.x, at.y, at.x + size.width - 1, at.y + size.height - 1};
    rectSaved = true;
    torn.OnWindowClosed();
    torn.DestroyNativeWindow();
    torn.ClearInputState();
    if (parent != nullptr) parent->GetWindow()->ClearInputState();
    torn.Reparent(parent);
    torn.SetCaptionType(captionType);
    torn.SetControlType(controlType);
    if (parent != nullptr) {
      if (wasClientControl) {
        parent->SetClientControl(&torn);
      } else if (layout != nullptr) {
        layout->AddControl(torn);
        const auto count = std::int32_t(layout->GetControls().size());
        // The control just added is taken to be the last one and moves to its old index: in a
        // layout of four it goes from 3 back to, say, 1. If the layout has shrunk below that
        // index, it stays last.
        if (layoutIndex >= 0 && layoutIndex < count) layout->MoveControl(count - 1, layoutIndex);
      }
    }
    // Detach forced the flag on for the window, so the former visibility is put back here.
    torn.SetFlag(flags::kVisible, wasVisible);
    if (parent != nullptr) {
      YControl* window = parent->GetWindow();
      window->SetFlag(flags::kMinimalSizesValid, false);
      window->LayoutWindow();
    }
  } catch (const YException&) {
    // The control stays where the failure left it.
  }
  // Cleared after a failure too, so a second Execute returns at once.
  control = nullptr;
  parent = nullptr;
}
