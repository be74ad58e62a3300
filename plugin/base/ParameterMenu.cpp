#include "plugin/base/YGlobalOptions.h"
#include "plugin/base/YParameterMenu.h"

bool RightClickOpensParameterMenu(const YParameterTouch& touch) {
  const bool modified = (touch.modifiers & (YParameterTouch::Ctrl | YParameterTouch::Alt | YParameterTouch::Shift)) != 0;
  return modified == GetGlobalOptions().modifiedRightClick.load(std::memory_order_acquire);
}
