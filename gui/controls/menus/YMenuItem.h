#pragma once

#include <cstdint>

#include "foundation/events/YEvent.h"
#include "gui/controls/base/YControlEvents.h"
#include "gui/controls/lists/YListItem.h"

class YMenuItem;
class YPopupMenu;

// The record of a menu item's selection event.
struct YMenuItemEventArgs : YEventRecord {
  YMenuItem* item = nullptr;
};

// One row of a pop-up menu: a caption, a help text, a command id and an optional submenu, owned or
// not. It starts enabled, unchecked, with a check box. Choosing it posts its selection event.
class YMenuItem : public YStateByteListItem, public YTrackedObject {
 public:
  // The icon is a standard icon id, -1 for none. The caption is the menu row's rich text when a
  // rich-text maker is installed, else the plain icon and text.
  YMenuItem(const YString& caption, const YString& help, std::int32_t icon, std::int32_t command);
  // A caption the caller built.
  YMenuItem(YCaptionRef caption, std::int32_t command);
  ~YMenuItem() override;

  // The caption's single-line height with its borders.
  std::int32_t MeasureHeight(YListBox& list, std::int32_t width, bool isCurrent) override;
  YCaptionRef GetCaption(std::uint8_t) const override { return caption; }
  YPopupMenu* GetSubmenu() const override { return submenu; }

  // An owned submenu goes with the item; an owned one set before is deleted. A submenu deleted
  // elsewhere is forgotten.
  void SetSubmenu(YPopupMenu* menu, bool owned = false);
  std::int32_t GetValue() const { return value; }
  const YString& GetHelpText() const { return helpText; }
  YString GetItemHelpText() const override { return helpText; }
  // The menu draws a rule across a separator row whose caption has no content of its own.
  bool IsSeparator() const { return separator; }
  void MarkAsSeparator() { separator = true; }

  YEventOf<YMenuItemEventArgs> SelectionEvent;

 private:
  std::int32_t OnSubmenuDestroyed(YControlEventArgs& args);

  YCaptionRef caption;
  YString helpText;
  std::int32_t value;
  YPopupMenu* submenu = nullptr;
  bool ownsSubmenu = false;
  bool separator = false;
};
