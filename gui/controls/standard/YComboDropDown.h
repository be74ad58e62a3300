#pragma once

#include <cstdint>

#include "foundation/text/YStringList.h"
#include "gui/controls/menus/YPopupMenu.h"

class YButton;

// The list of a combo-edit: a pop-up menu of texts with a "Close" button below. It opens at the
// pointer inside the work area, is driven like a menu (Enter or Space choose, Escape and a click
// elsewhere cancel) and lays its rows out in columns rather than scrolling. GUI thread only.
class YComboDropDown final : public YPopupMenu {
 public:
  static constexpr std::int32_t kMinimalClientWidth = 100;

  YComboDropDown(YControl& owner, const YString& name);

  // Replaces every row with one per text, in order.
  void SetTexts(const YStringList& texts);
  // The text of the chosen row; empty when nothing was chosen.
  YString GetChosenText() const;
  YButton* GetCloseButton() const { return closeButton; }

 private:
  YButton* closeButton = nullptr;
};
