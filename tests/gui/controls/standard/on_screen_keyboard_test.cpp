/*
 * The tests press the keyboard's keys by calling its two key handlers directly and read what
 * arrives at an edit that logs events instead of handling them. The first test looks at the tree
 * of keys itself: which blocks a character filter leaves and which keys it disables. The others
 * attach the edit with SetReceivingEdit, press keys found by name or caption, compare the log, and
 * detach the edit again before it is destroyed.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/text/YCharacterFilter.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YOnScreenKeyboard.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"

namespace {

// An edit that writes down the events its OnEvent receives: "char H", "down 8", "up 8 ctrl".
struct RecordingEdit : YEdit {
  explicit RecordingEdit(YControl* parent) : YEdit(parent, YString::Literal("Edit"), YString(), false) {}
  std::int32_t OnEvent(YInputEvent* event) override {
    // Characters are logged as text and keys by their code, so a space reads "char  " with two
    // blanks and key 8 reads "down 8".
    std::string entry = event->type == YInputEvent::kCharacter ? "char " + std::string(1, char(event->character))
                        : event->type == YInputEvent::kKeyDown ? "down " + std::to_string(event->key)
                        : event->type == YInputEvent::kKeyUp   ? "up " + std::to_string(event->key)
                                                               : "other";
    if ((event->modifiers & YInputEvent::kControl) != 0) entry += " ctrl";
    // Expected logs never contain this word, so each comparison of a log also proves that the
    // event was aimed at this edit.
    if (event->target != this) entry += " elsewhere";
    log.push_back(entry);
    // YEdit's own handling is not called, so a press leaves the text and caret as the test set
    // them.
    return 1;
  }
  std::vector<std::string> log;
};

class OnScreenKeyboardTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({600, 300});
  }
  // Searches depth first below root, without looking at root itself, and returns the first match
  // or null. Blocks and special keys are found this way, by control name.
  static YControl* Find(YControl* root, const char* name) {
    for (YControl* child : root->GetChildren()) {
      if (Narrow(child->GetName()) == name) return child;
      if (YControl* found = Find(child, name)) return found;
    }
    return nullptr;
  }
  // The character key showing the text.
  static YButton* KeyOf(YControl* root, const char* caption) {
    for (YControl* child : root->GetChildren()) {
      // A child that is no button, or has another caption, is still searched through by the
      // recursive call below.
      if (auto* button = dynamic_cast<YButton*>(child))
        if (Narrow(YCaption::GetText(button->GetCaption(nullptr, {}))) == caption) return button;
      if (YButton* found = KeyOf(child, caption)) return found;
    }
    return nullptr;
  }
  // The handlers learn which key was pressed from args.control alone. The flag picks the handler:
  // special keys such as Delete go to one, keys that type a character, the space bar among them,
  // to the other.
  static void Press(YOnScreenKeyboard& keyboard, YControl* key, bool special) {
    YControlEventArgs args;
    args.control = key;
    if (special) {
      keyboard.OnSpecialKey(args);
    } else {
      keyboard.OnCharacterKey(args);
    }
  }

  LogControl* window = nullptr;
};

// For the integer filter, for example, there is no letters block and no space bar; the numbers
// block holds "0" and "-" enabled and "." disabled, and Tab and Enter are missing as the edit has
// one line.
TEST_F(OnScreenKeyboardTest, TheFilterChoosesTheBlocksAndDisablesTheKeysItRefuses) {
  struct Case {
    const char* name;
    const YCharacterFilter* filter;
    bool multiLine;
    bool letters;
    bool numbers;
    // Captions of keys that must exist, each with whether it can be pressed.
    std::vector<std::pair<const char*, bool>> enabled;
  };
  const Case cases[] = {
      {"no filter", nullptr, true, true, true, {{"Q", true}, {".", true}, {"-", true}, {"0", true}}},
      {"integer", &YIntegerFilter, false, false, true, {{".", false}, {"0", true}, {"-", true}}},
      {"letters and digits", &YLetterDigitFilter, false, true, true, {{".", false}, {"-", false}, {"M", true}, {"7", true}}},
      {"number", &YNumberFilter, false, false, true, {{".", true}, {"-", true}, {"5", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* keyboard = new YOnScreenKeyboard(window, YString::Literal("Keyboard"), c.filter, c.multiLine);
    EXPECT_EQ(Find(keyboard, "Letters") != nullptr, c.letters);
    EXPECT_EQ(Find(keyboard, "Spacebar") != nullptr, c.letters);
    YControl* numbers = Find(keyboard, "Numbers");
    ASSERT_EQ(numbers != nullptr, c.numbers);
    if (numbers != nullptr) {
      // Compares two conditions: the numbers block must be at least 150 wide exactly when it
      // stands without the letters, and narrower beside them.
      EXPECT_EQ(numbers->GetMinimalClientSize().width >= 150, !c.letters);
    }
    EXPECT_NE(Find(keyboard, "SpecKeys2"), nullptr);
    EXPECT_NE(Find(keyboard, "BackSpace"), nullptr);
    EXPECT_NE(Find(keyboard, "Delete"), nullptr);
    EXPECT_EQ(Find(keyboard, "Tab") != nullptr, c.multiLine);
    EXPECT_EQ(Find(keyboard, "Enter") != nullptr, c.multiLine);
    // The space bar comes with the letters, and stays enabled even for the letters and digits
    // filter, which refuses "." and "-".
    if (YControl* space = Find(keyboard, "Spacebar")) {
      EXPECT_TRUE(space->IsEnabledInTree());
    }
    for (const auto& [caption, enabled] : c.enabled) {
      SCOPED_TRACE(caption);
      YButton* key = KeyOf(keyboard, caption);
      // A refused key has to be there and disabled; a key left out altogether fails here.
      ASSERT_NE(key, nullptr);
      EXPECT_EQ(key->IsEnabledInTree(), enabled);
    }
    EXPECT_EQ(keyboard->GetTextFieldLayout() != nullptr && keyboard->GetButtonLayout() != nullptr, true);
    delete keyboard;
  }
}

// Only the text before the caret counts. In "end. more" the caret at 5 stands behind ". " and
// gives 'H', while at 9 it stands behind "more" and gives 'h'.
TEST_F(OnScreenKeyboardTest, LettersTakeTheCaseTheTextBeforeTheCaretAsks) {
  struct Case {
    const char* text;
    std::int32_t caret;
    // -1 stands for no selection; otherwise the selection runs from here to caret.
    std::int32_t selectionStart;
    char typed;
  };
  // A sentence begins in empty text and after '.', '!' or '?' with blanks behind it, but not after
  // a comma. A lone dash still leaves the beginning open, whereas the digit in "7 " has already
  // begun the sentence.
  const Case cases[] = {
      {"", 0, -1, 'H'},          {"word ", 5, -1, 'h'},       {"word. ", 6, -1, 'H'},  {"7 ", 2, -1, 'h'},
      {"Hi! ", 4, -1, 'H'},      {"why? ", 5, -1, 'H'},       {"a, ", 3, -1, 'h'},     {"...  ", 5, -1, 'H'},
      {"end. more", 5, -1, 'H'}, {"end. more", 9, -1, 'h'},   {" - ", 3, -1, 'H'},
      // A selection counts from its first character: "one. |two|" types upper case.
      {"one. two", 8, 5, 'H'},   {"one two", 7, 4, 'h'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" at " << c.caret);
    YOnScreenKeyboard keyboard(window, YString::Literal("Keyboard"), nullptr, false);
    RecordingEdit edit(window);
    edit.SetText(YString::FromLatin1(c.text));
    edit.SetCaretPosition(c.caret);
    if (c.selectionStart >= 0) edit.SetSelection(c.selectionStart, c.caret);
    keyboard.SetReceivingEdit(&edit);
    Press(keyboard, KeyOf(&keyboard, "H"), false);
    EXPECT_EQ(edit.log, std::vector<std::string>{std::string("char ") + c.typed});
    // The edit is declared after the keyboard and so destroyed before it; the keyboard has to let
    // go of it first.
    keyboard.SetReceivingEdit(nullptr);
  }
}

TEST_F(OnScreenKeyboardTest, SpecialKeysSendKeyDownAndUpAndNothingReachesAMissingEdit) {
  YOnScreenKeyboard keyboard(window, YString::Literal("Keyboard"), nullptr, true);
  RecordingEdit edit(window);
  Press(keyboard, Find(&keyboard, "BackSpace"), true);
  EXPECT_TRUE(edit.log.empty()) << "no receiving edit yet";
  keyboard.SetReceivingEdit(&edit);
  Press(keyboard, Find(&keyboard, "BackSpace"), true);
  Press(keyboard, Find(&keyboard, "Delete"), true);
  Press(keyboard, Find(&keyboard, "Tab"), true);
  Press(keyboard, Find(&keyboard, "Enter"), true);
  // The space bar is found by name like a special key but sends a character, so it takes the
  // character handler.
  Press(keyboard, Find(&keyboard, "Spacebar"), false);
  Press(keyboard, KeyOf(&keyboard, "7"), false);
  // Codes 8, 46, 9 and 13 are backspace, delete, tab and enter in the order pressed. Tab carries
  // Control on both its events, and the characters send no key events around them.
  const std::vector<std::string> expected = {"down 8",      "up 8",    "down 46", "up 46",  "down 9 ctrl",
                                             "up 9 ctrl",   "down 13", "up 13",   "char  ", "char 7"};
  EXPECT_EQ(edit.log, expected);
  // Without automatic capitals the case is the keyboard's own.
  edit.log.clear();
  // The edit is still empty, where automatic capitals would type 'Q'; the 'q' shows that the
  // keyboard's own lower case now decides.
  keyboard.SetAutoCapitals(false);
  Press(keyboard, KeyOf(&keyboard, "Q"), false);
  keyboard.SetUpperCase(true);
  Press(keyboard, KeyOf(&keyboard, "Q"), false);
  EXPECT_EQ(edit.log, (std::vector<std::string>{"char q", "char Q"}));
  keyboard.SetReceivingEdit(nullptr);
}

TEST_F(OnScreenKeyboardTest, TheBuiltInIconsHaveTheirSizes) {
  YOnScreenKeyboard keyboard(window, YString::Literal("Keyboard"), nullptr, true);
  EXPECT_EQ(keyboard.GetEnterIcon().GetWidth(), 24);
  EXPECT_EQ(keyboard.GetEnterIcon().GetHeight(), 12);
  EXPECT_EQ(keyboard.GetBackspaceIcon().GetWidth(), 20);
  EXPECT_EQ(keyboard.GetBackspaceIcon().GetHeight(), 5);
}

}  // namespace
