/*
 * Fills a pop-up menu with text rows and turns the chosen row back into its text. SetTexts
 * rebuilds the rows in the menu's item source, the base menu records the choice, and GetChosenText
 * reads that choice back.
 */
#include "gui/controls/standard/YComboDropDown.h"

#include <memory>

#include "gui/controls/layouts/YOccupyBorderLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/menus/YMenuItemList.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YComboListItem.h"
#include "gui/styles/StyleVocabulary.h"

YComboDropDown::YComboDropDown(YControl& owner, const YString& name) : YPopupMenu(owner, name) {
  // The new bits are ORed in, so flags already set by the base menu stay on.
  SetFlagByte(std::uint8_t(GetFlagByte() | kOwnsSource | kSkipDisabled | kSelectOnMove));
  SetMinimalClientSize({kMinimalClientWidth, GetMinimalClientSize().height});
  SetControlType(style::kLookMenu);
  SetCaptionType(style::kCaptionNone);
  closeButton = new YButton(this, YString("Close"), YButton::kClose);
  closeButton->SetControlType(style::kLookNoBackground);
  auto* bottom = new YSideLayout(this, YSideLayout::kBottom);
  bottom->AddControl(*closeButton);
  new YOccupyBorderLayout(this, 0, 0, 0, 8);
}

void YComboDropDown::SetTexts(const YStringList& texts) {
  if (auto* items = dynamic_cast<YMenuItemList*>(GetItemSource())) items->Clear();
  for (std::int32_t index = 0; index < texts.GetCount(); ++index)
    AddItem(std::make_unique<YComboListItem>(texts[index]));
  Actualise();
}

YString YComboDropDown::GetChosenText() const {
  const auto* item = dynamic_cast<const YComboListItem*>(GetChosenItem());
  // A negative chosen value means no choice. Rows carry command id 0, so zero has to count as
  // chosen.
  return item != nullptr && GetChosenValue() >= 0 ? item->GetText() : YString();
}
