#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/YString.h"

class YControl;
class YWindowsModule;
struct YHelpExport;

// One item of a pop-up menu a control shows.
struct YControlMenuItem {
  YString caption;
  YString help;
  std::int32_t icon = -1;
  std::int32_t command = 0;
  // The current choice among the items, shown in bold.
  bool current = false;
};

// What the control base needs of pop-up menus: shows the items modally at the pointer and returns
// the chosen item's command, or -1. The standard controls install the real one.
class YControlMenuService {
 public:
  virtual std::int32_t ShowMenu(YControl& owner, const std::vector<YControlMenuItem>& items) = 0;

 protected:
  ~YControlMenuService() = default;
};

// What the control base needs of the built-in help.
class YControlHelpService {
 public:
  // Opens the help window for the control (mode 0: its own help text).
  virtual void HelpWindowText(YWindowsModule* module, std::int32_t mode, YControl* control) = 0;
  // Writes the shown window into the help export that is running (placement as the export takes
  // it: 0 a main window, above 0 a sub-window, below 0 a sub-window during another export).
  virtual void ShowHelpSubWindow(YControl& window, YHelpExport& help, const YString& topic, std::int32_t placement) = 0;

 protected:
  ~YControlHelpService() = default;
};

// The services in use, null while none is installed; both are GUI-thread only.
YControlMenuService* GetControlMenuService();
void SetControlMenuService(YControlMenuService* service);
YControlHelpService* GetControlHelpService();
void SetControlHelpService(YControlHelpService* service);
