#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/YString.h"
#include "plugin/base/YParameterTouch.h"
#include "values/editing/YParameterMenuView.h"

// The menu of a control bound to a host parameter row: its items and the command an item runs.
// Every plug-in provides it; an adapter that shows the menu in the host's own context menu asks
// the plug-in for it, so that both menus run the same commands.
class YParameterMenu {
 public:
  static constexpr std::int32_t kDefaultValueTag = 1;
  static constexpr std::int32_t kHelpTag = 4;
  // The standard icons of the two items.
  static constexpr std::int32_t kResetIcon = 116;
  static constexpr std::int32_t kHelpIcon = 30;

  virtual void GetParameterMenuItems(std::int32_t row, std::vector<YParameterMenuItem>& items) = 0;
  // The last argument is reserved; callers pass 0.
  virtual void ExecuteParameterMenuItem(std::int32_t row, std::int32_t tag, std::int32_t reserved) = 0;

 protected:
  ~YParameterMenu() = default;
};

// The definitions of the ten help tag sets, which the help of the framework puts before every help
// text.
YString HelpTagSetPrelude();

// Whether the right-button event opens a parameter menu: with Ctrl, Alt or Shift held exactly
// when the process-wide modified right-click option is on.
bool RightClickOpensParameterMenu(const YParameterTouch& touch);
