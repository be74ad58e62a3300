#pragma once

#include "foundation/text/YString.h"
#include "gui/editors/help/HelpMarkupHTML.h"

class YBitmap;
class YControl;
struct YHelpExport;

// A file name part that stays inside its folder: letters, digits, "_", "-" and "." are kept, every
// other unit (path separators among them) becomes "_".
YString SafeHelpFileName(const YString& name);

// "<base>.png", else the first free of "<base>0.png" to "<base>999.png" in the images folder, else
// "<base>999.png" again. Anything under a name, a symbolic link too, makes it taken.
YString ChooseHelpImageName(const YHelpExport& help, const YString& base);

// Writes the picture as PNG under the chosen name in the images folder and returns the name.
YString SaveHelpImage(const YBitmap& picture, YHelpExport& help, const YString& base);

// The control's type as the GUI description names it ("panel", "knob"…); empty for none.
YString HelpControlTypeName(const YControl& control);
