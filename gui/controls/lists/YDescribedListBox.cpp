#include "gui/controls/lists/YDescribedListBox.h"

#include "gui/controls/lists/YCaptionListItem.h"
#include "gui/controls/lists/YItemArrayModel.h"
#include "storage/tree/YXMLItem.h"

void YDescribedListBox::ReadDefinition(YXMLItem& node) {
  YListBox::ReadDefinition(node);
  auto* model = new YItemArrayModel(true);
  SetItemSource(model, true);
  for (YXMLItem* child = node.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName().CompareNoCase(YString("item")) != 0) continue;
    auto* item = new YCaptionListItem;
    model->Append(item);
    item->GetSharedCaption().ReadDefinition(*child);
    if (child->HasAttribute("check")) item->SetCheck(CheckState(child->GetAttribute().AsInt32()));
    if (child->HasAttribute("hascheckbox")) item->SetHasCheckBox(child->GetAttribute().AsInt32() != 0);
    if (child->HasAttribute("enabled")) item->SetEnabled(child->GetAttribute().AsInt32() != 0);
    if (child->HasAttribute("selected")) item->SetSelected(child->GetAttribute().AsInt32() != 0);
  }
  if (node.HasAttribute("selected")) {
    const std::int32_t index = node.GetAttribute().AsInt32();
    if (IsValid(index)) SetSelectedRow(index, false);
  }
  if (node.HasAttribute("checkboxes")) {
    const bool on = node.GetAttribute().AsInt32() != 0;
    SetListFlags(std::uint8_t(on ? GetListFlags() | kItemChecks : GetListFlags() & ~kItemChecks));
  }
}
