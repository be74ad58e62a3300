#pragma once

#include "foundation/text/YString.h"

class YControl;

// The developer tools of a window's caption bar and where the control-structure file goes.

// The full path of fileName in the framework's temporary folder.
YString GetControlStructurePath(const YString& fileName);
// The part of a control name that may become part of a file name: only letters, digits, '_', '.'
// and '-', and no leading dots, so a name can neither leave the folder nor hide the file.
YString FileNamePartOf(const YString& name);

// A right click on a window's caption bar: with Ctrl, Shift and Alt held the window's control
// structure is exported, with Ctrl and Shift alone a screenshot is saved; nothing else happens,
// nor for a window without a native window yet.
void OnCaptionBarToolClick(YControl* window);

// Saving a window's screenshot belongs to the editor layer, which installs it; without one
// nothing is saved. GUI thread only.
using WindowScreenshotSaver = void (*)(YControl* window);
void SetWindowScreenshotSaver(WindowScreenshotSaver saver);
void SaveWindowScreenshot(YControl* window);
