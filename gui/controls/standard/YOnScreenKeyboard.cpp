/*
 * Builds rows of buttons and turns each click into input events for a receiving control. The
 * constructor lays out the blocks, and AddKey notes each button with its key value in one list.
 * The two click handlers find the value there through GetKeyValue, fill an event with MakeEvent
 * and pass it straight to the receiver. For characters, CharacterFor first picks the case from the
 * text before the caret. Without a receiver a click does nothing.
 */
#include "gui/controls/standard/YOnScreenKeyboard.h"

#include <algorithm>

#include "foundation/text/AsciiUnits.h"
#include "foundation/text/YCharacterFilter.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/controls/layouts/YOccupyBorderLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/MaskFromRows.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/styles/StyleVocabulary.h"

namespace {

using namespace virtual_keys;

// 23 is 0x17: it shares 0x01 with kLetters and 0x02 with kNumbers, so a keyboard without a filter
// gets both blocks.
constexpr std::uint8_t kAnyKeys = 23;
constexpr std::uint8_t kLetters = 0x01 | 0x08;
constexpr std::uint8_t kNumbers = 0x02;
constexpr std::int32_t kKeyFont = 5;
constexpr std::uint8_t kKeyCaptionFlags = 0x18;
constexpr std::int32_t kSpacer = 8;
constexpr std::int32_t kNumbersAloneWidth = 150;

// The icons, one text row per pixel row: '#' full coverage, '+' half, anything else none.
constexpr const char* kEnterRows[] = {
    "                    ##  ",
    "                    ##  ",
    "                    ##  ",
    "     #              ##  ",
    "   ###              ##  ",
    " #####################  ",
    "######################  ",
    " #####################  ",
    "   ###                  ",
    "     #                  ",
    "                        ",
    "                        ",
};
constexpr const char* kBackspaceRows[] = {
    "  #                 ",
    " ###################",
    "####################",
    " ###################",
    "  #                 ",
};

// A null row leaves the new panel out of any line layout.
YPanel* AddPanel(YControl* parent, const char* name, YLayout* row) {
  auto* panel = new YPanel(parent, YString::Literal(name), false);
  if (row != nullptr) row->AddControl(*panel);
  return panel;
}

}  // namespace

