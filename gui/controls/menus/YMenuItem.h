#pragma once

#include <cstdint>

#include "foundation/events/YEvent.h"
#include "gui/controls/lists/YListItem.h"

class YMenuItem;
class YPopupMenu;

// The record of a menu item's selection event.
struct YMenuItemEventArgs : YEventRecord {
  YMenuItem* item = nullptr;
};

// One row of a pop-up menu: a caption, a help text, a value (its command id), state flags and an
// optional submenu (not owned). Choosing it posts its selection event.
class YMenuItem : public YListItem, public YTrackedObject {
 public:
  // The icon is a standard icon id, -1 for none.
  YMenuItem(const YString& caption, const YString& help, std::int32_t icon, std::int32_t command);
  YMenuItem(YCaptionRef caption, std::int32_t value);

  std::uint8_t GetStateFlags() const override { return stateFlags; }
  YCaptionRef GetCaption(std::uint8_t) const override { return caption; }
  YPopupMenu* GetSubmenu() const override { return submenu; }

  void SetSubmenu(YPopupMenu* menu) { submenu = menu; }
  void SetEnabled(bool enabled) {
    stateFlags = std::uint8_t(enabled ? stateFlags | kEnabled : stateFlags & ~kEnabled);
  }
  bool IsEnabled() const { return (stateFlags & kEnabled) != 0; }
  std::int32_t GetValue() const { return value; }
  const YString& GetHelpText() const { return helpText; }

  YEventOf<YMenuItemEventArgs> SelectionEvent;

 private:
  YCaptionRef caption;
  YString helpText;
  std::int32_t value;
  std::uint8_t stateFlags = kEnabled;
  YPopupMenu* submenu = nullptr;
};
