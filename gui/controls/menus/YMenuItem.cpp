/*
 * Holds one menu row and its link to an optional submenu. The caption is built once, in the
 * constructor, and then shared by painting and measuring. The submenu pointer is guarded by a
 * handler on the menu's Destroyed event, so every path that drops the submenu must also remove
 * that handler.
 */
#include "gui/controls/menus/YMenuItem.h"

#include <utility>

#include "foundation/text/YCaptionContentMaker.h"
#include "gui/controls/lists/YMeasuringDrawer.h"
#include "gui/controls/menus/MenuItemMarkup.h"
#include "gui/controls/menus/YPopupMenu.h"

namespace {

YCaptionRef MakeCaption(const YString& text, const YString& help, std::int32_t icon) {
  // Until the rich text is installed a row shows its icon and text, never raw mark-up.
  if (HasCaptionContentMaker()) {
    YCaptionRef caption = MakeMarkupCaption(BuildMenuItemMarkup(text, help, icon, false));
    caption.Edit().Alignment = 0;
    return caption;
  }
  YCaptionRef caption(text, YCaption::kSingleLineCentred);
  if (icon >= 0) caption.Edit().SetStdIcon(std::uint32_t(icon));
  return caption;
}

constexpr std::uint8_t kInitialState = YListItem::kEnabled | YListItem::kHasCheckBox;

}  // namespace

YMenuItem::YMenuItem(const YString& caption, const YString& help, std::int32_t icon, std::int32_t command)
    : YStateByteListItem(kInitialState), caption(MakeCaption(caption, help, icon)), helpText(help), value(command) {}

YMenuItem::YMenuItem(YCaptionRef caption, std::int32_t command)
    : YStateByteListItem(kInitialState), caption(std::move(caption)), value(command) {}

YMenuItem::~YMenuItem() {
  // The pointer is cleared and the handler removed before the delete, so the menu's end does not
  // call back into an item that is itself going.
  YPopupMenu* menu = std::exchange(submenu, nullptr);
  if (menu == nullptr) return;
  menu->Events().Destroyed.RemoveHandlersOf(this);
  if (ownsSubmenu) delete menu;
}

void YMenuItem::SetSubmenu(YPopupMenu* menu, bool owned) {
  // Setting the same menu again changes only the ownership; without this test an owned menu would
  // be deleted and then stored.
  if (submenu != menu) {
    if (YPopupMenu* old = std::exchange(submenu, nullptr)) {
      old->Events().Destroyed.RemoveHandlersOf(this);
      if (ownsSubmenu) delete old;
    }
    if (menu != nullptr) menu->Events().Destroyed.AddHandler(this, &YMenuItem::OnSubmenuDestroyed);
  }
  submenu = menu;
  // Null is never recorded as owned.
  ownsSubmenu = owned && menu != nullptr;
}

std::int32_t YMenuItem::OnSubmenuDestroyed(YControlEventArgs& args) {
  if (args.GetControl() == submenu) {
    submenu = nullptr;
    ownsSubmenu = false;
  }
  return 0;
}

// Width and current state are ignored, so a row keeps its height when it becomes current.
std::int32_t YMenuItem::MeasureHeight(YListBox& list, std::int32_t, bool) {
  YMeasuringDrawer measuring(list);
  return YCaption::GetSize(caption, measuring.Get()).height;
}
