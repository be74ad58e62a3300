#pragma once

#include <memory>

#include "foundation/text/YString.h"
#include "gui/controls/dialogs/YEditorDialog.h"

class YCharacterFilter;
class YControl;
class YTextEntryDialog;
struct YTextEntryRequest;

// A text-entry dialog ("EditDialog", mode 0) shown modeless, the handler on its text event: it
// runs with the dialog and the text when the user presses Ok. The caller owns the dialog.
template <class Object, class Class, class Result>
YEditorDialog* OpenEditDialog(YControl* parent, const YString& title, const YString& text, Object* target,
                              Result (Class::*handler)(YEditorDialogText&), bool hasCancel,
                              const YCharacterFilter* filter, bool hideText) {
  auto dialog = std::make_unique<YEditorDialog>(parent, YString::Literal("EditDialog"), title, text, hasCancel, filter,
                                                hideText, YEditorDialog::kTextEntry, false);
  dialog->TextEvent().AddMethodHandler(target, handler);
  dialog->ShowModeless();
  return dialog.release();
}

// Modal dialogs: the one-line text entry ("EditDialog"), the multi-line ones ("EditDialogMultiLine",
// "EditDialogWithInfo"). Closed with Ok they copy the edited texts back and return true; otherwise
// the texts stay as they were.
bool ShowEditDialog(YControl* parent, const YString& title, YString& text, bool hasCancel, const YCharacterFilter* filter,
                    bool hideText);
bool ShowEditDialogMultiLine(YControl* parent, const YString& title, YString& text, bool hasCancel,
                             const YCharacterFilter* filter, bool hideText);
bool ShowEditDialogWithInfo(YControl* parent, const YString& title, YString& text, const YString& informationCaption,
                            YString& informationText, bool hasCancel, const YCharacterFilter* filter, bool hideText);
// A read-only multi-line text with "Ok" only.
void ShowTextDialogMultiLine(YControl* parent, const YString& title, const YString& text);

// The value editors' text entry as a mode-0 editor dialog named as the request asks.
std::unique_ptr<YTextEntryDialog> CreateEditDialogEntry(YControl* parent, const YTextEntryRequest& request);
