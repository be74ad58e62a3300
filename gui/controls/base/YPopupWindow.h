#pragma once

#include "foundation/text/YString.h"
#include "gui/controls/base/YControl.h"

// A control that is a top-level window from its construction: no caption, the look of a menu,
// owned by the window of the control it opens from, ended when it loses the activation.
class YPopupWindow : public YControl {
 public:
  YPopupWindow(YControl& owner, const YString& name);

  // Makes a control made under the desktop a pop-up window of the owner's window; for pop-ups
  // that derive from another control class (the pop-up menu).
  static void MakePopup(YControl& popup, YControl& owner);
};
