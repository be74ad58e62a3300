/*
 * Drops cached style pointers, then lays out and repaints each top-level window that still exists.
 */
#include "gui/controls/looks/StyleWindowsUpdate.h"

#include <vector>

#include "gui/controls/base/ControlDispatchScope.h"
#include "gui/controls/base/YControl.h"
#include "gui/windows/YWindows.h"

void UpdateWindowsAfterRestyle() {
  ControlDispatchScope::ForgetStyles();
  YWindows* manager = YWindows::Get();
  if (manager == nullptr) return;
  // A copy: laying a window out may open or close others.
  const std::vector<YWindowClient*> windows = manager->GetTopLevelWindows();
  for (YWindowClient* client : windows) {
    // The copied pointer is only compared until the manager confirms it, because an earlier layout
    // may have closed this window.
    if (!manager->IsTopLevelWindow(client)) continue;
    YControl* window = client->GetControl();
    if (window == nullptr) continue;
    window->SetFlag(flags::kMinimalSizesValid, false);
    window->LayoutWindow();
    window->InvalidateAll();
  }
}
