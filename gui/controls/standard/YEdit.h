#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/YString.h"
#include "gui/controls/base/YControl.h"

class YCharacterFilter;

// The text entry ("edit", "multilineedit"), in the part that code and the on-screen keyboard use:
// the edited text, caret and selection, the modified flag and the typed-character filter.
class YEdit : public YControl {
 public:
  YEdit(YControl* parent, const YString& name, const YString& text, bool flag);

  YString GetText() const { return *text; }
  // The same text (compared case-sensitively) changes nothing; else the text is taken, the edit
  // is modified, the caret stays inside the text and a selection is dropped.
  void SetText(const YString& newText);
  // Limited to 0 and the text length; repaints when it moves.
  void SetCaretPosition(std::int32_t position);
  std::int32_t GetCaretPosition() const { return caret; }
  std::int32_t GetSelectionStart() const { return selectionStart; }
  std::int32_t GetSelectionAnchor() const { return selectionAnchor; }
  // Selects from start to the caret; -1 drops the selection.
  void SetSelection(std::int32_t start, std::int32_t caretPosition);
  bool IsModified() const { return modified; }
  void SetModified(bool on) { modified = on; }
  // The edited string lives elsewhere from now on (null: the edit's own again).
  void RedirectText(YString* target) { text = target != nullptr ? target : &ownText; }

  bool IsMultiLine() const { return multiLine; }
  void SetMultiLine(bool on);
  // The number of text lines of the content height.
  std::int32_t GetLineCount() const { return lineCount; }
  void SetLineCount(std::int32_t count) { lineCount = count < 1 ? 1 : count; }
  // A multi-line edit's lines: the start of each in the text.
  void UpdateLines();
  const std::vector<std::int32_t>& GetLineStarts() const { return lineStarts; }

  // The filter is not owned and must outlive the edit; null takes any text.
  void SetInputFilter(const YCharacterFilter* filter) { inputFilter = filter; }
  const YCharacterFilter* GetInputFilter() const { return inputFilter; }

 private:
  YString ownText;
  YString* text = &ownText;
  bool modified = false;
  std::int32_t caret = 0;
  std::int32_t selectionAnchor = 0;
  std::int32_t selectionStart = -1;
  bool multiLine = false;
  std::int32_t lineCount = 1;
  std::vector<std::int32_t> lineStarts;
  const YCharacterFilter* inputFilter = nullptr;
};
