#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/YString.h"

class YPluginEditorRoot;

// One item of a parameter's menu; a negative tag makes a separator.
struct YParameterMenuItem {
  YString caption;
  YString help;
  std::int32_t tag = 0;
  // A standard icon of the style by number; -1 for none.
  std::int32_t icon = -1;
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
