#pragma once

#include <functional>

#include "foundation/text/YString.h"

class YControl;

// What the editor asks of a file dialog: the window id that keeps its remembered folder, the
// title, one file-type filter, and whether a file is to be written. The dialog is the framework's
// file selection window; until one is installed every choice counts as cancelled.
struct YFileChoice {
  YString windowId;
  YString title;
  YString filterName;
  YString filterPattern;
  bool save = false;

  // The chosen path (folder and name joined); false when the user cancelled. GUI thread only.
  bool Run(YControl* owner, YString& path) const;

  using Chooser = std::function<bool(YControl* owner, const YFileChoice& choice, YString& path)>;
  // Installs the dialog (an empty one cancels everything) and returns the one it replaces.
  static Chooser SetChooser(Chooser chooser);
  // The editor's own dialog: a choice with a window id runs the framework's file selection window
  // of that id; one without runs the system file dialog.
  static bool ChooseInFrameworkWindow(YControl* owner, const YFileChoice& choice, YString& path);
};
