#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/YString.h"
#include "plugin/base/YParameterTouch.h"

class YPluginEditorRoot;

// One item of a parameter's menu; a negative tag makes a separator.
struct YParameterMenuItem {
  YString caption;
  YString help;
  std::int32_t tag = 0;
  // A standard icon of the style by number; -1 for none.
  std::int32_t icon = -1;
};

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

// How the plug-in's own parameter menu and its help reach the screen; the control layer installs
// the real one when the GUI starts. GUI thread only.
class YParameterMenuView {
 public:
  // Shows the items modally at the control (a YControl of the editor) and returns the chosen
  // item's tag, -1 when the menu closed without a choice.
  virtual std::int32_t ChooseParameterMenuItem(void* control, const std::vector<YParameterMenuItem>& items) = 0;
  // The help's mark-up in a modal box titled "Help" over the editor root; without a root the box
  // stands alone.
  virtual void ShowParameterHelp(YPluginEditorRoot* root, const YString& markup) = 0;

 protected:
  ~YParameterMenuView() = default;
};

// Null while none is installed; installing returns the view it replaces.
YParameterMenuView* GetParameterMenuView();
YParameterMenuView* SetParameterMenuView(YParameterMenuView* view);

// The definitions of the ten help tag sets, which the help of the framework puts before every help
// text.
YString HelpTagSetPrelude();

// Whether the right-button event opens a parameter menu: with Ctrl, Alt or Shift held exactly
// when the process-wide modified right-click option is on.
bool RightClickOpensParameterMenu(const YParameterTouch& touch);
