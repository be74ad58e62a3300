/*
 * Couples an edit to a pop-up list of texts. The button and the Up and Down keys both lead to
 * OpenDropDown, which only shows the list. The result comes back through the list's Hidden event,
 * where OnDropDownClosed copies a chosen text into the edit. SetItems and ReadDefinition both fill
 * the list through SetTexts.
 */
#include "gui/controls/standard/YComboEdit.h"

#include "foundation/text/YCaption.h"
#include "gui/controls/base/ControlHelpExport.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

constexpr std::uint32_t kIconDownTriangle = 11;

}  // namespace

YComboEdit::YComboEdit(YControl* parent, const YString& name, const YString& text)
    : YEdit(parent, name, text, true), dropDown(*this, YString()) {
  CreateMenuButton();
}

// The list goes before the edit's base, so it never outlives the control it reports to.
YComboEdit::~YComboEdit() { dropDown.Events().Hidden.RemoveHandlersOf(this); }

void YComboEdit::CreateMenuButton() {
  menuButton = new YButton(this, YString("Menu"), YCaption::FromStdIcon(kIconDownTriangle, 0), this,
                           &YComboEdit::OpenDropDown);
  // Subscribed once here and removed in the destructor; the two must stay paired.
  dropDown.Events().Hidden.AddHandler(this, &YComboEdit::OnDropDownClosed);
  auto* side = new YSideLayout(this, YSideLayout::kRight);
  side->AddControl(*menuButton);
}

void YComboEdit::OpenDropDown() { dropDown.Show(); }

std::int32_t YComboEdit::OnDropDownClosed(YControlEventArgs&) {
  // A cancelled list has a negative value and leaves the typed text alone. The test includes 0
  // because that is the command id of the list's rows.
  if (dropDown.GetChosenValue() >= 0) SetText(dropDown.GetChosenText());
  return 0;
}

void YComboEdit::SetItems(const YStringList& texts) { dropDown.SetTexts(texts); }

void YComboEdit::ReadDefinition(YXMLItem& node) {
  YEdit::ReadDefinition(node);
  YXMLItem* items = node.GetOrAddSubItem(YString("items"));
  YStringList texts;
  for (YXMLItem* child = items->GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    // The name is compared without regard to case, and children with other names are skipped.
    if (child->GetName().CompareNoCase(YString("item")) != 0) continue;
    texts.Add(child->GetRequiredAttribute("text").AsString());
  }
  // Runs even when no item was found, so reading such a definition empties a list filled earlier.
  SetItems(texts);
}

std::int32_t YComboEdit::OnEvent(YInputEvent* event) {
  const bool upOrDown = event->key == virtual_keys::kUp || event->key == virtual_keys::kDown;
  if (upOrDown && event->type == YInputEvent::kKeyDown) {
    OpenDropDown();
    return 1;
  }
  // The release is consumed like the press, so the base edit sees neither half of the keystroke.
  if (upOrDown && event->type == YInputEvent::kKeyUp) return 1;
  return YEdit::OnEvent(event);
}

void YComboEdit::ExportHelp(YXMLItem& node) {
  YEdit::ExportHelp(node);
  ExportControlHelp(node, "Combo-edit",
                    "Combo-edit control is editable like a normal editor, however you can use button located on the "
                    "right-hand side to show a menu containing the predefined values.",
                    {"<control>Up, Down or Space key</control> or a click on the button shows the menu."});
}
