#pragma once

#include "foundation/text/YString.h"
#include "gui/controls/menus/YMenuItem.h"

// A row of a combo-edit's list: its text, shown as a plain caption, and command id 0.
class YComboListItem final : public YMenuItem {
 public:
  explicit YComboListItem(const YString& text);

  YString GetText() const override { return text; }

 private:
  YString text;
};
