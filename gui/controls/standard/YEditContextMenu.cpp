#include "gui/controls/standard/YEditContextMenu.h"

#include "gui/controls/menus/YPopupMenu.h"
#include "gui/controls/standard/YEdit.h"

namespace {

// Standard icons of the rows.
constexpr std::int32_t kIconCopy = 63;
constexpr std::int32_t kIconPaste = 64;
constexpr std::int32_t kIconCut = 13;
constexpr std::int32_t kIconClear = 50;
constexpr std::int32_t kIconSelectAll = 49;

}  // namespace

void YEditContextMenu::FillContextMenu(YPopupMenu& menu, YControl&) {
  const bool selection = edit.HasSelection();
  const bool editable = !edit.IsReadOnly();
  // Hidden input never leaves the edit.
  const bool copyable = !edit.IsMasked();
  const auto add = [&](const char* caption, std::int32_t icon, std::int32_t command, bool enabled) {
    menu.AddItem(YString::Literal(caption), YString(), icon, command)->SetEnabled(enabled);
  };
  if (copyable) add("Copy", kIconCopy, YEdit::kCopy, selection);
  if (editable) add("Paste", kIconPaste, YEdit::kPaste, true);
  if (editable && copyable) add("Cut", kIconCut, YEdit::kCut, selection);
  if (editable) add("Clear", kIconClear, YEdit::kClear, !edit.GetText().IsEmpty());
  add("Select all", kIconSelectAll, YEdit::kSelectAll, true);
}

void YEditContextMenu::OnContextMenuCommand(YPopupMenu&, std::int32_t command, YControl* control) {
  if (control != nullptr) edit.OnContextMenuCommand(command);
}
