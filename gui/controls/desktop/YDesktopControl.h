#pragma once

#include "gui/controls/base/YDesktop.h"

// The standard desktop: the root control that the GUI module makes once it is installed, with the
// pop-up menus, the parameter menu's view and the standard looks behind the controls.
class YDesktopControl : public YDesktop {
 public:
  explicit YDesktopControl(YWindowsModule* module) : YDesktop(module) {}

  // The module's desktop control, null when it has none (or the module is null).
  static YDesktopControl* Of(YWindowsModule* module);
  // Makes the modules' root controls desktop controls from now on.
  // Also installs the pop-up menus behind the control base's menus.
  static void InstallAsRootControlFactory();
};
