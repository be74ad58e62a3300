#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/YString.h"
#include "plugin/base/YParameterTouch.h"

// One item of a parameter's menu; a negative tag makes a separator.
struct YParameterMenuItem {
  YString caption;
  YString help;
  std::int32_t tag = 0;
};

// The menu of a control bound to a host parameter row: its items and the command an item runs.
// The editor side of a plug-in provides it; an adapter that shows the menu in the host's own
// context menu asks the plug-in for it and offers only the host's items when it is missing.
class YParameterMenu {
 public:
  static constexpr std::int32_t kDefaultValueTag = 1;
  static constexpr std::int32_t kHelpTag = 4;

  virtual void GetParameterMenuItems(std::int32_t row, std::vector<YParameterMenuItem>& items) = 0;
  // The last argument is reserved; callers pass 0.
  virtual void ExecuteParameterMenuItem(std::int32_t row, std::int32_t tag, std::int32_t reserved) = 0;

 protected:
  ~YParameterMenu() = default;
};

// Whether the right-button event opens a parameter menu: with Ctrl, Alt or Shift held exactly
// when the process-wide modified right-click option is on.
bool RightClickOpensParameterMenu(const YParameterTouch& touch);
