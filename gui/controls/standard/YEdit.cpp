#include "gui/controls/standard/YEdit.h"

#include <algorithm>

#include "gui/styles/StyleVocabulary.h"

YEdit::YEdit(YControl* parent, const YString& name, const YString& initialText, bool)
    : YControl(parent, name), ownText(initialText) {
  SetControlType(style::kLookEdit);
}

void YEdit::SetText(const YString& newText) {
  if (newText == *text) return;
  *text = newText;
  modified = true;
  SetCaretPosition(caret);
  UpdateLines();
  if (selectionStart != -1) Invalidate();
  selectionStart = -1;
  selectionAnchor = caret;
  Invalidate();
}

void YEdit::SetCaretPosition(std::int32_t position) {
  position = std::clamp(position, 0, text->GetLength());
  if (position == caret) return;
  caret = position;
  Invalidate();
}

void YEdit::SetSelection(std::int32_t start, std::int32_t caretPosition) {
  SetCaretPosition(caretPosition);
  selectionStart = start < 0 ? -1 : std::min(start, text->GetLength());
  selectionAnchor = selectionStart < 0 ? caret : selectionStart;
  Invalidate();
}

void YEdit::SetMultiLine(bool on) {
  multiLine = on;
  UpdateLines();
}

void YEdit::UpdateLines() {
  lineStarts.clear();
  if (!multiLine) return;
  lineStarts.push_back(0);
  const std::int32_t length = text->GetLength();
  for (std::int32_t i = 0; i < length; ++i)
    if ((*text)[i] == u'\n') lineStarts.push_back(i + 1);
}
