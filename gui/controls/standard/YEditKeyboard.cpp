// The edit's keyboard button and its on-screen keyboard pop-up.
#include "gui/controls/base/YDesktop.h"
#include "gui/controls/base/YLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/MaskFromRows.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YOnScreenKeyboard.h"
#include "gui/styles/StyleVocabulary.h"

namespace {

constexpr std::int32_t kKeyboardLook = 2;

// The button's icon: a key block, '+' a faint fill.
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

}  // namespace

void YEdit::MakeKeyboardButton() {
  keyboardIcon = MaskFromRows(kKeyboardRows, 64);
  YCaptionRef caption(YString(), 0);
  caption.Edit().SetIcon(keyboardIcon);
  keyboardButton = new YButton(this, YString("Key"), caption, this, &YEdit::OpenKeyboard);
  keyboardButton->SetControlType(style::kLookNoBackground);
  keyboardButton->SetFlag(flags::kTabStop, false);
  auto* side = new YSideLayout(this, YSideLayout::kRight);
  side->AddControl(*keyboardButton);
}

YOnScreenKeyboard* YEdit::CreateKeyboardWindow(YControl* parent) {
  auto* keyboard = new YOnScreenKeyboard(parent, YString("Keyboard"), inputFilter, IsMultiLine());
  keyboard->SetReceivingEdit(this);
  return keyboard;
}

void YEdit::OpenKeyboard() {
  keyboardEdit = nullptr;
  keyboardWindow = std::make_unique<YOnScreenKeyboard>(YDesktop::Of(GetModule()), YString("Keyboard"),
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