YOnScreenKeyboard::YOnScreenKeyboard(YControl* parent, const YString& name, const YCharacterFilter* filter,
                                     bool multiLine)
    : YControl(parent, name), enterIcon(MaskFromRows(kEnterRows)), backspaceIcon(MaskFromRows(kBackspaceRows)) {
  SetControlType(style::kLookEmpty);
  YLayout* row;
  // For multi-line text the creator's field shares the horizontal row with the key blocks; for a
  // single line it has a strip of its own at the top.
  if (multiLine) {
    buttonLayout = new YSideLayout(this, YSideLayout::kBottom);
    new YSideLayout(this, YSideLayout::kBottom);
    row = new YLineLayout(this, YLineLayout::kHorizontal);
    textFieldLayout = row;
  } else {
    textFieldLayout = new YSideLayout(this, YSideLayout::kTop);
    buttonLayout = new YSideLayout(this, YSideLayout::kBottom);
    row = new YLineLayout(this, YLineLayout::kHorizontal);
  }
  const std::uint8_t kind = filter != nullptr ? filter->GetKeyGroups() : kAnyKeys;
  // One shared bit is enough to show the block; single keys are then disabled by the filter in
  // AddButtonLine.
  const bool letters = (kind & kLetters) != 0;
  if (letters) {
    YPanel* block = AddPanel(this, "Letters", row);
    block->SetLayoutRatio(10, block->GetLayoutRatioY());
    // Must exist before the rows are added: AddButtonLine and the space bar's panel below both
    // take the block's last layout as the place to go.
    new YLineLayout(block, YLineLayout::kVertical);
    AddButtonLine(block, "QWERTYUIOP", filter, 0, 0);
    // The margins grow from row to row, 0, then 10 and 10, then 20 and 30, which staggers the
    // shorter rows under the first.
    AddButtonLine(block, "ASDFGHJKL", filter, 10, 10);
    AddButtonLine(block, "ZXCVBNM", filter, 20, 30);
    YPanel* bar = AddPanel(block, "SpacebarContainer", block->GetLayouts().back());
    new YOccupyBorderLayout(bar, 30, 0, 40, 0);
    // The space bar is never tested against the filter.
    YButton* space = AddKey(bar, YString::Literal("Spacebar"), YCaptionRef(YString(), kKeyCaptionFlags), kSpace, false);
    bar->SetClientControl(space);
    AddSpacer(row);
  }
  if ((kind & kNumbers) != 0) {
    YPanel* block = AddPanel(this, "Numbers", row);
    block->SetLayoutRatio(3, block->GetLayoutRatioY());
    new YLineLayout(block, YLineLayout::kVertical);
    for (const char* line : {"789", "456", "123", ".0-"}) AddButtonLine(block, line, filter, 0, 0);
    // With no letter block beside it, the numeric block gets a minimal width of its own; its
    // minimal height is kept.
    if (!letters) block->SetMinimalClientSize({kNumbersAloneWidth, block->GetMinimalClientSize().height});
  }
  AddSpacer(row);
  YPanel* special = AddPanel(this, "SpecKeys2", row);
  special->SetLayoutRatio(0, special->GetLayoutRatioY());
  YLayout* column = new YLineLayout(special, YLineLayout::kVertical);
  YCaptionRef backspace(YString(), kKeyCaptionFlags);
  backspace.Edit().SetIcon(backspaceIcon);
  column->AddControl(*AddKey(special, YString::Literal("BackSpace"), backspace, kBackspace, true));
  column->AddControl(*AddKey(special, YString::Literal("Delete"), YCaptionRef("Del", kKeyCaptionFlags), kDelete, true));
  if (multiLine) {
    column->AddControl(*AddKey(special, YString::Literal("Tab"), YCaptionRef("Tab", kKeyCaptionFlags), kTab, true));
    YCaptionRef enter("Enter", kKeyCaptionFlags);
    YCaption& own = enter.Edit();
    own.SetIconIndexed(enterIcon, 1);
    own.IconPlacement = YCaption::kIconLeft;
    column->AddControl(*AddKey(special, YString::Literal("Enter"), enter, kEnter, true));
  }
}

YOnScreenKeyboard::~YOnScreenKeyboard() = default;

// The button itself carries no key value. The handlers find it by the button's address in the list
// filled here, so a key button created without this method would read as 0. The special flag
// decides whether a click sends a character or a key down and up.
YButton* YOnScreenKeyboard::AddKey(YControl* parent, const YString& name, const YCaptionRef& caption,
                                   std::int32_t value, bool special) {
  auto* button = new YButton(parent, name, caption);
  button->SetFlag(flags::kTabStop, false);
  if (special) {
    button->AddActionHandler(this, &YOnScreenKeyboard::OnSpecialKey);
  } else {
    button->AddActionHandler(this, &YOnScreenKeyboard::OnCharacterKey);
  }
  keys.push_back({button, value});
  return button;
}

void YOnScreenKeyboard::AddSpacer(YLayout* row) {
  auto* spacer = new YControl(this, YString());
  spacer->SetControlType(style::kLookEmpty);
  spacer->SetMinimalClientSize({kSpacer, kSpacer});
  spacer->SetLayoutRatio(0, 0);
  row->AddControl(*spacer);
}

void YOnScreenKeyboard::AddButtonLine(YControl* panel, const char* line, const YCharacterFilter* filter,
                                      std::int32_t leftMargin, std::int32_t rightMargin) {
  // The new row goes into the panel's last layout, so the caller creates that layout first; in a
  // panel without layouts the row is placed by none.
  YPanel* row = AddPanel(panel, "ButtonLine", panel->GetLayouts().empty() ? nullptr : panel->GetLayouts().back());
  new YOccupyBorderLayout(row, leftMargin, 0, rightMargin, 0);
  YLayout* keysLine = new YLineLayout(row, YLineLayout::kHorizontal);
  for (const char* c = line; *c != 0; ++c) {
    // The cast through unsigned char keeps a character of 0x80 or above from turning negative and
    // widening to a wrong unit. The same unit serves as caption, key value and filter input.
    const char16_t unit = char16_t(static_cast<unsigned char>(*c));
    YButton* key = AddKey(row, YString(), YCaptionRef(YString::FromUnits(&unit, 1), kKeyCaptionFlags), unit, false);
    key->SetFont(kKeyFont);
    keysLine->AddControl(*key);
    if (filter != nullptr && !filter->Accept(&unit)) key->SetEnabled(false);
  }
}

