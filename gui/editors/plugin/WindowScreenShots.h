#pragma once

#include "foundation/text/YString.h"

class YBitmap;
class YControl;

// Pictures of a control's window, as the window system last drew it. GUI thread only.

// The window into the bitmap (sized to it, every pixel opaque), under the busy cursor. Raises when
// the window system cannot read the window back.
void GetWindowScreenShot(YControl& control, YBitmap& bitmap);

// The name a product's screenshots are filed under: the context name without any "Vantorel "
// (ASCII case ignored), every unit but letters, digits, "_", "-" and "." turned into "_"; a name
// of only dots, or none, becomes "_", so the folder never leaves the screenshot folder.
YString ScreenShotName(const YString& contextName);

// A numbered PNG of the window in <folder>/<name>/<name>NN.png, NN the first free of "00" to "99"
// ("99" again when all exist). Every failure (a folder that cannot be made, a file that cannot be
// written, a failed capture) is shown in the error box over the control, and nothing else happens.
void SaveWindowScreenShot(YControl& control, const YString& contextName, const YString& folder);
