#pragma once

#include <vector>

class YCheckBox;

// Check boxes of which exactly one is checked at a time (radio buttons). Whoever builds the group
// owns it; it lists its boxes without owning them. A box that goes away leaves its group, and a
// group that goes away lets its boxes go.
class YCheckBoxGroup {
 public:
  YCheckBoxGroup() = default;
  ~YCheckBoxGroup() { Clear(); }
  YCheckBoxGroup(const YCheckBoxGroup&) = delete;
  YCheckBoxGroup& operator=(const YCheckBoxGroup&) = delete;

  // A box joining a group that has a current box is unchecked; else a checked one becomes current.
  void Add(YCheckBox* box);
  void Clear();
  void Remove(YCheckBox* box);

  const std::vector<YCheckBox*>& GetBoxes() const { return boxes; }
  YCheckBox* GetCurrent() const { return current; }

 private:
  friend class YCheckBox;
  std::vector<YCheckBox*> boxes;
  YCheckBox* current = nullptr;
};
