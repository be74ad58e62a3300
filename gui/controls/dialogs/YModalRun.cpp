/*
 * Keeps the busy cursor off while a modal dialog runs, through a scope object that suspends it
 * when made and restores it when destroyed.
 */
#include "gui/controls/dialogs/YModalRun.h"

#include "gui/controls/base/YControl.h"

namespace {

void RefreshForegroundCursor() {
  YWindows* windows = YWindows::Get();
  YWindowSystem* system = windows != nullptr ? windows->GetWindowSystem() : nullptr;
  if (system == nullptr) return;
  if (YWindowClient* foreground = system->GetForegroundControl()) foreground->UpdateMouseHover();
}

}  // namespace

YBusyCursorSuspension::YBusyCursorSuspension(const void* owner) {
  if (YWindows* windows = YWindows::Get()) {
    windows->SuspendBusyCursor(saver, owner);
    suspended = true;
  }
  RefreshForegroundCursor();
}

YBusyCursorSuspension::~YBusyCursorSuspension() {
  // Without a window manager at the start the saver was never filled, so there is nothing to put
  // back.
  if (YWindows* windows = YWindows::Get(); windows != nullptr && suspended) windows->RestoreBusyCursor(saver);
  RefreshForegroundCursor();
}

std::int32_t RunModal(YControl& dialog) {
  // Must be a named object: an unnamed temporary would end before ShowModal starts.
  const YBusyCursorSuspension suspension(&dialog);
  return dialog.ShowModal();
}
