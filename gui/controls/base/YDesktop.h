#pragma once

#include "gui/controls/base/YControl.h"
#include "gui/windows/YWindows.h"

// The GUI module's root control, as the controls find it: controls made with it as parent become
// windows of their own, and it is not their parent. It keeps the default style of windows that
// have none. The standard desktop (YDesktopControl) also installs the services behind the
// controls' menus and looks.
class YDesktop : public YControl, public YModuleRootControl {
 public:
  explicit YDesktop(YWindowsModule* module);
  ~YDesktop() override;

  // The module's desktop, null when it has none (or the module is null).
  static YDesktop* Of(YWindowsModule* module);
  // What a window opened for parent is made under: its module's desktop, else parent itself
  // (null stays null).
  static YControl* WindowContextOf(YControl* parent) {
    YDesktop* desktop = parent != nullptr ? Of(parent->GetModule()) : nullptr;
    return desktop != nullptr ? static_cast<YControl*>(desktop) : parent;
  }

  // Not owned; null for none.
  YStyle* GetDefaultStyle() const { return defaultStyle; }
  void SetDefaultStyle(YStyle* style) { defaultStyle = style; }

 private:
  YStyle* defaultStyle = nullptr;
};
