#pragma once

#include "foundation/text/YString.h"

// A folder read back from a window's saved settings: the computer's top level (empty) or an
// absolute path without "." or ".." steps that still is a folder. Anything else leads nowhere.
bool IsSavedFolder(const YString& path);
