#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/events/YEvent.h"
#include "foundation/text/YString.h"
#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/base/YControl.h"
#include "gui/windows/YTimer.h"

class YAlphaMask;
class YButton;
class YCharacterFilter;
class YEdit;
class YEditContextMenu;
class YFont;
class YOnScreenKeyboard;
class YPopupMenu;
class YScrollBar;

// Blinks the caret of its edit while the edit has the focus.
class YEditCaretTimer final : public YTimer {
 public:
  static constexpr std::uint32_t kPeriod = 200;
  explicit YEditCaretTimer(YEdit& edit) : edit(edit) {}
  void Fire() override;

 private:
  YEdit& edit;
};

// The text entry ("edit", "multilineedit"): one line or a block of lines, with a blinking caret, a
// half-open selection, clipboard commands and a context menu, a typed-character filter, a maximum
// length, a mask character for hidden input, a hint shown while empty and unfocused, and an
// optional button that opens the on-screen keyboard on a copy of the edit.
//
// The selection runs from min(anchor, end) to max(anchor, end); an end of -1 means none. The caret
// stays in 0..text length after every setter and edit; LoadState alone may leave it beyond the
// text, so every reader clamps it. User edits post the change event; Enter in a single-line edit
// and the end of the keyboard pop-up post the enter event; setters post nothing. GUI thread only.
class YEdit : public YControl {
 public:
  // A displayed row: the units of the row without its terminating line feed.
  struct Line {
    std::int32_t start = 0;
    std::int32_t length = 0;
    bool operator==(const Line&) const = default;
  };

  static constexpr std::int32_t kNoLimit = 2147483647;
  // Context menu commands.
  enum Command : std::int32_t { kCopy = 0, kPaste = 1, kCut = 2, kClear = 3, kSelectAll = 4 };
  // A pasted text keeps at most this many units.
  static constexpr std::int32_t kPasteLimit = 65536;

  YEdit(YControl* parent, const YString& name, const YString& text, bool keyboardButton);
  ~YEdit() override;

  YString GetText() const { return *text; }
  // The same text (compared case-sensitively) changes nothing; else the text is taken, the edit
  // is modified, the caret stays inside the text, the rows are rebuilt and a selection is dropped.
  void SetText(const YString& newText);
  // Limited to 0 and the text length; repaints when it moves.
  void SetCaretPosition(std::int32_t position);
  // Clamped to the text.
  std::int32_t GetCaretPosition() const;
  // The moving end of the selection, -1 when there is none.
  std::int32_t GetSelectionStart() const { return selectionEnd; }
  std::int32_t GetSelectionAnchor() const { return selectionAnchor; }
  // Stores the anchor and the moving end (-1: none) and repaints when either changed; the caret
  // follows an end inside the text.
  void SetSelection(std::int32_t anchor, std::int32_t end);
  // The first and last selected index, each clamped to text length - 1; false without selection.
  bool GetSelectionRange(std::int32_t& first, std::int32_t& last) const;
  bool HasSelection() const;
  bool IsModified() const { return modified; }
  void SetModified(bool on) { modified = on; }
  // The edited string lives elsewhere from now on (null: the edit's own again).
  void RedirectText(YString* target) { text = target != nullptr ? target : &ownText; }

  bool IsMultiLine() const { return (flagBits & kMultiLine) != 0; }
  void SetMultiLine(bool on);
  bool IsReadOnly() const { return (flagBits & kReadOnly) != 0; }
  // The keyboard button hides while read-only.
  void SetReadOnly(bool on);
  bool WrapsLines() const { return (flagBits & kWrapLines) != 0; }
  // On a realised window a change rebuilds the rows and repaints.
  void SetWrapLines(bool on);
  bool IsTextCentred() const { return (flagBits & kCentred) != 0; }
  void SetTextCentred(bool on);
  // The rows of text the content height asks room for.
  std::int32_t GetLineCount() const { return rows; }
  void SetLineCount(std::int32_t count) { rows = count < 1 ? 1 : count; }
  std::int32_t GetMaxLength() const { return maxLength; }
  // A text longer than the new maximum is cut.
  void SetMaxLength(std::int32_t length);
  // 0: none; else every unit of a single-line edit shows as this one.
  char16_t GetMaskCharacter() const { return maskCharacter; }
  void SetMaskCharacter(char16_t unit);
  // A masked single-line edit never gives its text away: no copy, no cut.
  bool IsMasked() const { return maskCharacter != 0 && !IsMultiLine(); }
  const YString& GetHintText() const { return hintText; }
  void SetHintText(const YString& hint);
  void SetTextColorIndex(std::int32_t index) { textColorIndex = index; }

  // The filter is not owned and must outlive the edit; null takes any text. A change re-lays a
  // realised window out.
  void SetInputFilter(const YCharacterFilter* filter);
  const YCharacterFilter* GetInputFilter() const { return inputFilter; }
  const YCharacterFilter& GetEffectiveFilter() const;

  // Editing as the user does it (each posts the change event but DeleteSelection).
  void InsertChar(char16_t unit);
  // Removes a selection, puts the caret at its first index and rebuilds the rows; posts nothing.
  void DeleteSelection();
  // False when there was nothing to copy or the clipboard failed (the error box was shown).
  bool CopyToClipboard();
  void PasteFromClipboard();
  // Removes the selection only once it reached the clipboard.
  void CutToClipboard();
  // A command of the context menu; other values (the menu dismissed) do nothing.
  void OnContextMenuCommand(std::int32_t command);
  void OpenContextMenu();
  // The last context menu opened, null before the first.
  YPopupMenu* GetContextMenu() const;

