/*
 * Builds a menu item on the heap and hands over ownership.
 */
#include "gui/controls/menus/MakeMenuItem.h"

std::unique_ptr<YMenuItem> MakeMenuItem(const YCaptionRef& caption, std::int32_t value) {
  return std::make_unique<YMenuItem>(caption, value);
}
