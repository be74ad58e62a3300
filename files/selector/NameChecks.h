#pragma once

#include "foundation/text/YString.h"

class YControl;

// One name in a folder: no separator, no U+0000, not "." or "..", not empty.
bool IsSingleName(const YString& name);
// A question ("No" the default) whose mark-up format shows the name as it is.
bool AskAboutName(YControl& owner, const char* format, const YString& name);
