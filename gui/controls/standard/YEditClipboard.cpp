// The edit's clipboard commands and its context menu.
#include <algorithm>

#include "foundation/system/YException.h"
#include "foundation/text/YCharacterFilter.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YEditContextMenu.h"
#include "gui/windows/Clipboard.h"

namespace {

// Every unit up to the space becomes a space: a single line keeps no line breaks or tabs.
void ReplaceControlChars(YString& text) {
  const std::int32_t length = text.GetLength();
  text.Resize(length);
  char16_t* units = text.GetWritableUnits();
  for (std::int32_t index = 0; index < length; ++index)
    if (units[index] < 32) units[index] = u' ';
}

}  // namespace

bool YEdit::CopyToClipboard() {
  std::int32_t first, last;
  if (!GetSelectionRange(first, last)) return false;
  try {
    CopyTextToClipboard(text->Mid(first, last - first + 1));
  } catch (const YException& error) {
    ShowErrorBox(this, error.GetMessage());
    return false;
  }
  return true;
}

void YEdit::PasteFromClipboard() {
  YString pasted;
  try {
    pasted = GetClipboardText();
  } catch (const YException& error) {
    ShowErrorBox(this, error.GetMessage());
    return;
  }
  if (pasted.GetLength() > kPasteLimit) pasted = pasted.Mid(0, kPasteLimit);
  if (selectionEnd != -1) DeleteSelection();
  if (text->GetLength() >= maxLength) return;
  if (!IsMultiLine()) ReplaceControlChars(pasted);
  pasted.Filter(GetEffectiveFilter());
  const std::int32_t room = maxLength - text->GetLength();
  if (pasted.GetLength() > room) pasted = pasted.Mid(0, room);
  InsertAtCaret(pasted);
}

void YEdit::CutToClipboard() {
  std::int32_t first, last;
  if (!GetSelectionRange(first, last) || !CopyToClipboard()) return;
  DeleteSelection();
  PostChange();
}

void YEdit::OnContextMenuCommand(std::int32_t command) {
  switch (command) {
    case kCopy:
      if (!IsMasked()) CopyToClipboard();
      break;
    case kPaste:
      if (!IsReadOnly()) PasteFromClipboard();
      break;
    case kCut:
      if (!IsReadOnly() && !IsMasked()) CutToClipboard();
      break;
    case kClear:
      if (IsReadOnly()) break;
      SetText(YString());
      Invalidate();
      PostChange();
      break;
    case kSelectAll:
      selectionAnchor = 0;
      selectionEnd = kNoLimit;
      Invalidate();
      break;
    default:
      break;
  }
}

void YEdit::OpenContextMenu() {
  if (contextMenu == nullptr) contextMenu = std::make_unique<YEditContextMenu>(*this);
  contextMenu->OpenContextMenu(*this);
}
