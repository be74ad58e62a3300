#pragma once

#include "gui/controls/lists/YItemArray.h"

// The item list of a list box filled with any kind of items, as the "listbox" element does.
class YItemArrayModel : public YItemArray<YListItem> {
 public:
  using YItemArray::YItemArray;
};
