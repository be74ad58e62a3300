#include "gui/controls/desktop/YDesktopControl.h"

#include <memory>

#include "gui/controls/looks/YStandardControlLooks.h"
#include "gui/controls/menus/YParameterMenuPopup.h"
#include "gui/controls/menus/YPopupMenuService.h"

YDesktopControl* YDesktopControl::Of(YWindowsModule* module) {
  return module != nullptr ? dynamic_cast<YDesktopControl*>(module->GetRootControl()) : nullptr;
}

void YDesktopControl::InstallAsRootControlFactory() {
  YWindowsModule::SetRootControlFactory(
      [](YWindowsModule& module) -> std::unique_ptr<YModuleRootControl> { return std::make_unique<YDesktopControl>(&module); });
  YPopupMenuService::InstallIfNone();
  YParameterMenuPopup::InstallIfNone();
  YStandardControlLooks::InstallIfNone();
}
