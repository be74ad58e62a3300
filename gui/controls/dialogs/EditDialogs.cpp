#include "gui/controls/dialogs/EditDialogs.h"

#include "gui/controls/base/YControlDeletionWatch.h"
#include "gui/controls/dialogs/YModalRun.h"
#include "gui/controls/entryaids/YDialogEntryAids.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YTextEntryService.h"

namespace {

constexpr std::int32_t kOk = 1;
constexpr std::int32_t kValueWidth = 120;

// A text entry the value editor holds: destroying it closes the dialog; the confirmed text goes
// to the request's handler.
class EditDialogEntry : public YTrackedObject, public YTextEntryDialog {
 public:
  EditDialogEntry(YControl* parent, const YTextEntryRequest& request)
      : dialog(std::make_unique<YEditorDialog>(parent, request.windowName, request.prompt, request.text, true,
                                               request.filter, false, YEditorDialog::kTextEntry, false)),
        aids(dialog.get(), dialog->GetEditor()),
        onConfirm(request.onConfirm) {
    dialog->TextEvent().AddMethodHandler(this, &EditDialogEntry::Confirmed);
    // Wide enough for a value with its unit: an empty editor's own width would show no digit.
    YEdit* editor = dialog->GetEditor();
    editor->SetMinimalClientSize({kValueWidth, editor->GetMinimalClientSize().height});
    if (request.placeBelow != nullptr) dialog->PlaceNextTo(request.placeBelow, true);
    // Transient, as users expect of a value's entry: a click outside it, in the window of the
    // value, closes it as Cancel does. The keyboard's focus moving away does not: under a window
    // manager whose focus follows the pointer that would close it as soon as it opened.
    dialog->SetEndsOnPressBelow(true);
  }

  YValueEntryAids* GetEntryAids() override { return &aids; }
  void Show() override { dialog->ShowModeless(); }

 private:
  void Confirmed(YEditorDialogText& record) {
    if (onConfirm) onConfirm(record.text);
  }

  std::unique_ptr<YEditorDialog> dialog;
  YDialogEntryAids aids;
  std::function<void(const YString&)> onConfirm;
};

// The dialog's result, leaving a dialog the host destroyed meanwhile alone.
std::int32_t Run(YEditorDialog& dialog) {
  const YControlDeletionWatch watch(dialog);
  const std::int32_t result = RunModal(dialog);
  return watch.IsDeleted() ? 2 : result;
}

}  // namespace

bool ShowEditDialog(YControl* parent, const YString& title, YString& text, bool hasCancel, const YCharacterFilter* filter,
                    bool hideText) {
  YEditorDialog dialog(parent, YString::Literal("EditDialog"), title, text, hasCancel, filter, hideText,
                       YEditorDialog::kTextEntry, false);
  if (Run(dialog) != kOk) return false;
  text = dialog.GetEditor()->GetText();
  return true;
}

bool ShowEditDialogMultiLine(YControl* parent, const YString& title, YString& text, bool hasCancel,
                             const YCharacterFilter* filter, bool hideText) {
  YEditorDialog dialog(parent, YString::Literal("EditDialogMultiLine"), title, text, hasCancel, filter, hideText,
                       YEditorDialog::kMultiLine, false);
  if (Run(dialog) != kOk) return false;
  text = dialog.GetEditor()->GetText();
  return true;
}

bool ShowEditDialogWithInfo(YControl* parent, const YString& title, YString& text, const YString& informationCaption,
                            YString& informationText, bool hasCancel, const YCharacterFilter* filter, bool hideText) {
  YEditorDialog dialog(parent, YString::Literal("EditDialogWithInfo"), title, text, hasCancel, filter, hideText,
                       YEditorDialog::kWithInformation, false);
  YEdit* information = dialog.GetInformationEditor();
  information->SetCaption(informationCaption, information->GetCaptionType());
  information->SetText(informationText);
  if (Run(dialog) != kOk) return false;
  text = dialog.GetEditor()->GetText();
  informationText = information->GetText();
  return true;
}

void ShowTextDialogMultiLine(YControl* parent, const YString& title, const YString& text) {
  YEditorDialog dialog(parent, YString::Literal("EditDialogMultiLine"), title, text, false, nullptr, false,
                       YEditorDialog::kMultiLine, true);
  Run(dialog);
}

std::unique_ptr<YTextEntryDialog> CreateEditDialogEntry(YControl* parent, const YTextEntryRequest& request) {
  return std::make_unique<EditDialogEntry>(parent, request);
}
