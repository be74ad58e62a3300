#pragma once

#include "gui/controls/menus/YPopupMenu.h"
#include "modulation/meters/YMeterMenu.h"

// The meters' context menu as a pop-up menu: their items become menu rows.
class YPopupMeterMenu : public YMeterMenu {
 public:
  explicit YPopupMeterMenu(YPopupMenu& menu) : menu(menu) {}
  void AddItem(const YString& caption, const YString& help, std::int32_t icon, std::int32_t command) override {
    menu.AddItem(caption, help, icon, command);
  }
  YPopupMenu& GetMenu() { return menu; }

 private:
  YPopupMenu& menu;
};
