#pragma once

#include <memory>

#include "gui/controls/base/YControl.h"
#include "gui/windows/YWindows.h"

// The GUI module's root control: controls made with it as parent become windows of their own,
// and it is not their parent. It keeps the default style of windows that have none.
class YDesktopControl : public YControl, public YModuleRootControl {
 public:
  explicit YDesktopControl(YWindowsModule* module) : YControl(module) {}

  // The module's desktop control, null when it has none (or the module is null).
  static YDesktopControl* Of(YWindowsModule* module);
  // What a window opened for parent is made under: its module's desktop control, else parent
  // itself (null stays null).
  static YControl* WindowContextOf(YControl* parent) {
    YDesktopControl* desktop = parent != nullptr ? Of(parent->GetModule()) : nullptr;
    return desktop != nullptr ? static_cast<YControl*>(desktop) : parent;
  }
  // Makes the modules' root controls desktop controls from now on.
  // Also installs the pop-up menus behind the control base's menus.
  static void InstallAsRootControlFactory();

  // Not owned; null for none.
  YStyle* GetDefaultStyle() const { return defaultStyle; }
  void SetDefaultStyle(YStyle* style) { defaultStyle = style; }

 private:
  YStyle* defaultStyle = nullptr;
};