  // The keyboard pop-up on a copy of this edit; its end copies the text back.
  void OpenKeyboard();
  std::int32_t OnKeyboardClosed(YControlEventArgs& args);
  // A keyboard under the parent that types into this edit, not shown.
  YOnScreenKeyboard* CreateKeyboardWindow(YControl* parent);
  YOnScreenKeyboard* GetKeyboardWindow() const { return keyboardWindow.get(); }
  YEdit* GetKeyboardEdit() const { return keyboardEdit; }
  YButton* GetKeyboardButton() const { return keyboardButton; }
  // Text, font, caret, selection, limits, filter, mask, hint, rows, flags and minimal client size.
  void CopySettingsFrom(const YEdit& source);

  // Rows and scroll bars.
  void RebuildLines();
  const std::vector<Line>& GetLines() const { return lines; }
  void UpdateScrollBars();
  void EnsureCaretVisible();
  // The row that holds the caret (the first at a wrap boundary), -1 without rows.
  std::int32_t GetCaretLine() const;
  // The character index at a point relative to the control.
  std::int32_t HitTest(std::int32_t x, std::int32_t y);
  YString GetDisplayText() const;
  std::int32_t GetWidestLine() const { return widestLine; }
  std::int32_t GetFirstVisibleLine() const { return firstVisibleLine; }
  std::int32_t GetLinesPerPage() const { return linesPerPage; }
  std::int32_t GetHorizontalScroll() const { return horizontalScroll; }
  YScrollBar& GetVerticalBar() const { return *verticalBar; }
  YScrollBar& GetHorizontalBar() const { return *horizontalBar; }
  bool IsCaretShown() const { return caretVisible != 0; }
  YEditCaretTimer& GetCaretTimer() { return caretTimer; }
  // The caret timer's tick: toggles the caret and paints the edit at once.
  void ToggleCaret();
  // The area text is laid out and drawn in, from the client rectangle.
  virtual YRect GetTextRect(const YRect& client) const { return client; }

  void ReadDefinition(YXMLItem& node) override;
  // Only the height: rows × line height.
  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  std::uint8_t GetCustomGUIFlags() override { return IsMultiLine() ? kStretchesBoth : kStretchesWidth; }
  void UpdatePlacement() override;
  void Paint(YDrawer& drawer) override;
  void ExportHelp(YXMLItem& node) override;
  std::int32_t OnEvent(YInputEvent* event) override;
  std::int32_t GetCursorShape(YPoint) override { return 3; }
  bool SaveState(YXMLItem& node) override;
  void LoadState(YXMLItem& node) override;

  // Posted with the edit as the control.
  YEventOf<YControlEventArgs> EnterEvent;

 protected:
  static constexpr std::uint8_t kWrapLines = 0x01;
  static constexpr std::uint8_t kReadOnly = 0x02;
  static constexpr std::uint8_t kMultiLine = 0x04;
  static constexpr std::uint8_t kCentred = 0x08;

 private:
  std::int32_t OnKeyDown(YInputEvent* event);
  std::int32_t OnKeyUp(YInputEvent* event);
  // A caret move of the key table: Shift extends, else the selection collapses.
  std::int32_t MoveCaret(std::int32_t position, bool extend);
  // The caret in the row lines rows away, at the pixel column it has now.
  std::int32_t CaretInRow(std::int32_t rows) const;
  std::int32_t WordLeft() const;
  std::int32_t WordRight() const;
  void SelectWordAt(std::int32_t position);
  // The common end of Backspace and Delete.
  std::int32_t FinishDeletion();
  // The common end of typing and pasting: the text at the caret, the caret after it, posted.
  void InsertAtCaret(const YString& inserted);
  void CollapseSelection();
  void ExtendSelection();
  void StartCaret();
  void StopCaret();
  void PostChange();
  void PostEnter();
  std::int32_t Clamped(std::int32_t index) const;
  const YFont* GetMeasuringFont() const;
  std::int32_t GetLineHeight() const;
  std::int32_t OnScrolled(YControlEventArgs& args);
  void RelayoutForFilter();
  void PaintMultiLine(YDrawer& drawer, const YFont* font, std::uint32_t color, const YRect& area, std::int32_t first,
                      std::int32_t last, bool selection);
  void PaintSingleLine(YDrawer& drawer, const YFont* font, std::uint32_t color, const YRect& area,
                       const YString& shown, std::int32_t first, std::int32_t last, bool selection);
  // The first shown character of a single-line edit, moving the horizontal scroll with it.
  std::int32_t SettleFirstShown(const YFont* font, const YString& shown, std::int32_t width);
  void MakeScrollBars();
  void MakeKeyboardButton();

  YEditCaretTimer caretTimer{*this};
  bool caretTimerRunning = false;
  std::vector<Line> lines;
  std::int32_t caret = 0;
  std::int32_t horizontalScroll = 0;
  std::int32_t firstVisibleLine = 0;
  std::int32_t linesPerPage = 1;
  std::int32_t widestLine = 0;
  std::int32_t caretVisible = 0;
  YString ownText;
  YString* text = &ownText;
  std::int32_t selectionAnchor = 0;
  std::int32_t selectionEnd = -1;
  YScrollBar* verticalBar = nullptr;
  YScrollBar* horizontalBar = nullptr;
  std::int32_t maxLength = kNoLimit;
  const YCharacterFilter* inputFilter = nullptr;
  char16_t maskCharacter = 0;
  YString hintText;
  std::int32_t rows = 1;
  std::shared_ptr<YAlphaMask> keyboardIcon;
  YButton* keyboardButton = nullptr;
  std::int32_t textColorIndex = 0;
  std::uint8_t flagBits = kWrapLines;
  bool modified = false;
  std::unique_ptr<YEditContextMenu> contextMenu;
  std::unique_ptr<YOnScreenKeyboard> keyboardWindow;
  YEdit* keyboardEdit = nullptr;
};