std::int32_t YOnScreenKeyboard::GetKeyValue(const YControl* button) const {
  for (const Key& key : keys)
    if (key.button == button) return key.value;
  return 0;
}

// Walks back from the caret to the first character that decides. In "Hi. " with the caret at 4 the
// space is skipped and the full stop gives upper case; in "Hi " with the caret at 3 the "i" gives
// lower case. An empty text starts at -1, skips the loop and gives upper case.
char16_t YOnScreenKeyboard::CharacterFor(std::int32_t key) const {
  const char16_t upper = char16_t(key);
  // Letter keys hold upper-case ASCII, where adding 32 gives the lower case: 'Q' is 81 and 'q' is
  // 113. For other keys both forms are equal, so the case rules leave digits and signs alone.
  const char16_t lower = key >= 'A' && key <= 'Z' ? char16_t(key + 32) : upper;
  const auto* edit = dynamic_cast<const YEdit*>(receiver);
  // The upperCase switch counts only here, when automatic capitals are off or the receiver is not
  // a YEdit.
  if (!autoCapitals || edit == nullptr) return upperCase ? upper : lower;
  const YString text = edit->GetText();
  const std::int32_t length = text.GetLength();
  std::int32_t p;
  // A selection start of -1 means there is no selection. With one, the search begins before its
  // lower end, whichever way it was dragged: anchor 5 and start 2 begin at index 1.
  if (edit->GetSelectionStart() != -1) {
    // The selection's first character, as the edit counts it.
    p = std::min(std::min(edit->GetSelectionAnchor(), edit->GetSelectionStart()), length - 1) - 1;
  } else {
    p = edit->GetCaretPosition() - 1;
  }
  // Held to the last index, so a caret position beyond the text cannot read past its end.
  for (p = std::min(p, length - 1); p >= 0; --p) {
    const char16_t c = text[p];
    // Digits count as the inside of a sentence too. Spaces, commas and letters outside ASCII
    // decide nothing and are stepped over.
    if (IsAsciiLetterOrDigit(c)) return lower;
    if (c == '.' || c == '!' || c == '?') return upper;
  }
  return upper;
}

// The cursor and the held modifiers are read only when there is a native window; without one the
// event keeps its default position and modifiers.
YInputEvent YOnScreenKeyboard::MakeEvent(std::int32_t type) const {
  YInputEvent event;
  event.type = type;
  event.target = receiver;
  if (GetWindow()->HasNativeWindow()) {
    const YPoint at = GetCursorPosition();
    event.x = at.x;
    event.y = at.y;
    event.modifiers = GetKeyModifiers();
  }
  return event;
}

std::int32_t YOnScreenKeyboard::OnCharacterKey(YControlEventArgs& args) {
  if (receiver == nullptr) return 0;
  YInputEvent event = MakeEvent(YInputEvent::kCharacter);
  event.character = CharacterFor(GetKeyValue(args.control));
  // Key and character carry the same unit, already in its final case. No key down or up goes with
  // it.
  event.key = event.character;
  receiver->OnEvent(&event);
  return 0;
}

std::int32_t YOnScreenKeyboard::OnSpecialKey(YControlEventArgs& args) {
  if (receiver == nullptr) return 0;
  const std::int32_t key = GetKeyValue(args.control);
  YInputEvent down = MakeEvent(YInputEvent::kKeyDown);
  // Added to the modifiers already held. The up event is copied from the down event after this
  // step, so both carry it.
  if (key == kTab) down.modifiers = std::uint8_t(down.modifiers | YInputEvent::kControl);
  down.key = key;
  YInputEvent up = down;
  up.type = YInputEvent::kKeyUp;
  receiver->OnEvent(&down);
  // The first event's handler may have closed the keyboard's window with its receiver.
  if (receiver != nullptr) receiver->OnEvent(&up);
  return 0;
}
