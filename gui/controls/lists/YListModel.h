#pragma once

#include <cstdint>

class YListItem;

// The item list a list box shows. The list box does not observe it: whoever changes it calls the
// list box's Actualise.
class YListModel {
 public:
  virtual ~YListModel() = default;
  // Brings a list whose content comes from elsewhere up to date; a fixed list does nothing.
  virtual void Refresh() {}
  virtual std::int32_t GetItemCount() const = 0;
  // Null outside 0 to count - 1.
  virtual YListItem* GetItem(std::int32_t index) const = 0;
  // -1 when the item is not in the list.
  virtual std::int32_t IndexOf(const YListItem* item) const = 0;
  // Both indexes are clamped into the list; the items between shift by one towards the gap.
  virtual bool Move(std::int32_t from, std::int32_t to) = 0;
};
