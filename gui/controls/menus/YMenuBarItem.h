#pragma once

#include <cstdint>

#include "foundation/events/YEvent.h"
#include "foundation/memory/YOwnedObjectSlot.h"
#include "foundation/text/YCaption.h"

class YMenuBarItem;
class YMenuBarItemLink;
class YPopupMenu;

// The record of a menu bar item's selection event.
struct YMenuBarItemEventArgs : YEventRecord {
  YMenuBarItem* item = nullptr;
};

// One entry of a menu bar: a caption and, as a rule, the pop-up menu that drops down below it; an
// item without one is a command of its own. A link attached to the menu clears the item's pointer
// when the menu is destroyed elsewhere, so the item never holds a dangling menu.
class YMenuBarItem : public YTrackedObject {
 public:
  static constexpr std::uint8_t kOwnsSubmenu = 0x01;
  static constexpr std::uint8_t kEnabled = 0x02;

  YMenuBarItem(YCaptionRef caption, YPopupMenu* submenu, bool ownsSubmenu, bool enabled);
  ~YMenuBarItem() override;

  YCaptionRef& GetCaption() { return caption; }
  YPopupMenu* GetSubmenu() const { return submenu; }
  bool IsEnabled() const { return (flags & kEnabled) != 0; }
  void SetEnabled(bool enabled) { flags = std::uint8_t(enabled ? flags | kEnabled : flags & ~kEnabled); }
  std::int32_t GetWidth() const { return width; }
  std::int32_t GetHeight() const { return height; }
  void SetMeasuredSize(std::int32_t newWidth, std::int32_t newHeight) {
    width = newWidth;
    height = newHeight;
  }
  // An object the item carries; an owned one goes with the item.
  YOwnedObjectSlot& UserData() { return userData; }

  // Posted when the item is pressed and has no submenu.
  YEventOf<YMenuBarItemEventArgs> SelectionEvent;

 private:
  friend class YMenuBarItemLink;

  YCaptionRef caption;
  YPopupMenu* submenu;
  std::uint8_t flags;
  std::int32_t width = 0;
  std::int32_t height = 0;
  YOwnedObjectSlot userData;
  YMenuBarItemLink* link = nullptr;
};

// Hangs on the item's menu under the tag "MbIC", owned by the menu; a menu whose 16 attachment
// entries all hold other tags gets none.
class YMenuBarItemLink : public YOwnedObjectSlot::Object {
 public:
  explicit YMenuBarItemLink(YMenuBarItem* item) : item(item) {}
  ~YMenuBarItemLink() override;

 private:
  friend class YMenuBarItem;
  YMenuBarItem* item;
};
