#pragma once

#include "gui/controls/lists/YItemArray.h"
#include "gui/controls/menus/YMenuItem.h"

// The item list of a pop-up menu.
class YMenuItemList : public YItemArray<YMenuItem> {
 public:
  using YItemArray::YItemArray;
};
