#include "gui/controls/base/YPopupWindow.h"

#include "gui/controls/base/YDesktopControl.h"
#include "gui/styles/StyleVocabulary.h"

YPopupWindow::YPopupWindow(YControl& owner, const YString& name) : YControl(YDesktopControl::Of(owner.GetModule()), name) {
  YControl* ownerWindow = owner.GetWindow();
  if (ownerWindow->HasFlag(flags::kWindowSystemOption)) ownerWindow = nullptr;
  CreateTopLevelWindow(ownerWindow, YString(), true, {}, {1, 1}, false);
  SetFlag(flags::kEndOnDeactivation, true);
  SetCaptionType(0);
  if (HasFlag(flags::kLaidOut)) LayoutWindow();
  SetControlType(style::kLookMenu);
}
