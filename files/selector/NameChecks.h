#pragma once

#include "foundation/text/YString.h"

class YControl;

// Names and paths that the user typed or a saved state holds, checked before they reach the disk.
// "\" counts as a separator as "/" does.

// One name in a folder: no separator, no U+0000, not "." or "..", not empty.
bool IsSingleName(const YString& name);
// A chain of names below a folder ("a/b"): no leading separator, no "." or ".." part, no U+0000.
// The empty text names the folder itself.
bool IsNameChain(const YString& chain);
// A folder read back from a window's saved settings: the computer's top level (empty) or an
// absolute path without "." or ".." steps that still is a folder. Anything else leads nowhere.
bool IsSavedFolder(const YString& path);
// The text with every "\" made "/".
YString WithForwardSlashes(const YString& text);
// A question ("No" the default) whose mark-up format shows the name as it is.
bool AskAboutName(YControl& owner, const char* format, const YString& name);
