#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gui/controls/lists/YListItem.h"
#include "gui/controls/lists/YListModel.h"

// The model's move over any array of entries: both indexes clamped into it, the entries between
// shifting by one towards the gap.
template <typename Entry>
void MoveListEntry(std::vector<Entry>& entries, std::int32_t from, std::int32_t to) {
  const auto count = std::int32_t(entries.size());
  if (count == 0) return;
  from = std::clamp(from, 0, count - 1);
  to = std::clamp(to, 0, count - 1);
  const auto first = entries.begin();
  if (from < to) std::rotate(first + from, first + from + 1, first + to + 1);
  if (to < from) std::rotate(first + to, first + from, first + from + 1);
}

// An item list kept in an array of item pointers, deleting its items when it owns them.
template <typename Item>
class YItemArray : public YListModel {
 public:
  explicit YItemArray(bool ownsItems) : owns(ownsItems) {}
  YItemArray(const YItemArray&) = delete;
  YItemArray& operator=(const YItemArray&) = delete;
  ~YItemArray() override { Clear(); }

  std::int32_t GetItemCount() const override { return std::int32_t(items.size()); }
  YListItem* GetItem(std::int32_t index) const override { return At(index); }
  Item* At(std::int32_t index) const {
    return index >= 0 && index < GetItemCount() ? items[std::size_t(index)] : nullptr;
  }
  std::int32_t IndexOf(const YListItem* item) const override {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (static_cast<const YListItem*>(items[i]) == item) return std::int32_t(i);
    return -1;
  }
  bool Move(std::int32_t from, std::int32_t to) override {
    MoveListEntry(items, from, to);
    return true;
  }
  // Takes ownership when the array owns its items.
  Item* Append(Item* item) {
    items.push_back(item);
    return item;
  }
  void Clear() {
    if (owns)
      for (Item* item : items) delete item;
    items.clear();
  }
  bool OwnsItems() const { return owns; }
  void SetOwnsItems(bool ownsItems) { owns = ownsItems; }

 private:
  std::vector<Item*> items;
  bool owns;
};
