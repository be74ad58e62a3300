/*
 * Builds a top-level window for typing or reading text and sends the text out once it is
 * confirmed. The constructor does most of the work: it picks one of three arrangements by mode,
 * fills it through AddEditor and AddKeyboard, then sets the text and adds the buttons. Both
 * helpers depend on order, since AddEditor puts its control into the layout made last and
 * AddKeyboard feeds the editor that is set at that moment. Closing the window runs OnWindowClosed,
 * which sends the text event, and ShowModeless arms that event again.
 */
#include "gui/controls/dialogs/YEditorDialog.h"

#include <algorithm>

#include "gui/controls/base/YDesktop.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/controls/layouts/YOccupyBorderLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YOnScreenKeyboard.h"
#include "gui/controls/standard/YPanel.h"

namespace {

constexpr std::int32_t kEditorBorder = 5;
constexpr std::int32_t kMultiLineMinimum = 200;
constexpr std::int32_t kSingleLineMinimum = 20;
// Selects the whole text, however long.
constexpr std::int32_t kWholeText = 0x7FFFFFFF;

}  // namespace

YEditorDialog::YEditorDialog(YControl* parent, const YString& windowName, const YString& title, const YString& text,
                             bool hasCancel, const YCharacterFilter* filter, bool hideText, std::int32_t mode,
                             bool readOnly)
    : YControl(YDesktop::WindowContextOf(parent), windowName), hideText(hideText) {
  if (mode < kTextEntry || mode > kWithInformation) mode = kTextEntry;
  // The desktop does not count as an owner, so a null or desktop parent gives a window without
  // one.
  YControl* owner = parent != nullptr && !parent->IsDesktop() ? parent->GetWindow() : nullptr;
  CreateTopLevelWindow(owner, title, false, {}, {}, false);
  if (title.IsEmpty()) SetCaptionType(0);
  if (readOnly) {
    // Only the width changes: a work area 1920 wide gives 480, while the minimal height stays as
    // it was.
    SetMinimalClientSize({GetScreenWorkAreaSize().width / 4, GetMinimalClientSize().height});
  } else {
    SetFlag(flags::kSaveWindowSize, false);
  }
  SetFlag(flags::kSaveSubControlState, false);

  auto* buttons = new YSideLayout(this, YSideLayout::kBottom);
  new YOccupyBorderLayout(this, 0, 0, 0, 8);
  // Made once up here because each mode places it last, after its editors and keyboard.
  spacer = new YPanel(this, YString(), false);
  spacer->SetLayoutRatio(spacer->GetLayoutRatioX(), 0);
  switch (mode) {
    case kTextEntry: {
      // This layout must be the newest one when AddEditor runs, or the editor would go into the
      // border layout made above.
      new YSideLayout(this, YSideLayout::kTop);
      editor = AddEditor(false, filter);
      AddKeyboard(filter, false);
      SetClientControl(keyboard);
      (new YSideLayout(this, YSideLayout::kBottom))->AddControl(*spacer);
      break;
    }
    case kMultiLine: {
      auto* column = new YLineLayout(this, YLineLayout::kVertical);
      editor = AddEditor(true, readOnly ? nullptr : filter);
      editor->SetLayoutRatio(editor->GetLayoutRatioX(), 100);
      editor->SetMinimalClientSize({kMultiLineMinimum, kMultiLineMinimum});
      // Without this call the keyboard stays null, so GetKeyboard returns null for a read-only
      // dialog in this mode.
      if (!readOnly) AddKeyboard(filter, true);
      column->AddControl(*spacer);
      break;
    }
    default: {
      auto* column = new YLineLayout(this, YLineLayout::kVertical);
      // The main editor is assigned before the keyboard is made, because AddKeyboard takes it as
      // the receiver: keys go here and not to the information editor.
      editor = AddEditor(false, nullptr);
      editor->SetLayoutRatio(editor->GetLayoutRatioX(), 0);
      // As wide as the information below it: a column does not stretch its controls sideways.
      editor->SetMinimalClientSize({kMultiLineMinimum, kSingleLineMinimum});
      informationEditor = AddEditor(true, filter);
      informationEditor->SetLayoutRatio(informationEditor->GetLayoutRatioX(), 100);
      informationEditor->SetMinimalClientSize({kMultiLineMinimum, kMultiLineMinimum});
      if (!readOnly) AddKeyboard(nullptr, true);
      column->AddControl(*spacer);
      break;
    }
  }
  editor->SetText(text);
  // The initial text is no edit by the user, so the modified mark starts out clear.
  editor->SetModified(false);
  if (readOnly) {
    editor->SetReadOnly(true);
  } else {
    editor->SetSelection(0, std::min(kWholeText, text.GetLength()));
  }
  if (hideText) editor->SetMaskCharacter(u'#');

  okButton = new YButton(this, YString::Literal("Ok"), YCaptionRef("Ok", YCaption::kSingleLineCentred));
  // OnWindowClosed compares the result with this 1; Cancel's 2 sends no text.
  okButton->SetModalValue(1);
  okButton->SetMinimalClientSize({okButton->GetMinimalClientSize().width, 24});
  okButton->MakeDefault();
  buttons->AddControl(*okButton);
  if (hasCancel) {
    cancelButton = new YButton(this, YString::Literal("Cancel"), YCaptionRef("Cancel", YCaption::kSingleLineCentred));
    cancelButton->SetModalValue(2);
    cancelButton->SetMinimalClientSize({cancelButton->GetMinimalClientSize().width, 24});
    buttons->AddControl(*cancelButton);
  }

  editor->SetFocus();
  // Only a control inside a window gets the dialog beside it; a window, the desktop or null leaves
  // the placement alone.
  if (parent != nullptr && !parent->IsWindow() && !parent->IsDesktop()) PlaceNextTo(parent, true);
}

YEdit* YEditorDialog::AddEditor(bool multiLine, const YCharacterFilter* filter) {
  auto* edit = new YEdit(this, YString::Literal("Editor"), YString(), false);
  edit->SetMultiLine(multiLine);
  edit->SetLayoutBorder({kEditorBorder, kEditorBorder});
  edit->SetInputFilter(filter);
  // Whoever watches the dialog sees its editors' changes, posted or immediate as they came.
  edit->Events().Changed.AddHandler(&Events().Changed, &YEventOf<YControlEventArgs>::Forward);
  if (!GetLayouts().empty()) GetLayouts().back()->AddControl(*edit);
  return edit;
}

void YEditorDialog::AddKeyboard(const YCharacterFilter* filter, bool multiLine) {
  keyboard = new YOnScreenKeyboard(this, YString::Literal("Keyboard"), filter, multiLine);
  keyboard->SetReceivingEdit(editor);
  keyboard->SetLayoutRatio(keyboard->GetLayoutRatioX(), 0);
  // The text entry's keyboard is the client control; in the columns it follows the editors.
  if (multiLine) GetLayouts().back()->AddControl(*keyboard);
}

void YEditorDialog::ShowModeless() {
  // Cleared before showing, so a dialog already closed with Ok can send its text again.
  textFired = false;
  Show();
}

void YEditorDialog::OnWindowClosed() {
  YControl::OnWindowClosed();
  // A result other than 1 sends nothing, and neither does a second close after the text went out.
  if (GetModalResult() != 1 || textFired) return;
  // Set before the handlers run, since one that closes the window again would otherwise send the
  // text twice.
  textFired = true;
  YEditorDialogText record;
  record.dialog = this;
  record.text = editor->GetText();
  textEvent.ExecuteImmediately(record);
}
