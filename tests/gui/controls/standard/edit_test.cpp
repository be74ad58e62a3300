/*
 * Drives edits with synthetic input and direct calls, then checks text, caret, selection, rows,
 * scroll bars and raised events. Larger sets of cases are tables whose rows each get a new edit.
 * Input goes either straight to the edit with Deliver or through the window with Send, where
 * focus, the pointer's position or mouse capture matters. Change and Enter notifications are
 * posted, so a test drains the GUI queue before it counts them. The counters in the fixture are
 * shared by the edits of a test, so loops reset them for each row.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/text/YCharacterFilter.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YOnScreenKeyboard.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/windows/YTimerSchedule.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "support/StringPrinting.h"
#include "tests/gui/controls/standard/EditFixtures.h"

namespace {

using platform::ClipboardStatus;
namespace vk = virtual_keys;

constexpr std::uint8_t kCtrl = YInputEvent::kControl;
constexpr std::uint8_t kShift = YInputEvent::kShift;

// One row of the event table: the edit before, one event, the edit after.
struct EventRow {
  const char* name;
  const char* text;
  // The selection runs from anchor up to, but not including, end. An end of -1 means that nothing
  // is selected, and the anchor then stands at the caret.
  std::int32_t caret, anchor, end;
  YInputEvent event;
  const char* expectedText;
  std::int32_t expectedCaret, expectedAnchor, expectedEnd;
  // How many Changed notifications the event raises, counted after the queue is drained.
  std::int32_t changes;
  // -1: the answer is the base's and not checked.
  std::int32_t handled;
  // The members from here on have defaults, so a row may stop at handled. A row that needs
  // maxLength must spell out the two flags before it.
  bool multiLine = false;
  bool readOnly = false;
  std::int32_t maxLength = YEdit::kNoLimit;
};

YInputEvent KeyDown(std::int32_t key, std::uint8_t modifiers = 0) {
  return MakeInput(YInputEvent::kKeyDown, 0, 0, modifiers, key);
}
// A character event carries the unit both as key and as character, so both are filled.
YInputEvent Typed(char16_t unit) {
  YInputEvent event = MakeInput(YInputEvent::kCharacter);
  event.key = unit;
  event.character = unit;
  return event;
}
// A double click on the character cell index of an edit at (10, 10) with 7-px characters.
YInputEvent DoubleClickOn(std::int32_t index) {
  // Aims 3 px into the cell, clear of its borders: index 2 gives x = 10 + 14 + 3 = 27.
  return MakeInput(YInputEvent::kLeftDoubleClick, 10 + index * EditTestFont::kAdvance + 3, 15);
}

TEST_F(EditTest, EventTable) {
  // Each row reads: name, text, caret, anchor, end, event, then the same state afterwards, the
  // number of changes and the answer. For Backspace on "ab cd" with the caret at 2, the result is
  // "a cd", caret and anchor 1, end -1, one change, handled. Two results are easy to misread:
  // Backspace at 0 and Delete at the end raise a change although the text stays the same, and
  // Ctrl+A on an empty edit leaves end at 0, not -1.
  const EventRow rows[] = {
      {"Ctrl+Left from inside the second word", "ab cd", 4, 4, -1, KeyDown(vk::kLeft, kCtrl), "ab cd", 3, 3, -1, 0, 1},
      {"Ctrl+Right from the start stops on the space", "ab cd", 0, 0, -1, KeyDown(vk::kRight, kCtrl), "ab cd", 2, 2, -1,
       0, 1},
      {"Ctrl+Right from the last word goes to the end", "ab cd", 3, 3, -1, KeyDown(vk::kRight, kCtrl), "ab cd", 5, 5,
       -1, 0, 1},
      {"Left collapses to the selection's start", "ab cd", 5, 3, 5, KeyDown(vk::kLeft), "ab cd", 3, 3, -1, 0, 1},
      {"Right collapses to the selection's end", "ab cd", 3, 3, 5, KeyDown(vk::kRight), "ab cd", 5, 5, -1, 0, 1},
      {"Shift+Left extends", "ab cd", 3, 3, -1, KeyDown(vk::kLeft, kShift), "ab cd", 2, 3, 2, 0, 1},
      {"Shift+End extends to the end", "ab cd", 2, 2, -1, KeyDown(vk::kEnd, kShift), "ab cd", 5, 2, 5, 0, 1},
      {"Home without Shift collapses", "ab cd", 4, 2, 4, KeyDown(vk::kHome), "ab cd", 0, 0, -1, 0, 1},
      {"Backspace at 0 still posts", "ab cd", 0, 0, -1, KeyDown(vk::kBackspace), "ab cd", 0, 0, -1, 1, 1},
      {"Backspace removes the unit before", "ab cd", 2, 2, -1, KeyDown(vk::kBackspace), "a cd", 1, 1, -1, 1, 1},
      {"Delete at the end still posts", "ab cd", 5, 5, -1, KeyDown(vk::kDelete), "ab cd", 5, 5, -1, 1, 1},
      {"Delete removes the selection", "ab cd", 4, 1, 4, KeyDown(vk::kDelete), "ad", 1, 1, -1, 1, 1},
      {"Tab alone is the base's", "ab cd", 2, 2, -1, KeyDown(vk::kTab), "ab cd", 2, 2, -1, 0, -1},
      {"Ctrl+Tab inserts a tab", "ab cd", 2, 2, -1, KeyDown(vk::kTab, kCtrl), "ab\t cd", 3, 3, -1, 1, 1},
      {"Enter in a multi-line edit inserts a line feed", "ab cd", 2, 2, -1, KeyDown(vk::kEnter), "ab\n cd", 3, 3, -1, 1,
       1, true},
      {"Ctrl+A selects everything", "ab cd", 1, 1, -1, KeyDown(vk::kA, kCtrl), "ab cd", 5, 0, 5, 0, 1},
      {"Ctrl+A on an empty edit selects nothing", "", 0, 0, -1, KeyDown(vk::kA, kCtrl), "", 0, 0, 0, 0, 1},
      {"A typed unit replaces the selection", "ab cd", 2, 0, 2, Typed(u'X'), "X cd", 1, 1, -1, 1, 1},
      {"A control character is never typed", "ab cd", 2, 2, -1, Typed(u'\a'), "ab cd", 2, 2, -1, 0, 1},
      {"A unit beyond the maximum length is dropped", "abcde", 5, 5, -1, Typed(u'x'), "abcde", 5, 5, -1, 0, 1, false,
       false, 5},
      {"Read-only: Backspace is the base's", "ab cd", 2, 2, -1, KeyDown(vk::kBackspace), "ab cd", 2, 2, -1, 0, -1, false,
       true},
      {"Read-only: typing changes nothing", "ab cd", 2, 2, -1, Typed(u'x'), "ab cd", 2, 2, -1, 0, 1, false, true},
      {"Read-only: Ctrl+V pastes nothing", "ab cd", 2, 2, -1, KeyDown(86, kCtrl), "ab cd", 2, 2, -1, 0, 1, false, true},
      {"Read-only: selecting still works", "ab cd", 2, 2, -1, KeyDown(vk::kRight, kShift), "ab cd", 3, 2, 3, 0, 1,
       false, true},
      {"Double click inside an accented word", "d\u00E9j\u00E0 vu", 0, 0, -1, DoubleClickOn(2), "d\u00E9j\u00E0 vu", 2,
       0, 4, 0, 1},
      {"Double click between two spaces selects nothing", "ab  cd", 0, 0, -1, DoubleClickOn(3), "ab  cd", 3, 3, 3, 0,
       1},
  };
  for (const EventRow& row : rows) {
    SCOPED_TRACE(row.name);
    events.changes = events.enters = 0;
    AreaEdit* edit = MakeEdit(row.text, row.multiLine);
    edit->SetReadOnly(row.readOnly);
    edit->SetMaxLength(row.maxLength);
    // The caret is set on both sides of SetSelection. The second call makes the row's caret the
    // final one, whatever the selection did to it, so a row can put the caret at either end of its
    // selection.
    edit->SetCaretPosition(row.caret);
    edit->SetSelection(row.anchor, row.end);
    edit->SetCaretPosition(row.caret);
    const std::int32_t handled = Deliver(*edit, row.event);
    // Changed is posted, not raised inside the event. Without this the count would still be 0, and
    // the notification would be pending when the edit is deleted.
    DrainGuiQueue();
    EXPECT_EQ(ToUtf8(edit->GetText()), row.expectedText);
    EXPECT_EQ(edit->GetCaretPosition(), row.expectedCaret);
    EXPECT_EQ(edit->GetSelectionAnchor(), row.expectedAnchor);
    EXPECT_EQ(edit->GetSelectionStart(), row.expectedEnd);
    EXPECT_EQ(events.changes, row.changes);
    // Rows with -1 still check text, caret, selection and changes; just the return value is left
    // open.
    if (row.handled >= 0) {
      EXPECT_EQ(handled, row.handled);
    }
    delete edit;
  }
}

TEST_F(EditTest, EnterInASingleLineEditIsHandledOnlyWithAnEnterHandler) {
  AreaEdit* edit = MakeEdit("ab");
  EXPECT_EQ(Deliver(*edit, KeyDown(vk::kEnter)), 0) << "left to the window, so a default button can react";
  EXPECT_EQ(Deliver(*edit, MakeInput(YInputEvent::kKeyUp, 0, 0, 0, vk::kEnter)), 0);
  // The presence of a handler alone changes the answer from 0 to 1, for the key's release as well
  // as its press.
  edit->EnterEvent.AddHandler(&events, &EditEvents::Entered);
  EXPECT_EQ(Deliver(*edit, KeyDown(vk::kEnter)), 1);
  EXPECT_EQ(Deliver(*edit, MakeInput(YInputEvent::kKeyUp, 0, 0, 0, vk::kEnter)), 1);
  DrainGuiQueue();
  // Press and release were both handled, but together they raise Enter once. In a single-line edit
  // Enter is no change of text.
  EXPECT_EQ(events.enters, 1);
  EXPECT_EQ(events.changes, 0);
  EXPECT_EQ(ToUtf8(edit->GetText()), "ab");
}

// F1 shows the help of the control under the pointer when it is pressed, and its release in the
// focused edit shows none again: one press, one help, wherever the focus is.
TEST_F(EditTest, F1InAFocusedEditShowsOneHelpForTheControlUnderThePointer) {
  RecordingHelp help;
  AreaEdit* edit = MakeEdit("ab");
  LogControl* other = Add(window, "Other", {10, 100}, {50, 20});
  window->LayoutWindow();
  struct Case {
    const char* name;
    YPoint pointer;
    YControl* shown;
    bool readOnly;
  };
  // The other control covers y 100 to 119, so the pointer at (20, 105) is over it while the focus
  // stays in the edit. The third case repeats the first with a read-only edit, which treats keys
  // differently.
  const Case cases[] = {{"over the edit", {20, 15}, edit, false},
                        {"over another control", {20, 105}, other, false},
                        {"over a read-only edit", {20, 15}, edit, true}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    edit->SetReadOnly(test.readOnly);
    edit->SetFocus();
    // The cases mean something only if the edit really has the focus, since the keys go to the
    // window and not to the edit.
    ASSERT_EQ(window->GetFocusedControl(), edit);
    help.opened.clear();
    // 112 is the key code of F1. Press and release carry the same pointer position, so a release
    // that opened help too would add a second entry to the list.
    Send(window, MakeInput(YInputEvent::kKeyDown, test.pointer.x, test.pointer.y, 0, 112));
    Send(window, MakeInput(YInputEvent::kKeyUp, test.pointer.x, test.pointer.y, 0, 112));
    // Compares the whole list, so both a missing help and a repeated one fail.
    EXPECT_EQ(help.opened, std::vector<YControl*>{test.shown});
  }
}

TEST_F(EditTest, UpAndDownKeepThePixelColumnAndPageByWholePages) {
  // Rows of 3, 1 and 5 units; a page of two rows.
  AreaEdit* edit = MakeEdit("abc\nd\nefghi", true, {0, 0, 199, 23});
  // The rows start at 0, 4 and 6. Caret 2 is two characters into the first row; the second row has
  // just one, so Down stops at its end, 4 + 1 = 5.
  edit->SetCaretPosition(2);
  Deliver(*edit, KeyDown(vk::kDown));
  EXPECT_EQ(edit->GetCaretPosition(), 5) << "the end of the short row";
  // The column is taken from where the caret is now, not remembered from the first row. From 5,
  // one character in, Down goes to 6 + 1 = 7 and not to 8.
  Deliver(*edit, KeyDown(vk::kDown));
  EXPECT_EQ(edit->GetCaretPosition(), 7) << "one character in, as in the row before";
  Deliver(*edit, KeyDown(vk::kDown));
  EXPECT_EQ(edit->GetCaretPosition(), 7) << "nothing below the last row";
  // Moves the caret without touching the anchor, which stays at 7 from the last Down. Position 10
  // is four characters into the last row.
  edit->SetCaretPosition(10);
  // A page is two rows, so this goes from row 2 to row 0. Four characters in is past the end of
  // "abc", so the caret lands at 3, and the selection runs backwards from 7 to 3.
  Deliver(*edit, KeyDown(vk::kPageUp, kShift));
  EXPECT_EQ(edit->GetCaretPosition(), 3);
  EXPECT_EQ(edit->GetSelectionAnchor(), 7) << "the anchor of the last collapse";
  EXPECT_EQ(edit->GetSelectionStart(), 3);
  // End works on the caret's row, and the caret already stands at the end of row 0.
  Deliver(*edit, KeyDown(vk::kEnd));
  EXPECT_EQ(edit->GetCaretPosition(), 3);
  // Three characters in is beyond the row "d", so Down lands at 5; Home then goes to that row's
  // start, 4.
  Deliver(*edit, KeyDown(vk::kDown));
  Deliver(*edit, KeyDown(vk::kHome));
  EXPECT_EQ(edit->GetCaretPosition(), 4);
  // A single-line edit leaves Up and Down to the base.
  AreaEdit* single = MakeEdit("abc");
  single->SetCaretPosition(2);
  Deliver(*single, KeyDown(vk::kUp));
  EXPECT_EQ(single->GetCaretPosition(), 2);
}

struct PasteRow {
  const char* name;
  const char* clipboard;
  bool multiLine;
  // Null means that no filter is set on the edit.
  const YCharacterFilter* filter;
  std::int32_t maxLength;
  const char* text;
  // An end of -1 pastes at the caret without a selection.
  std::int32_t anchor, end;
  const char* expected;
  std::int32_t changes;
};

TEST_F(EditTest, PasteTable) {
  const std::string long70000(70000, 'a');
  // A paste is filtered and cut before it goes in. With a maximum of 5 and "abc" in the edit there
  // is room for two units, so "uvwxyz" gives "abcuv". The integer filter turns "a-1b2.3" into
  // "-123" by dropping what it refuses, not by rejecting the whole paste. When nothing fits, no
  // change is raised, unlike Backspace at the start of the text.
  const PasteRow rows[] = {
      {"line breaks and tabs become spaces", "x\ny\tz", false, nullptr, YEdit::kNoLimit, "ab", -1, -1, "abx y z", 1},
      {"a multi-line edit keeps them", "x\r\ny\tz", true, nullptr, YEdit::kNoLimit, "ab", -1, -1, "abx\ny\tz", 1},
      {"the integer filter keeps '-' and digits", "a-1b2.3", false, &YIntegerFilter, YEdit::kNoLimit, "", -1, -1,
       "-123", 1},
      {"cut to the room left", "uvwxyz", false, nullptr, 5, "abc", -1, -1, "abcuv", 1},
      {"replaces the selection", "EY", false, nullptr, YEdit::kNoLimit, "hello", 1, 4, "hEYo", 1},
      {"nothing at the maximum length", "x", false, nullptr, 5, "abcde", -1, -1, "abcde", 0},
      {"UTF-8 arrives as UTF-16", "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC", false, nullptr, YEdit::kNoLimit, "",
       -1, -1, "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC", 1},
  };
  for (const PasteRow& row : rows) {
    SCOPED_TRACE(row.name);
    events.changes = events.enters = 0;
    AreaEdit* edit = MakeEdit(row.text, row.multiLine);
    edit->SetInputFilter(row.filter);
    edit->SetMaxLength(row.maxLength);
    // The caret goes to the end, so rows without a selection append to their text.
    edit->SetCaretPosition(edit->GetText().GetLength());
    if (row.end >= 0) edit->SetSelection(row.anchor, row.end);
    backend->GetClipboard().utf8 = std::string(row.clipboard);
    edit->PasteFromClipboard();
    DrainGuiQueue();
    EXPECT_EQ(ToUtf8(edit->GetText()), row.expected);
    EXPECT_EQ(events.changes, row.changes);
    delete edit;
  }
  // The paste limit applies even to an edit without a maximum length: of 70000 units just the
  // first kPasteLimit arrive, and the caret stands behind them.
  AreaEdit* edit = MakeEdit("");
  backend->GetClipboard().utf8 = long70000;
  edit->PasteFromClipboard();
  EXPECT_EQ(edit->GetText().GetLength(), YEdit::kPasteLimit);
  EXPECT_EQ(edit->GetCaretPosition(), YEdit::kPasteLimit);
}

TEST_F(EditTest, AFailingClipboardShowsTheErrorAndChangesNothing) {
  RecordedErrors errors;
  struct Case {
    const char* name;
    // Tells which direction is made to fail: writing for copy and cut, reading for paste.
    bool failWrite;
    // A plain function pointer, so the lambdas in the table can't capture anything and get the
    // edit as their argument.
    void (*command)(YEdit&);
  };
  const Case cases[] = {
      {"copy", true, [](YEdit& edit) { edit.CopyToClipboard(); }},
      {"paste", false, [](YEdit& edit) { edit.PasteFromClipboard(); }},
      {"cut", true, [](YEdit& edit) { edit.OnContextMenuCommand(YEdit::kCut); }},
      {"Ctrl+C", true,
       [](YEdit& edit) {
         YInputEvent copy = KeyDown(67, kCtrl);
         edit.OnEvent(&copy);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.changes = events.enters = 0;
    errors.texts.clear();
    AreaEdit* edit = MakeEdit("keep me");
    // Selects "me". A cut that removed the text before it knew that the copy had worked would
    // leave "keep ".
    edit->SetSelection(5, 7);
    // Different from the edit's text, so a paste that went ahead in spite of the error would show.
    backend->GetClipboard().utf8 = std::string("pasted");
    if (c.failWrite) {
      // The failure is armed for the next access only, so it must be set after the clipboard is
      // filled and right before the command.
      backend->FailNextClipboardWrite(ClipboardStatus::kOpenFailed);
    } else {
      backend->FailNextClipboardRead(ClipboardStatus::kOpenFailed);
    }
    c.command(*edit);
    DrainGuiQueue();
    // One failure gives one message. The list is cleared for each case, so messages don't add up.
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_EQ(ToUtf8(edit->GetText()), "keep me");
    EXPECT_EQ(edit->GetCaretPosition(), 7);
    EXPECT_EQ(edit->GetSelectionAnchor(), 5);
    EXPECT_EQ(edit->GetSelectionStart(), 7);
    EXPECT_EQ(events.changes, 0);
    delete edit;
  }
}

TEST_F(EditTest, CopyAndCutPutTheSelectionOnTheClipboardButAMaskedEditGivesNothingAway) {
  AreaEdit* edit = MakeEdit("ab cd");
  // The end is exclusive: 3 to 5 in "ab cd" is "cd".
  edit->SetSelection(3, 5);
  ASSERT_TRUE(edit->CopyToClipboard());
  EXPECT_EQ(backend->GetClipboard().utf8.value_or(""), "cd");
  // Cut takes "ab " with its space, leaves "cd", and puts the caret where the selection began.
  edit->SetSelection(0, 3);
  edit->OnContextMenuCommand(YEdit::kCut);
  DrainGuiQueue();
  EXPECT_EQ(backend->GetClipboard().utf8.value_or(""), "ab ");
  EXPECT_EQ(ToUtf8(edit->GetText()), "cd");
  EXPECT_EQ(edit->GetCaretPosition(), 0);
  EXPECT_EQ(edit->GetSelectionStart(), -1);
  // The copy before the cut raised no change, so the cut's is the only one.
  EXPECT_EQ(events.changes, 1);

  AreaEdit* secret = MakeEdit("password");
  secret->SetMaskCharacter(u'*');
  // The whole password is selected, so it is the mask and not an empty selection that stops the
  // two commands below.
  secret->SetSelection(0, 8);
  Deliver(*secret, KeyDown(67, kCtrl));
  secret->OnContextMenuCommand(YEdit::kCut);
  // The clipboard still holds what the first edit cut, so neither Ctrl+C nor Cut wrote to it. Cut
  // also leaves the masked text in place.
  EXPECT_EQ(backend->GetClipboard().utf8.value_or(""), "ab ");
  EXPECT_EQ(ToUtf8(secret->GetText()), "password");
}

// Turns the menu into one string per row, in menu order, with " (off)" after a disabled item. One
// comparison then covers which items exist, their order and their state.
std::vector<std::string> MenuRows(YPopupMenu& menu) {
  std::vector<std::string> rows;
  for (std::int32_t row = 0; row < menu.GetItemCount(); ++row) {
    const YMenuItem* item = menu.GetMenuItem(row);
    const bool enabled = (item->GetState() & YListItem::kEnabled) != 0;
    rows.push_back(Printable(item->GetCaption(0).GetText()) + (enabled ? "" : " (off)"));
  }
  return rows;
}

TEST_F(EditTest, TheContextMenuOffersWhatTheEditAllows) {
  struct Case {
    const char* name;
    const char* text;
    bool selection, readOnly, masked;
    std::vector<std::string> rows;
  };
  // Two kinds of refusal differ here. A command that merely lacks a selection or text stays in the
  // menu but is off, while one that the edit's mode rules out is not there at all: no Paste, Cut
  // or Clear when read-only, no Copy or Cut when masked.
  const Case cases[] = {
      {"empty", "", false, false, false, {"Copy (off)", "Paste", "Cut (off)", "Clear (off)", "Select all"}},
      {"selected", "ab", true, false, false, {"Copy", "Paste", "Cut", "Clear", "Select all"}},
      {"read-only", "ab", true, true, false, {"Copy", "Select all"}},
      {"masked", "ab", true, false, true, {"Paste", "Clear", "Select all"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AreaEdit* edit = MakeEdit(c.text);
    edit->SetReadOnly(c.readOnly);
    if (c.masked) edit->SetMaskCharacter(u'*');
    if (c.selection) edit->SetSelection(0, 2);
    // The menu opens when the right button is released, and the edit reports the event as handled.
    EXPECT_EQ(Deliver(*edit, MakeInput(YInputEvent::kRightUp, 15, 15)), 1);
    ASSERT_NE(edit->GetContextMenu(), nullptr);
    EXPECT_EQ(MenuRows(*edit->GetContextMenu()), c.rows);
    delete edit;
  }
}

TEST_F(EditTest, ChoosingFromTheContextMenuRunsTheCommand) {
  AreaEdit* edit = MakeEdit("abc");
  edit->OpenContextMenu();
  YPopupMenu& menu = *edit->GetContextMenu();
  // Rows count from 0, so 4 is "Select all" in the five-row menu of a writable, unmasked edit.
  menu.SetSelectedRow(4, false);
  menu.ActivateSelectedItem();
  // The menu's choice reaches the edit through the queue, so the selection is there only after
  // draining.
  DrainGuiQueue();
  EXPECT_EQ(edit->GetSelectionAnchor(), 0);
  // "Select all" stores an end without limit instead of the text's length. Code that needs real
  // positions has to use GetSelectionRange, which clamps.
  EXPECT_EQ(edit->GetSelectionStart(), YEdit::kNoLimit);
  std::int32_t first, last;
  ASSERT_TRUE(edit->GetSelectionRange(first, last));
  EXPECT_EQ(first, 0);
  // The last index is inclusive here, unlike the stored end: three characters give 0 to 2.
  EXPECT_EQ(last, 2) << "clamped to the text";
  EXPECT_EQ(events.changes, 0);
  // Works on the selection that "Select all" left behind, so the text becomes empty.
  edit->OnContextMenuCommand(YEdit::kClear);
  DrainGuiQueue();
  EXPECT_TRUE(edit->GetText().IsEmpty());
  EXPECT_EQ(events.changes, 1);
  edit->OnContextMenuCommand(-1);
  DrainGuiQueue();
  EXPECT_EQ(events.changes, 1) << "a dismissed menu does nothing";
}

struct LineRow {
  const char* name;
  const char* text;
  bool wrap;
  // Width and height of the text area.
  std::int32_t width, height;
  // Each row of text is a start and a length. A line feed belongs to no row, so "abc" with a line
  // feed gives {0, 3} and {4, 0}.
  std::vector<YEdit::Line> lines;
  // In pixels, and measured only without wrapping; it stays 0 when rows wrap.
  std::int32_t widest;
  // The vertical bar: maximum, page, enabled.
  std::int32_t verticalMaximum, verticalPage;
  bool verticalEnabled;
  bool horizontalShown;
};

TEST_F(EditTest, LineTable) {
  // Characters are 7 px wide, so 29 px hold four and "abcdefghij" splits into 4, 4 and 2. In 36 px
  // "ab cd " with its space would need 42, so the first row ends after "ab " and "cd ef", 35 px,
  // is the second. The bar's maximum is the number of rows less one, and its page is the rows that
  // fit, but no more than there are: two rows in 48 px give a page of 2.
  const LineRow rows[] = {
      {"trailing line feed", "abc\n", true, 100, 48, {{0, 3}, {4, 0}}, 0, 1, 2, false, false},
      {"empty text", "", true, 100, 48, {{0, 0}}, 0, 0, 1, false, false},
      {"a long word is cut where it stops fitting", "abcdefghij", true, 29, 48, {{0, 4}, {4, 4}, {8, 2}}, 0, 2, 3,
       false, false},
      {"a row that ends at a space keeps it", "ab cd ef", true, 36, 48, {{0, 3}, {3, 5}}, 0, 1, 2, false, false},
      {"a 1-px area still takes a unit per row", "abc", true, 1, 48, {{0, 1}, {1, 1}, {2, 1}}, 0, 2, 3, false, false},
      {"more rows than a page", "a\nb\nc\nd\ne", true, 100, 24, {{0, 1}, {2, 1}, {4, 1}, {6, 1}, {8, 1}}, 0, 4, 2,
       true, false},
      {"without wrapping rows end at line feeds", "a\nbcd\n", false, 10, 48, {{0, 1}, {2, 3}, {6, 0}}, 21, 2, 3, false,
       true},
  };
  for (const LineRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The area's edges are inclusive, so a width of 29 gives a right edge of 28. The text comes
    // later, once wrapping is set, so the rows are built under the row's own setting.
    AreaEdit* edit = MakeEdit("", true, {0, 0, row.width - 1, row.height - 1});
    edit->SetWrapLines(row.wrap);
    edit->SetText(Utf8(row.text));
    EXPECT_EQ(edit->GetLines(), row.lines);
    EXPECT_EQ(edit->GetWidestLine(), row.widest);
    const YScrollBar& vertical = edit->GetVerticalBar();
    // A multi-line edit keeps its vertical bar in view. When the rows fit the page, it is disabled
    // rather than hidden; the horizontal bar is hidden instead.
    EXPECT_TRUE(vertical.HasFlag(flags::kVisible));
    EXPECT_EQ(vertical.GetMinimum(), 0);
    EXPECT_EQ(vertical.GetMaximum(), row.verticalMaximum);
    EXPECT_EQ(vertical.GetPageSize(), row.verticalPage);
    EXPECT_EQ(vertical.IsEnabledInTree(), row.verticalEnabled);
    EXPECT_EQ(edit->GetHorizontalBar().HasFlag(flags::kVisible), row.horizontalShown);
    delete edit;
  }
}

TEST_F(EditTest, TheHorizontalBarCoversTheWidestRowWithoutWrapping) {
  AreaEdit* edit = MakeEdit("", true, {0, 0, 49, 47});
  edit->SetWrapLines(false);
  edit->SetText(Utf8("abcdefghijklmnopqrst\nab"));
  const YScrollBar& bar = edit->GetHorizontalBar();
  // The longer row has 20 characters of 7 px. The page is 49, one less than the area's width of
  // 50.
  EXPECT_EQ(bar.GetMaximum(), 140);
  EXPECT_EQ(bar.GetPageSize(), 49);
  EXPECT_TRUE(bar.IsEnabledInTree());
  // The caret at the end of the long row scrolls it into view.
  edit->SetCaretPosition(20);
  Deliver(*edit, KeyDown(vk::kEnd));
  // The result is 91, which puts the caret's x of 140 at 140 - 91 = 49, the last pixel of the
  // area. Without the extra 1 the caret would fall just outside.
  EXPECT_EQ(edit->GetHorizontalScroll(), 140 - 50 + 1);
  Deliver(*edit, KeyDown(vk::kHome));
  EXPECT_EQ(edit->GetHorizontalScroll(), 0);
}

TEST_F(EditTest, AnAreaWithoutWidthKeepsNoRows) {
  // A right edge of -1 with a left edge of 0 is a width of zero.
  AreaEdit* edit = MakeEdit("abc", true, {0, 0, -1, 47});
  edit->SetText(Utf8("abc\ndef"));
  EXPECT_TRUE(edit->GetLines().empty());
  // With no rows there is no caret line, so callers must expect -1 before they use it as an index.
  // HitTest still answers with a valid position, 0.
  EXPECT_EQ(edit->GetCaretLine(), -1);
  EXPECT_EQ(edit->HitTest(20, 20), 0);
  edit->area = {0, 0, 99, 47};
  // Assigning the area does not rebuild anything; the rows follow only on this call.
  edit->RebuildLines();
  EXPECT_EQ(edit->GetLines().size(), 2u);
}

TEST_F(EditTest, TheCaretLineAtAWrapBoundaryIsTheFirstRow) {
  AreaEdit* edit = MakeEdit("abcdefghij", true, {0, 0, 28, 47});
  // The rows below depend on this split. The extra parentheses keep the macro from taking the
  // commas in the braces as argument separators.
  ASSERT_EQ(edit->GetLines(), (std::vector<YEdit::Line>{{0, 4}, {4, 4}, {8, 2}}));
  // Position 4 is both the end of row 0 and the start of row 1, and 8 likewise for rows 1 and 2.
  // The earlier row wins, so 4 gives 0 and 8 gives 1, while 5 and 9 are clearly in the next row.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 0}, {3, 0}, {4, 0}, {5, 1}, {8, 1}, {9, 2}, {10, 2}};
  for (auto [caret, line] : cases) {
    edit->SetCaretPosition(caret);
    EXPECT_EQ(edit->GetCaretLine(), line) << "caret " << caret;
  }
}

// Paints the window into a bitmap of its own size that starts as opaque black. The tests below
// drop the picture and call this for what painting does to the edit, such as bringing the
// horizontal scroll up to date with the caret.
std::unique_ptr<YBitmap> PaintInto(YControl& window) {
  auto back = std::make_unique<YBitmap>(window.GetSize());
  back->Fill(0xFF000000u);
  window.PaintWhole();
  window.PerformPaintDispatch(*back);
  return back;
}

TEST_F(EditTest, HitTestOnScrolledMaskedAndCentredText) {
  // Text area 29 px: 4 characters in view.
  AreaEdit* scrolled = MakeEdit("abcdefghij", false, {0, 0, 28, 19});
  scrolled->SetCaretPosition(10);
  PaintInto(*window);
  // A single-line edit scrolls by characters, not by pixels as a multi-line one does: with the
  // caret at 10 and four characters in view, the first one shown is 6.
  ASSERT_EQ(scrolled->GetHorizontalScroll(), 6) << "the part that ends at the caret";
  struct Case {
    YEdit* edit;
    std::int32_t x;
    std::int32_t index;
  };
  AreaEdit* masked = MakeEdit("abcdef");
  masked->SetMaskCharacter(u'*');
  AreaEdit* centred = MakeEdit("abcdef");
  centred->SetTextCentred(true);
  centred->SetCaretPosition(4);
  AreaEdit* multi = MakeEdit("ab\ncdef\ngh", true, {0, 0, 99, 47});
  multi->SetMaskCharacter(u'*');
  // On the scrolled edit x 10 lies in the second visible cell, so 6 + 1 = 7; an x left of the area
  // reaches back into the hidden part and stops at 0. A centred edit answers with its caret, 4,
  // wherever the point is. In the multi-line edit the second row starts at 3, so x 8 gives 4, and
  // x 100 stops at the row's end, 7.
  const Case cases[] = {
      {scrolled, 0, 6},  {scrolled, 10, 7}, {scrolled, -1, 5}, {scrolled, -8, 4},
      {scrolled, -100, 0}, {masked, 7, 2}, {masked, 100, 6},    {centred, 0, 4},
      {centred, 100, 4},  {multi, 8, 4},    {multi, 15, 5},    {multi, 100, 7},
  };
  for (const Case& c : cases) {
    // 13 is in the second row of the multi-line edit; the others have one row, and 5 is inside it.
    const std::int32_t y = c.edit == multi ? 13 : 5;
    EXPECT_EQ(c.edit->HitTest(c.x, y), c.index) << "x " << c.x;
  }
  EXPECT_EQ(ToUtf8(masked->GetDisplayText()), "******");
  EXPECT_EQ(ToUtf8(multi->GetDisplayText()), "ab\ncdef\ngh") << "a multi-line edit ignores the mask";
  // The scroll follows the caret back at the next paint, not when the caret is set.
  scrolled->SetCaretPosition(0);
  PaintInto(*window);
  EXPECT_EQ(scrolled->GetHorizontalScroll(), 0);
}

TEST_F(EditTest, TheCaretTimerTogglesAndPaintsAtOnce) {
  // Static, because the clock is a plain function and its lambda can't capture. The test moves
  // time by hand, so no real waiting is involved.
  static std::uint64_t now = 0;
  YTimerSchedule::SetClock([] { return now; });
  AreaEdit* edit = MakeEdit("abc");
  window->PaintWhole();
  edit->SetFocus();
  ASSERT_TRUE(edit->HasFocus());
  EXPECT_TRUE(edit->IsCaretShown());
  EXPECT_TRUE(edit->GetCaretTimer().IsRunning());
  // Gaining the focus may have painted already; from here only the timer's paints count.
  edit->paints = 0;
  // One unit short of the period, so nothing may happen yet. The next step reaches the period
  // exactly, and that is enough for the tick.
  now += YEditCaretTimer::kPeriod - 1;
  YTimerSchedule::RunDueTimers();
  EXPECT_EQ(edit->paints, 0);
  now += 1;
  YTimerSchedule::RunDueTimers();
  EXPECT_FALSE(edit->IsCaretShown());
  EXPECT_EQ(edit->paints, 1) << "painted by the tick itself";
  now += YEditCaretTimer::kPeriod;
  YTimerSchedule::RunDueTimers();
  EXPECT_TRUE(edit->IsCaretShown());
  EXPECT_EQ(edit->paints, 2);
  // Losing the focus hides the caret and stops the timer, even though the caret was in its shown
  // phase.
  MakeEdit("other")->SetFocus();
  EXPECT_FALSE(edit->IsCaretShown());
  EXPECT_FALSE(edit->GetCaretTimer().IsRunning());
  // The test's clock must not stay behind for the tests that follow.
  YTimerSchedule::SetClock(nullptr);
}

TEST_F(EditTest, DescriptionAttributes) {
  YXMLItem node(YString("edit"));
  // Attributes are stored as text, numbers and flags included, so reading the definition has to
  // convert them. Setting a key again replaces its value, which the filter checks below rely on.
  const auto set = [&node](const char* key, const char* value) {
    YVariant text;
    text.SetString(YString::FromLatin1(value));
    node.SetAttribute(YHashedName(YString::FromLatin1(key)), text);
  };
  set("wraplines", "0");
  set("readonly", "1");
  set("multiline", "1");
  set("centertext", "1");
  set("maxlength", "4");
  set("text", "abcdef");
  set("cursorpos", "9");
  set("showchar", "#x");
  set("selectionend", "3");
  set("filter", "INT");
  AreaEdit* edit = MakeEdit("");
  edit->ReadDefinition(node);
  EXPECT_FALSE(edit->WrapsLines());
  EXPECT_TRUE(edit->IsReadOnly());
  EXPECT_TRUE(edit->IsMultiLine());
  EXPECT_TRUE(edit->IsTextCentred());
  // The text is set as it stands, as code would set it; typing then adds nothing.
  EXPECT_EQ(ToUtf8(edit->GetText()), "abcdef");
  // The definition asks for 9, and the caret is clamped to the six units of the text.
  EXPECT_EQ(edit->GetCaretPosition(), 6);
  // Just the first character of "#x" is used.
  EXPECT_EQ(edit->GetMaskCharacter(), u'#');
  EXPECT_EQ(edit->GetSelectionAnchor(), -1) << "no selection before: the first selected index";
  EXPECT_EQ(edit->GetSelectionStart(), 3);
  // Filter names are matched without regard to case: "INT" and "Float" are both found.
  EXPECT_EQ(edit->GetInputFilter(), &YIntegerFilter);
  set("filter", "Float");
  edit->ReadDefinition(node);
  EXPECT_EQ(edit->GetInputFilter(), &YNumberFilter);
  set("filter", "hex");
  edit->ReadDefinition(node);
  // An unknown name is no error. The effective filter then lets any text through, so code that
  // filters should ask for this one and not for the input filter, which may be null.
  EXPECT_EQ(&edit->GetEffectiveFilter(), &YAnyTextFilter);
  // Setting the limit from code cuts a text that is already there, while the definition above kept
  // six units under a limit of 4.
  edit->SetMaxLength(2);
  EXPECT_EQ(ToUtf8(edit->GetText()), "ab");
  // Also a text the edit only borrows.
  AreaEdit borrowed(window, YString::Literal("borrowed"), {0, 0, 99, 19});
  // The text is a literal that the edit does not own, so shortening it must not write into the
  // literal's memory.
  borrowed.SetMaxLength(3);
  EXPECT_EQ(ToUtf8(borrowed.GetText()), "bor");
  borrowed.InsertChar(u'x');
  EXPECT_EQ(ToUtf8(borrowed.GetText()), "xbor") << "code may insert beyond the limit; typing may not";
}

TEST_F(EditTest, StateKeepsTheTextAndLoadingLeavesTheCaretToBeClamped) {
  struct Restored : YTrackedObject {
    // Remembers which control announced the restored state.
    std::int32_t Fired(YControlEventArgs& args) {
      control = args.GetControl();
      return 0;
    }
    YControl* control = nullptr;
  } restored;
  AreaEdit* edit = MakeEdit("a longer text", true, {0, 0, 199, 47});
  // The caret is at the end of the 13-unit text, far beyond the two units that will be loaded.
  edit->SetCaretPosition(13);
  YXMLItem saved(YString("state"));
  ASSERT_TRUE(edit->SaveState(saved));
  EXPECT_EQ(ToUtf8(saved.GetAttributeString("text", YString())), "a longer text");
  edit->Events().StateRestored.AddHandler(&restored, &Restored::Fired);
  YXMLItem shorter(YString("state"));
  YVariant text;
  text.SetString(YString("ab"));
  shorter.SetAttribute(YHashedName("text"), text);
  edit->LoadState(shorter);
  // Checked without draining the queue first, because the handler runs inside LoadState.
  EXPECT_EQ(restored.control, edit) << "at once, not posted";
  EXPECT_EQ(events.changes, 0);
  EXPECT_EQ(ToUtf8(edit->GetText()), "ab");
  EXPECT_EQ(edit->GetCaretPosition(), 2);
  // Every reader copes with the caret and rows of the longer text.
  PaintInto(*window);
  EXPECT_EQ(edit->GetCaretLine(), 0);
  // Backspace works from the clamped caret: it removes the "b" at 2, not something at the old
  // position 13.
  Deliver(*edit, KeyDown(vk::kBackspace));
  EXPECT_EQ(ToUtf8(edit->GetText()), "a");
  YXMLItem empty(YString("state"));
  edit->LoadState(empty);
  EXPECT_EQ(ToUtf8(edit->GetText()), "a") << "no text attribute keeps the text";
}

TEST_F(EditTest, HelpNamesTheControlAndItsFiveLines) {
  AreaEdit* edit = MakeEdit("");
  YXMLItem help(YString("help"));
  edit->ExportHelp(help);
  EXPECT_EQ(Printable(help.GetAttributeString("controlname", YString())), "Edit");
  std::vector<std::string> lines;
  // The help lines are child items of the exported node, in order, each with its text as the
  // value.
  for (YXMLItem* child = help.GetFirstSubItem(); child != nullptr; child = child->GetNext())
    lines.push_back(Printable(child->GetValue().AsString()));
  // The check below reads index 3, so a shorter list has to stop the test here.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], "<control>Ctrl+A</control> selects the whole text.");
}

TEST_F(EditTest, TheKeyboardPopUpEditsACopyAndGivesItBack) {
  // The last argument gives the edit its keyboard button, which is what makes the pop-up
  // available.
  auto* edit = new YEdit(window, YString("Edit"), Utf8("abc"), true);
  edit->Place({10, 10}, {200, 20});
  window->LayoutWindow();
  edit->Events().Changed.AddHandler(&events, &EditEvents::Changed);
  edit->EnterEvent.AddHandler(&events, &EditEvents::Entered);
  edit->SetMaxLength(8);
  edit->SetInputFilter(&YLetterDigitFilter);
  ASSERT_NE(edit->GetKeyboardButton(), nullptr);
  EXPECT_EQ(Printable(edit->GetKeyboardButton()->GetName()), "Key");
  edit->OpenKeyboard();
  // The pop-up has an edit of its own that starts with the same text, limit and filter. It has no
  // keyboard button, so a keyboard can't open another one.
  YEdit* inner = edit->GetKeyboardEdit();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(ToUtf8(inner->GetText()), "abc");
  EXPECT_EQ(inner->GetMaxLength(), 8);
  EXPECT_EQ(inner->GetInputFilter(), &YLetterDigitFilter);
  EXPECT_EQ(inner->GetKeyboardButton(), nullptr);
  EXPECT_EQ(edit->GetKeyboardWindow()->GetReceivingEdit(), inner);
  // InsertChar inserts at the caret, so it is put behind "abc" first.
  inner->SetCaretPosition(3);
  inner->InsertChar(u'd');
  // Closing is what gives the text back; until then the outer edit keeps "abc".
  edit->GetKeyboardWindow()->CloseWindow();
  // The closing handler posts in turn.
  DrainGuiQueue();
  // The first drain runs the closing handler, and the second delivers what that handler posted.
  // With one drain the Enter count could still be 0.
  DrainGuiQueue();
  EXPECT_EQ(ToUtf8(edit->GetText()), "abcd");
  EXPECT_EQ(events.enters, 1);
  // Closing counts as one Enter, but how many changes it raises is left open, so at least one is
  // enough.
  EXPECT_GE(events.changes, 1);
  // A read-only edit keeps its keyboard button but hides it.
  edit->SetReadOnly(true);
  EXPECT_FALSE(edit->GetKeyboardButton()->HasFlag(flags::kVisible));
}

}  // namespace

namespace {

TEST_F(EditTest, APressAndADragSelectAndTheWheelScrollsAMultiLineEdit) {
  AreaEdit* edit = MakeEdit("abcdefgh");
  // Through the window, so the press captures the mouse as it does on screen.
  const auto at = [](std::int32_t index) { return 10 + index * EditTestFont::kAdvance + 1; };
  // The point is 1 px into the cell, x = 10 + 7 + 1 = 18 for index 1, so the press sets the caret
  // before the second character.
  Send(window, MakeInput(YInputEvent::kLeftDown, at(1), 15, YInputEvent::kLeftButton));
  EXPECT_EQ(edit->GetCaretPosition(), 1);
  EXPECT_TRUE(edit->IsCaretShown());
  // The held button travels in the move event itself. That is what tells a drag from the plain
  // move further down.
  Send(window, MakeInput(YInputEvent::kMouseMove, at(4), 15, YInputEvent::kLeftButton));
  Send(window, MakeInput(YInputEvent::kLeftUp, at(4), 15));
  EXPECT_EQ(edit->GetSelectionAnchor(), 1);
  EXPECT_EQ(edit->GetSelectionStart(), 4);
  Send(window, MakeInput(YInputEvent::kMouseMove, at(6), 15));
  EXPECT_EQ(edit->GetCaretPosition(), 4) << "no button held: the move selects nothing";
  // The anchor from the first press stays, and just the moving end goes from 4 to 6.
  Send(window, MakeInput(YInputEvent::kLeftDown, at(6), 15, YInputEvent::kLeftButton | YInputEvent::kShift));
  Send(window, MakeInput(YInputEvent::kLeftUp, at(6), 15, YInputEvent::kShift));
  EXPECT_EQ(edit->GetSelectionAnchor(), 1) << "Shift extends";
  EXPECT_EQ(edit->GetSelectionStart(), 6);

  // Eight rows in an area 24 px high, which shows two, so there is something to scroll.
  AreaEdit* lines = MakeEdit("1\n2\n3\n4\n5\n6\n7\n8", true, {0, 0, 99, 23});
  YInputEvent wheel = MakeInput(YInputEvent::kWheel, 20, 15);
  // A negative delta scrolls towards the end of the text.
  wheel.wheelDelta = -120;
  Deliver(*lines, wheel);
  EXPECT_GT(lines->GetFirstVisibleLine(), 0) << "the vertical bar took the wheel";
  // The first visible row and the bar's position have to agree, or the text and its bar would show
  // different places.
  EXPECT_EQ(lines->GetFirstVisibleLine(), lines->GetVerticalBar().GetScrollPosition());
}

}  // namespace
