// The edit's input: mouse, keys, typed characters and focus.
#include <algorithm>

#include "foundation/text/Folding.h"
#include "foundation/text/YCharacterFilter.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/drawing/fonts/YFont.h"

namespace {

bool IsWordUnit(char16_t unit) {
  const char16_t plain = CharRemoveAccent(unit);
  return (plain >= '0' && plain <= '9') || (plain >= 'A' && plain <= 'Z') || (plain >= 'a' && plain <= 'z');
}

bool Has(const YInputEvent* event, std::uint8_t modifier) { return (event->modifiers & modifier) != 0; }

}  // namespace

void YEdit::StartCaret() {
  caretVisible = 1;
  Invalidate();
  caretTimer.Start(YEditCaretTimer::kPeriod);
  caretTimerRunning = true;
}

void YEdit::StopCaret() {
  caretVisible = 0;
  Invalidate();
  if (caretTimerRunning) caretTimer.Stop();
  caretTimerRunning = false;
}

void YEdit::InsertChar(char16_t unit) {
  DeleteSelection();
  YString one;
  one.Append(unit);
  InsertAtCaret(one);
}

void YEdit::InsertAtCaret(const YString& inserted) {
  const std::int32_t at = Clamped(caret);
  text->Insert(at, inserted);
  modified = true;
  caret = at + inserted.GetLength();
  selectionAnchor = caret;
  RebuildLines();
  EnsureCaretVisible();
  Invalidate();
  PostChange();
}

void YEdit::DeleteSelection() {
  std::int32_t first, last;
  if (!GetSelectionRange(first, last)) {
    // An end past the text selects nothing; it goes all the same.
    CollapseSelection();
    return;
  }
  text->Delete(first, last - first + 1);
  modified = true;
  caret = first;
  CollapseSelection();
  RebuildLines();
  Invalidate();
}

std::int32_t YEdit::FinishDeletion() {
  CollapseSelection();
  RebuildLines();
  EnsureCaretVisible();
  Invalidate();
  PostChange();
  return 1;
}

std::int32_t YEdit::MoveCaret(std::int32_t position, bool extend) {
  SetCaretPosition(position);
  if (extend) {
    ExtendSelection();
  } else {
    CollapseSelection();
  }
  EnsureCaretVisible();
  return 1;
}

std::int32_t YEdit::WordLeft() const {
  const std::int32_t from = Clamped(caret);
  for (std::int32_t p = from - 1; p >= 1; --p)
    if ((*text)[p - 1] <= 32) return p;
  return 0;
}

std::int32_t YEdit::WordRight() const {
  const std::int32_t length = text->GetLength();
  for (std::int32_t p = Clamped(caret) + 1; p < length; ++p)
    if ((*text)[p] <= 32) return p;
  return length;
}

std::int32_t YEdit::CaretInRow(std::int32_t step) const {
  const std::int32_t row = GetCaretLine();
  const std::int32_t count = std::int32_t(lines.size());
  if (row < 0) return Clamped(caret);
  const std::int32_t target = std::clamp(row + step, 0, count - 1);
  if (target == row) return Clamped(caret);
  const YFont* font = GetMeasuringFont();
  const Line& from = lines[std::size_t(row)];
  const Line& to = lines[std::size_t(target)];
  if (font == nullptr) return to.start + std::min(Clamped(caret) - from.start, to.length);
  const std::int32_t pixels = font->GetTextWidth(text->Mid(from.start, Clamped(caret) - from.start));
  const std::int32_t column = font->GetFittingLength(text->Mid(to.start, to.length), pixels, nullptr);
  return to.start + std::min(column, to.length);
}

void YEdit::SelectWordAt(std::int32_t position) {
  caret = Clamped(position);
  std::int32_t anchor = caret, end = caret;
  while (anchor > 0 && IsWordUnit((*text)[anchor - 1])) --anchor;
  while (end < text->GetLength() && IsWordUnit((*text)[end])) ++end;
  selectionAnchor = anchor;
  selectionEnd = end;
}

