// The edit's keyboard button and its on-screen keyboard pop-up.
#include <cstring>
#include <string>

#include "gui/controls/base/YDesktopControl.h"
#include "gui/controls/layouts/YLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YOnScreenKeyboard.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/styles/StyleVocabulary.h"

namespace {

constexpr std::int32_t kKeyboardLook = 2;

// The button's icon, one text row per pixel row: '#' full coverage, '+' half.
constexpr const char* kKeyboardRows[] = {
    "################",
    "#++++++++++++++#",
    "#+#+#+#+#+#+#++#",
    "#++++++++++++++#",
    "#++#+#+#+#+#+#+#",
    "#++++++++++++++#",
    "#+#+########+#+#",
    "#++++++++++++++#",
    "################",
};

// The mask memory format: "MASK", width and height as 32-bit numbers, eight zero bytes, then one
// coverage byte per pixel.
std::shared_ptr<YAlphaMask> KeyboardIcon() {
  const std::int32_t width = std::int32_t(std::strlen(kKeyboardRows[0]));
  const std::int32_t height = std::int32_t(std::size(kKeyboardRows));
  std::string data("MASK");
  const auto put32 = [&data](std::int32_t value) {
    for (std::int32_t shift = 0; shift < 32; shift += 8) data.push_back(char((value >> shift) & 0xFF));
  };
  put32(width);
  put32(height);
  data.append(8, '\0');
  for (const char* row : kKeyboardRows)
    for (std::int32_t x = 0; x < width; ++x) data.push_back(char(row[x] == '#' ? 255 : row[x] == '+' ? 64 : 0));
  auto mask = std::make_shared<YAlphaMask>();
  mask->LoadFromMemory(data.data(), std::int64_t(data.size()), false);
  return mask;
}

}  // namespace

void YEdit::MakeKeyboardButton() {
  keyboardIcon = KeyboardIcon();
  YCaptionRef caption(YString(), 0);
  caption.Edit().SetIcon(keyboardIcon);
  keyboardButton = new YButton(this, YString("Key"), caption, this, &YEdit::OnKeyboardButton);
  keyboardButton->SetControlType(style::kLookNoBackground);
  keyboardButton->SetFlag(flags::kTabStop, false);
  auto* side = new YSideLayout(this, YSideLayout::kRight);
  side->AddControl(*keyboardButton);
}

std::int32_t YEdit::OnKeyboardButton(YControlEventArgs&) {
  OpenKeyboard();
  return 0;
}

YOnScreenKeyboard* YEdit::CreateKeyboardWindow(YControl* parent) {
  auto* keyboard = new YOnScreenKeyboard(parent, YString("Keyboard"), inputFilter, IsMultiLine());
  keyboard->SetReceivingEdit(this);
  return keyboard;
}

void YEdit::OpenKeyboard() {
  keyboardEdit = nullptr;
  keyboardWindow = std::make_unique<YOnScreenKeyboard>(YDesktopControl::Of(GetModule()), YString("Keyboard"),
                                                       inputFilter, IsMultiLine());
  YOnScreenKeyboard& keyboard = *keyboardWindow;
  keyboard.SetControlType(kKeyboardLook);
  keyboardEdit = new YEdit(&keyboard, YString("Edit"), GetText(), false);
  keyboardEdit->CopySettingsFrom(*this);
  keyboardEdit->SetLayoutRatio(keyboardEdit->GetLayoutRatioX(), IsMultiLine() ? 100 : 0);
  if (YLayout* field = keyboard.GetTextFieldLayout()) field->AddControl(*keyboardEdit);
  keyboard.SetReceivingEdit(keyboardEdit);
  auto* close = new YButton(&keyboard, YString("Close"), YButton::kClose);
  close->SetFlag(flags::kTabStop, false);
  if (YLayout* buttons = keyboard.GetButtonLayout()) buttons->AddControl(*close);
  keyboard.CreateTopLevelWindow(GetWindow(), YString("Keyboard"), false, {}, {}, false);
  keyboard.LayoutWindow();
  keyboard.PlaceNextTo(this, true);
  keyboard.Events().Hidden.AddHandler(this, &YEdit::OnKeyboardClosed);
  keyboardEdit->SetFocus();
  keyboard.Show();
}

std::int32_t YEdit::OnKeyboardClosed(YControlEventArgs& args) {
  if (keyboardWindow == nullptr || args.GetControl() != keyboardWindow.get() || keyboardEdit == nullptr) return 0;
  CopySettingsFrom(*keyboardEdit);
  PostChange();
  PostEnter();
  return 0;
}
