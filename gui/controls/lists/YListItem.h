#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/YCaption.h"

class YPopupMenu;

// One row of a list box: its state flags, its caption for a state and, for menu rows, the submenu
// it opens.
class YListItem {
 public:
  static constexpr std::uint8_t kEnabled = 0x04;

  virtual ~YListItem() = default;
  virtual std::uint8_t GetStateFlags() const = 0;
  virtual YCaptionRef GetCaption(std::uint8_t state) const = 0;
  virtual YPopupMenu* GetSubmenu() const { return nullptr; }
};

// Where a list box takes its rows from.
class YListItemSource {
 public:
  virtual ~YListItemSource() = default;
  virtual std::int32_t GetItemCount() const = 0;
  // Null outside 0 to count - 1.
  virtual YListItem* GetItem(std::int32_t index) const = 0;
};

// A source that keeps its items in an array and owns them.
class YListItemArray : public YListItemSource {
 public:
  std::int32_t GetItemCount() const override { return std::int32_t(items.size()); }
  YListItem* GetItem(std::int32_t index) const override {
    return index >= 0 && index < GetItemCount() ? items[std::size_t(index)].get() : nullptr;
  }
  YListItem* Append(std::unique_ptr<YListItem> item) {
    items.push_back(std::move(item));
    return items.back().get();
  }
  void Clear() { items.clear(); }

 private:
  std::vector<std::unique_ptr<YListItem>> items;
};
