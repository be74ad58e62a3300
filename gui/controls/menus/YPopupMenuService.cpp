/*
 * Turns a control's item list into a modal YPopupMenu on the stack and returns the chosen command,
 * or -1 when nothing was chosen.
 */
#include "gui/controls/menus/YPopupMenuService.h"

#include "gui/controls/menus/YPopupMenu.h"

std::int32_t YPopupMenuService::ShowMenu(YControl& owner, const std::vector<YControlMenuItem>& items) {
  YPopupMenu menu(owner, YString("Menu"));
  for (const YControlMenuItem& item : items) menu.AddItem(item.caption, item.help, item.icon, item.command);
  return menu.ShowModal() == 1 ? menu.GetChosenValue() : -1;
}

void YPopupMenuService::InstallIfNone() {
  static YPopupMenuService service;
  if (GetControlMenuService() == nullptr) SetControlMenuService(&service);
}
