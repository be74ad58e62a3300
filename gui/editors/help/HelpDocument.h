#pragma once

#include "foundation/text/YString.h"

class YControl;

// Writes the whole built-in help of the window as <folder>/index.html with its pictures in
// <folder>/images/: the window's sections, sub-windows unless left out, then one chapter per
// control type. Raises YException "Could not create path "{0}"." when the folder cannot be made,
// writing nothing else; the export mode is back to 0 however it ends. GUI thread only.
void ExportHelpDocument(YControl& window, const YString& folder, bool withSubWindows, const YString& topic);
