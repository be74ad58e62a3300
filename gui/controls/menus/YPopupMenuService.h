#pragma once

#include "gui/controls/base/YControlServices.h"

// The control base's menus as real pop-up menus: each call shows a modal YPopupMenu at the pointer,
// owned by the control's window.
class YPopupMenuService : public YControlMenuService {
 public:
  std::int32_t ShowMenu(YControl& owner, const std::vector<YControlMenuItem>& items) override;

  // Installs the process-wide instance unless a service is installed already.
  static void InstallIfNone();
};