std::int32_t YEdit::OnKeyDown(YInputEvent* event) {
  const bool control = Has(event, YInputEvent::kControl);
  const bool shift = Has(event, YInputEvent::kShift);
  const bool readOnly = IsReadOnly();
  const bool multiLine = IsMultiLine();
  const std::int32_t at = Clamped(caret);
  switch (event->key) {
    case virtual_keys::kBackspace:
      if (readOnly) return YControl::OnEvent(event);
      if (selectionEnd != -1) {
        DeleteSelection();
      } else if (at > 0) {
        caret = at - 1;
        text->Delete(caret, 1);
        modified = true;
      }
      return FinishDeletion();
    case virtual_keys::kDelete:
      if (readOnly) return YControl::OnEvent(event);
      if (selectionEnd != -1) {
        DeleteSelection();
      } else if (at < text->GetLength()) {
        text->Delete(at, 1);
        modified = true;
      }
      return FinishDeletion();
    case virtual_keys::kTab:
      if (!control || readOnly) return YControl::OnEvent(event);
      InsertChar(u'\t');
      return 1;
    case virtual_keys::kEnter:
      if (readOnly) return YControl::OnEvent(event);
      if (multiLine) {
        InsertChar(u'\n');
        return 1;
      }
      PostEnter();
      return EnterEvent.GetHandlerCount() > 0 ? 1 : YControl::OnEvent(event);
    case virtual_keys::kEscape:
      return YControl::OnEvent(event);
    case virtual_keys::kPageUp:
    case virtual_keys::kPageDown:
    case virtual_keys::kUp:
    case virtual_keys::kDown: {
      if (!multiLine) return YControl::OnEvent(event);
      const bool page = event->key == virtual_keys::kPageUp || event->key == virtual_keys::kPageDown;
      const bool up = event->key == virtual_keys::kPageUp || event->key == virtual_keys::kUp;
      const std::int32_t step = page ? std::max(1, linesPerPage) : 1;
      return MoveCaret(CaretInRow(up ? -step : step), shift);
    }
    case virtual_keys::kEnd: {
      const std::int32_t row = multiLine ? GetCaretLine() : -1;
      const Line* line = row >= 0 ? &lines[std::size_t(row)] : nullptr;
      return MoveCaret(line != nullptr ? line->start + line->length : text->GetLength(), shift);
    }
    case virtual_keys::kHome: {
      const std::int32_t row = multiLine ? GetCaretLine() : -1;
      return MoveCaret(row >= 0 ? lines[std::size_t(row)].start : 0, shift);
    }
    case virtual_keys::kLeft:
    case virtual_keys::kRight: {
      const bool left = event->key == virtual_keys::kLeft;
      std::int32_t first, last;
      if (!shift && GetSelectionRange(first, last)) {
        // Without Shift the caret first goes to that end of the selection.
        return MoveCaret(left ? first : last + 1, false);
      }
      if (control) return MoveCaret(left ? WordLeft() : WordRight(), shift);
      return MoveCaret(left ? at - 1 : at + 1, shift);
    }
    case virtual_keys::kA:
      if (control) {
        selectionAnchor = 0;
        caret = text->GetLength();
        ExtendSelection();
        Invalidate();
      }
      return 1;
    case virtual_keys::kC:
      if (control && !IsMasked()) CopyToClipboard();
      return 1;
    case virtual_keys::kV:
      if (control && !readOnly) PasteFromClipboard();
      return 1;
    default:
      return readOnly ? YControl::OnEvent(event) : 1;
  }
}

std::int32_t YEdit::OnKeyUp(YInputEvent* event) {
  if (IsReadOnly()) return YControl::OnEvent(event);
  switch (event->key) {
    case virtual_keys::kEnter:
      return IsMultiLine() || EnterEvent.GetHandlerCount() > 0 ? 1 : YControl::OnEvent(event);
    case virtual_keys::kEscape:
      return YControl::OnEvent(event);
    case virtual_keys::kUp:
    case virtual_keys::kDown:
      return IsMultiLine() ? 1 : YControl::OnEvent(event);
    default:
      // F1 included: its press already showed the help of the control under the pointer (the
      // window's help keys), and one press shows one help.
      return 1;
  }
}

std::int32_t YEdit::OnEvent(YInputEvent* event) {
  const YPoint origin = GetWindowPosition();
  const std::int32_t x = event->x - origin.x, y = event->y - origin.y;
  switch (event->type) {
    case YInputEvent::kLeftDown:
      StartCaret();
      return MoveCaret(HitTest(x, y), Has(event, YInputEvent::kShift));
    case YInputEvent::kRightDown:
      return 1;
    case YInputEvent::kRightUp:
      OpenContextMenu();
      return 1;
    case YInputEvent::kLeftDoubleClick:
      SelectWordAt(HitTest(x, y));
      EnsureCaretVisible();
      Invalidate();
      return 1;
    case YInputEvent::kMouseMove:
      if (!HasFlag(flags::kLeftHeld) || GetParent() == nullptr || GetParent()->GetCaptureChild() != this)
        return YControl::OnEvent(event);
      return MoveCaret(HitTest(x, y), true);
    case YInputEvent::kWheel:
      if (IsMultiLine() && !Has(event, YInputEvent::kControl | YInputEvent::kAlt | YInputEvent::kShift))
        return verticalBar->OnEvent(event);
      return YControl::OnEvent(event);
    case YInputEvent::kKeyDown:
      return OnKeyDown(event);
    case YInputEvent::kKeyUp:
      return OnKeyUp(event);
    case YInputEvent::kCharacter: {
      const char16_t unit = char16_t(event->character);
      if (!IsReadOnly() && unit > 31 && text->GetLength() < maxLength && GetEffectiveFilter().Accept(&unit))
        InsertChar(unit);
      return 1;
    }
    case YInputEvent::kFocusGained:
      StartCaret();
      return YControl::OnEvent(event);
    case YInputEvent::kFocusLost:
      StopCaret();
      return YControl::OnEvent(event);
    default:
      return YControl::OnEvent(event);
  }
}
