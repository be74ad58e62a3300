/*
 * Builds the message boxes and the editor dialog that the picture tests draw, with fixed texts so
 * that the same call gives the same picture in each program. Each function only constructs its
 * dialog and returns it to the caller, who owns it; showing or drawing it is left to the caller.
 */
#pragma once

#include <memory>

#include "gui/controls/dialogs/MessageBoxes.h"
#include "gui/controls/dialogs/YEditorDialog.h"
#include "gui/controls/dialogs/YMessageBox.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"

// The dialogs whose pictures the goldens hold, built alike for the software drawer and for a
// real X11 window.
namespace dialog_pictures {

constexpr const char* kMessage = "The preset file is damaged. The settings were kept as they were.";

inline std::unique_ptr<YMessageBox> MakeMessageBox(YControl* parent) {
  auto box = std::make_unique<YMessageBox>(parent, YString::Literal("Error"),
                                           YCaptionRef(kMessage, YCaption::kSingleLineCentred), YCaptionRef(), 1, 0);
  // Button 0 gets its caption after construction, together with 1, the value it stands for.
  box->SetButton(0, YString::Literal("Ok"), 1);
  return box;
}

inline std::unique_ptr<YEditorDialog> MakeDialogWithInformation(YControl* parent) {
  auto dialog = std::make_unique<YEditorDialog>(parent, YString::Literal("EditDialogWithInfo"),
                                                YString::Literal("Preset"), YString::Literal("Vocals"), true, nullptr,
                                                false, YEditorDialog::kWithInformation, false);
  // The information text goes in through the editor that the dialog built for itself, so this must
  // follow the constructor.
  dialog->GetInformationEditor()->SetText(YString::Literal("De-essing on band 4."));
  return dialog;
}

// The error box and the question as the framework asks them.
inline std::unique_ptr<YMessageBox> MakeErrorBox(YControl* parent) {
  // The leading colons name the framework's function and not the one of the same name being
  // defined here.
  return ::MakeErrorBox(parent, YCaptionRef("Could not write the preset file.", YCaption::kSingleLineCentred), YString());
}

inline std::unique_ptr<YMessageBox> MakeReplaceQuestion(YControl* parent) {
  return MakeQuestionBox(parent, YCaptionRef("Replace the preset \"Warm\"?", YCaption::kSingleLineCentred), false,
                         YString());
}

}  // namespace dialog_pictures
