#pragma once

#include <cstdint>

#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"

// What a pop-up menu asks of each of its items. The menu controls implement it for their items;
// every plug-in object presents it too, so that a plug-in can stand as an item in a menu.
class YMenuItemInterface {
 public:
  enum ItemFlagBits : std::uint8_t { ItemCheckable = 0x04, ItemEnabled = 0x20 };

  virtual std::uint8_t GetItemFlags() const { return ItemCheckable | ItemEnabled; }
  virtual YCaptionRef GetItemCaption() const = 0;
  virtual YString GetItemHelpText() const { return YString(); }
  // The user chose the item; true when it was handled.
  virtual bool OnItemChosen() { return false; }

 protected:
  ~YMenuItemInterface() = default;
};
