#pragma once

#include "foundation/text/YString.h"

// The dialogs that the plug-in base opens beside message boxes (which go through ShowMessageBox).
// The window system installs its modal dialogs; the headless default hands each text to the
// diagnostic log and to ShowMessageBox (standard error until a window system is there) and answers as if the user closed the dialog.
class YDialogService {
 public:
  virtual ~YDialogService() = default;

  // A text in a viewer with a first button and, when extraButton is not empty, a second one; true
  // when the first button closed it. An empty title shows "Information".
  virtual bool ShowTextDialog(const YString& title, const YString& text, const YString& extraButton);
  // An information box with a "Close" button.
  virtual void ShowInformation(const YString& title, const YString& text);
  // A multi-line text the user may edit; true when it was confirmed.
  virtual bool ShowEditDialogMultiLine(const YString& title, YString& text);
  // A warning in a message box without owner window. Headless, the text goes to the log and to
  // ShowMessageBox (standard error), and nothing waits for the user.
  virtual void ShowWarning(const YString& text);
};

YDialogService& GetDialogService();
// Installs a service (nullptr restores the headless one) and returns the one it replaces.
YDialogService* SetDialogService(YDialogService* service);
