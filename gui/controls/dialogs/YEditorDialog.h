#pragma once

#include <cstdint>

#include "foundation/containers/YRelocatable.h"
#include "foundation/events/YEvent.h"
#include "gui/controls/base/YControl.h"

class YButton;
class YCharacterFilter;
class YEdit;
class YEditorDialog;
class YOnScreenKeyboard;
class YPanel;

// The record of an editor dialog's text event: the dialog and the text confirmed with Ok.
struct YEditorDialogText : YEventRecord {
  YEditorDialog* dialog = nullptr;
  YString text;
};

template <>
struct YIsRelocatable<YEditorDialogText> : std::true_type {};

// A top-level window with one or two editors ("Editor") and, unless read-only, an on-screen
// keyboard ("Keyboard") over "Ok" (1, the default button) and, when asked for, "Cancel" (2):
//   mode 0: a single-line editor over the keyboard (text entry);
//   mode 1: a multi-line editor of at least 200 x 200 (multi-line text, editable or read-only);
//   mode 2: a single-line editor over a multi-line information editor (text with information).
// Its text event fires once, with the main editor's text, when the dialog closes with Ok. A
// read-only dialog has a read-only main editor and is at least a quarter of its work area wide;
// otherwise the whole text is selected. Hidden text shows as "#". The editors' change events
// reach the dialog's own. GUI thread only.
class YEditorDialog : public YControl {
 public:
  enum Mode : std::int32_t { kTextEntry = 0, kMultiLine = 1, kWithInformation = 2 };

  // The filter (null: any text) must outlive the dialog. A mode outside 0 ... 2 counts as 0.
  YEditorDialog(YControl* parent, const YString& windowName, const YString& title, const YString& text,
                bool hasCancel, const YCharacterFilter* filter, bool hideText, std::int32_t mode, bool readOnly);

  YEdit* GetEditor() const { return editor; }
  // Null but in mode 2.
  YEdit* GetInformationEditor() const { return informationEditor; }
  YOnScreenKeyboard* GetKeyboard() const { return keyboard; }
  YButton* GetOkButton() const { return okButton; }
  // Null without Cancel.
  YButton* GetCancelButton() const { return cancelButton; }
  bool HidesText() const { return hideText; }
  YEventOf<YEditorDialogText>& TextEvent() { return textEvent; }

  // Shows the dialog modeless; its text event may fire again.
  void ShowModeless();
  // Off by default: a press in a window below the dialog ends it as Cancel does.
  void SetEndsOnPressBelow(bool on) { endsOnPressBelow = on; }
  bool EndsOnPressBelow() const override { return endsOnPressBelow; }
  void OnWindowClosed() override;

 private:
  YEdit* AddEditor(bool multiLine, const YCharacterFilter* filter);
  void AddKeyboard(const YCharacterFilter* filter, bool multiLine);

  YButton* okButton = nullptr;
  YButton* cancelButton = nullptr;
  YPanel* spacer = nullptr;
  YEventOf<YEditorDialogText> textEvent;
  YEdit* editor = nullptr;
  YEdit* informationEditor = nullptr;
  YOnScreenKeyboard* keyboard = nullptr;
  bool hideText = false;
  bool textFired = false;
  bool endsOnPressBelow = false;
};
