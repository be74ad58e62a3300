/*
 * Keeps one modeless menu and the control it was opened for. OpenContextMenu listens to the menu's
 * Hidden event and the control's Destroyed event; if the control goes first, its pointer is
 * cleared, so the command handler gets null instead of a dangling control.
 */
#include "gui/controls/menus/YContextMenuOpener.h"

#include "gui/controls/base/YControl.h"
#include "gui/controls/menus/YPopupMenu.h"

YContextMenuOpener::YContextMenuOpener() = default;

YContextMenuOpener::~YContextMenuOpener() { ForgetRequester(); }

void YContextMenuOpener::ForgetRequester() {
  if (requester != nullptr) requester->Events().Destroyed.RemoveHandlersOf(this);
  requester = nullptr;
}

void YContextMenuOpener::OpenContextMenu(YControl& control) {
  // Also takes the handler off when the same control asks again, so it is not added twice.
  ForgetRequester();
  requester = &control;
  control.Events().Destroyed.AddHandler(this, &YContextMenuOpener::OnRequesterDestroyed);
  menu = std::make_unique<YPopupMenu>(control, YString());
  FillContextMenu(*menu, control);
  if (menu->GetItemCount() == 0) return;
  menu->Events().Hidden.AddHandler(this, &YContextMenuOpener::OnContextMenuClosed);
  menu->Show();
}

std::int32_t YContextMenuOpener::OnContextMenuClosed(YControlEventArgs& args) {
  // A Hidden event from a menu that has since been replaced does not match and is ignored.
  if (menu == nullptr || args.GetControl() != menu.get()) return 0;
  // The menu goes after the command, and is no longer ours while the command runs.
  std::unique_ptr<YPopupMenu> closed = std::move(menu);
  YControl* control = requester;
  ForgetRequester();
  OnContextMenuCommand(*closed, closed->GetChosenValue(), control);
  return 0;
}

std::int32_t YContextMenuOpener::OnRequesterDestroyed(YControlEventArgs&) {
  requester = nullptr;
  return 0;
}
