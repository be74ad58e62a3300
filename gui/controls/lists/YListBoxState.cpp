/*
 * Reads the list box's settings from a definition, saves and restores its selection and checks,
 * and exports its help lines. SaveState writes only items that differ from the cleared state, and
 * LoadState clears all items before applying what was written, so the two must agree on what an
 * absent entry means. Both work by item text and skip lists whose first item has no text identity.
 * Restoring goes through the notifying setters, so listeners learn of the restored values.
 */
#include "gui/controls/lists/YListBox.h"

#include "foundation/math/ByteBits.h"
#include "gui/controls/base/ControlHelpExport.h"
#include "storage/tree/YXMLItem.h"

namespace {

YVariant TextValue(const YString& text) {
  YVariant value;
  value.SetString(text);
  return value;
}

YVariant IntValue(std::int32_t number) {
  YVariant value;
  value.SetInt32(number);
  return value;
}

constexpr const char* kHelpClick =
    "<control>Left mouse button</control> selects an item. If you click on a check-box, the item will be "
    "checked/unchecked.";
constexpr const char* kHelpDrag =
    "<control>Left mouse button drag</control> changes the order of items by moving the selected item(s).";
constexpr const char* kHelpWheel = "<control>Mouse-wheel</control> scrolls the view.";
constexpr const char* kHelpArrows =
    "<control>Arrow keys</control>, <control>Page Up</control> and <control> Page Down</control> move the "
    "selection.";
constexpr const char* kHelpSpace = "<control>Space</control> checks or unchecks the selected item(s).";
constexpr const char* kHelpHomeEnd =
    "<control>Home</control> key selects the first item, <control>End</control> selects the last one.";
constexpr const char* kHelpCtrl = "<control>Click with Ctrl</control> inverts the items selection state.";
constexpr const char* kHelpShift =
    "<control>Click with Shift</control> selects all items from the clicked one to the selected one.";

}  // namespace

void YListBox::ReadDefinition(YXMLItem& node) {
  YScrollList::ReadDefinition(node);
  // An absent attribute leaves its bit unchanged. Ownership, keep-one-selected, drag-text and
  // skip-disabled have no attribute here.
  const std::pair<const char*, std::uint8_t> switches[] = {
      {"multiselect", kMultiSelection},
      {"selectonmove", kSelectOnMove},
      {"itemmovable", kItemsMovable},
      {"computecolumncount", kComputeColumnCount}};
  // GetAttribute takes no name and reads the attribute that HasAttribute has just found, so each
  // pair of calls must stay together.
  for (const auto& [name, bit] : switches)
    if (node.HasAttribute(YHashedName(YString::Literal(name)))) SetByteBits(flagByte, bit, node.GetAttribute().AsInt32() != 0);
  if (node.HasAttribute("columncount")) SetColumnCount(node.GetAttribute().AsInt32());
  if (node.HasAttribute("columnwidth")) columnWidth = node.GetAttribute().AsInt32();
  if (node.HasAttribute("selected")) {
    const std::int32_t index = node.GetAttribute().AsInt32();
    // The index is tested against the present source, so the attribute has no effect while the
    // list has no items.
    if (IsValid(index)) SetSelectedRow(index, false);
  }
}

bool YListBox::SaveState(YXMLItem& node) {
  bool written = YControl::SaveState(node);
  if (GetItemCount() == 0 || GetItem(0) == nullptr || !GetItem(0)->HasTextIdentity()) return written;
  if (const YListItem* current = IsValid(GetSelectedRow()) ? GetItem(GetSelectedRow()) : nullptr) {
    if (const YString text = current->GetText(); !text.IsEmpty()) {
      node.SetAttribute("selected", TextValue(text));
      written = true;
    }
  }
  // A single-selection list without check boxes is fully described by its current row.
  if (!IsMultiSelection() && !HasItemChecks()) return written;
  for (std::int32_t i = 0; i < GetItemCount(); ++i) {
    const YListItem* item = GetItem(i);
    if (item == nullptr) continue;
    const YString text = item->GetText();
    if (text.IsEmpty()) continue;
    const std::int32_t check = HasItemChecks() ? item->GetState() & YListItem::kCheckMask : 0;
    const bool selected = IsMultiSelection() && item->IsSelected();
    // An unchecked, unselected item needs no entry. An unselected item in the third state gets its
    // "id" and "check" 2, without "selected".
    if (check == 0 && !selected) continue;
    YXMLItem* child = node.AddSubItem(YString("item"));
    child->SetAttribute("id", TextValue(text));
    if (check != 0) child->SetAttribute("check", IntValue(check));
    if (selected) child->SetAttribute("selected", IntValue(1));
    written = true;
  }
  return written;
}

void YListBox::LoadState(YXMLItem& node) {
  YControl::LoadState(node);
  if (source == nullptr) return;
  // Resets the items directly because SetItemSelected does nothing in a single-selection list.
  // This comes before the text identity test, so lists that cannot be restored by text lose their
  // marks too.
  for (std::int32_t i = 0; i < GetItemCount(); ++i) {
    if (YListItem* item = GetItem(i)) {
      item->SetCheck(0);
      item->SetSelected(false);
    }
  }
  if (GetItemCount() == 0 || GetItem(0) == nullptr || !GetItem(0)->HasTextIdentity()) return;
  if (node.HasAttribute("selected")) {
    const std::int32_t found = FindItemByText(node.GetAttribute().AsString());
    // A text that no longer matches an item leaves the current row where it was.
    if (found >= 0) SetSelectedRow(found, true);
  }
  if (!IsMultiSelection() && !HasItemChecks()) return;
  for (YXMLItem* child = node.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName().CompareNoCase(YString("item")) != 0 || !child->HasAttribute("id")) continue;
    const std::int32_t found = FindItemByText(child->GetAttribute().AsString());
    if (found < 0) continue;
    // FindItemByText returns only rows with an item, so GetItem needs no null test here. A missing
    // "check" counts as 0 and a stored 7 becomes 2; as all checks were just cleared, a 0 posts no
    // event.
    if (HasItemChecks() && GetItem(found)->HasCheckBox())
      SetItemCheck(found, CheckState(child->HasAttribute("check") ? child->GetAttribute().AsInt32() : 0), true);
    if (IsMultiSelection())
      SetItemSelected(found, child->HasAttribute("selected") && child->GetAttribute().AsInt32() != 0, true);
  }
}

void YListBox::ExportHelp(YXMLItem& node) {
  YControl::ExportHelp(node);
  SetControlHelpNames(node, IsMultiSelection() ? "Multi-selection listbox" : "Listbox", nullptr);
  AddControlHelpItem(node, kHelpClick);
  // The lines follow the flags at the time of the call, so the drag, Ctrl and Shift help appears
  // only if those modes are already set.
  if ((flagByte & kItemsMovable) != 0) AddControlHelpItem(node, kHelpDrag);
  for (const char* line : {kHelpWheel, kHelpArrows, kHelpSpace, kHelpHomeEnd}) AddControlHelpItem(node, line);
  if (IsMultiSelection()) {
    AddControlHelpItem(node, kHelpCtrl);
    AddControlHelpItem(node, kHelpShift);
  }
}
