#pragma once

#include <cstdint>

#include "foundation/text/YStringList.h"
#include "gui/controls/standard/YComboDropDown.h"
#include "gui/controls/standard/YEdit.h"

class YButton;

// The combo-edit ("comboedit"): an edit with a "Menu" button on its right that opens a list of
// predefined texts. Choosing one replaces the text without a change event; typing works as in any
// edit and the list does not filter by it. The list lives and dies with the combo-edit. GUI
// thread only.
class YComboEdit : public YEdit {
 public:
  YComboEdit(YControl* parent, const YString& name, const YString& text);
  ~YComboEdit() override;

  // The edit's attributes, then the "item" children of "items" (added empty when absent), each
  // with its required "text".
  void ReadDefinition(YXMLItem& node) override;
  void SetItems(const YStringList& texts);
  // Modeless, at the pointer.
  void OpenDropDown();
  std::int32_t OnEvent(YInputEvent* event) override;
  void ExportHelp(YXMLItem& node) override;

  YComboDropDown& GetDropDown() { return dropDown; }
  YButton* GetMenuButton() const { return menuButton; }

 private:
  void CreateMenuButton();
  std::int32_t OnDropDownClosed(YControlEventArgs& args);

  YComboDropDown dropDown;
  YButton* menuButton = nullptr;
};
