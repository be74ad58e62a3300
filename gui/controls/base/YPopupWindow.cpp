/*
 * Turns a control made under the desktop into a captionless top-level window; the constructor and
 * pop-ups of other classes share one static step.
 */
#include "gui/controls/base/YPopupWindow.h"

#include "gui/controls/base/YDesktop.h"
#include "gui/styles/StyleVocabulary.h"

YPopupWindow::YPopupWindow(YControl& owner, const YString& name) : YControl(YDesktop::Of(owner.GetModule()), name) {
  MakePopup(*this, owner);
}

void YPopupWindow::MakePopup(YControl& popup, YControl& owner) {
  YControl* ownerWindow = owner.GetWindow();
  // A window with this flag cannot serve as owner; the pop-up is then created with a null one.
  if (ownerWindow->HasFlag(flags::kWindowSystemOption)) ownerWindow = nullptr;
  popup.CreateTopLevelWindow(ownerWindow, YString(), true, {}, {1, 1}, false);
  popup.SetFlag(flags::kEndOnDeactivation, true);
  popup.SetFlag(flags::kActivateOnClick, true);
  popup.SetCaptionType(0);
  if (popup.HasFlag(flags::kLaidOut)) popup.LayoutWindow();
  popup.SetControlType(style::kLookMenu);
}
