#pragma once

#include <cstdint>
#include <memory>

#include "foundation/events/YEvent.h"
#include "gui/controls/base/YControlEvents.h"

class YControl;
class YPopupMenu;

// An object that opens modeless context menus for controls and hears of their end: it keeps at
// most one menu, fills each new one itself and gets the chosen command id (-1 when none) once the
// menu closed. GUI thread only.
class YContextMenuOpener : public YTrackedObject {
 public:
  YContextMenuOpener();
  ~YContextMenuOpener() override;

  // Replaces the menu held before with a new one for the control, filled by FillContextMenu, and
  // shows it at the pointer when it got items; an empty one is kept unshown until the next request.
  void OpenContextMenu(YControl& control);
  YPopupMenu* GetContextMenu() const { return menu.get(); }

 protected:
  virtual void FillContextMenu(YPopupMenu& menu, YControl& control) = 0;
  // Also when nothing was chosen; the control is null when it went while the menu was open.
  virtual void OnContextMenuCommand(YPopupMenu& menu, std::int32_t command, YControl* control) = 0;

 private:
  std::int32_t OnContextMenuClosed(YControlEventArgs& args);
  std::int32_t OnRequesterDestroyed(YControlEventArgs& args);
  void ForgetRequester();

  std::unique_ptr<YPopupMenu> menu;
  YControl* requester = nullptr;
};
