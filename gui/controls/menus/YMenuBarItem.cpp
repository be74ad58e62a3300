#include "gui/controls/menus/YMenuBarItem.h"

#include <memory>

#include "foundation/system/YException.h"
#include "gui/controls/menus/YPopupMenu.h"

namespace {

const std::uint32_t kLinkTag = YControl::Tag("MbIC");

}  // namespace

YMenuBarItem::YMenuBarItem(YCaptionRef caption, YPopupMenu* submenu, bool ownsSubmenu, bool enabled)
    : caption(std::move(caption)),
      submenu(submenu),
      flags(std::uint8_t((ownsSubmenu ? kOwnsSubmenu : 0) | (enabled ? kEnabled : 0))) {
  if (submenu == nullptr) return;
  auto made = std::make_unique<YMenuBarItemLink>(this);
  try {
    submenu->SetAttachment(kLinkTag, static_cast<YOwnedObjectSlot::Object*>(made.get()), YControl::kOwned, true);
  } catch (const YException&) {
    // Every entry of the menu's table holds something else: the item goes without its link, which
    // must not clear the item as it goes.
    made->item = nullptr;
    return;
  }
  link = made.release();
}

YMenuBarItem::~YMenuBarItem() {
  // The link stays with a menu the item does not own, and must forget the item.
  if (link != nullptr) link->item = nullptr;
  if ((flags & kOwnsSubmenu) != 0) delete std::exchange(submenu, nullptr);
}

YMenuBarItemLink::~YMenuBarItemLink() {
  if (item == nullptr) return;
  item->submenu = nullptr;
  item->link = nullptr;
}
