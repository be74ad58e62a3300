#pragma once

#include "foundation/text/YString.h"

// Clean-ups of texts that come from preset files. Only the ASCII letters change case; every other
// character passes as it is.

// A preset name with a uniform capitalisation: trimmed, the first character upper case, and the
// rest lower case unless the name already mixes case (its first letter or digit after the first
// character is a lower-case letter). "GAIN BOOST" and "gain boost" become "Gain boost", "Gain
// Boost" stays.
YString NormalizePresetName(const YString& text);

// A description written as HTML becomes plain text: its "<br>" forms line breaks, its tags gone
// (an unclosed "<" keeps the rest of the text), character entities decoded and "&nbsp;" a blank.
void ConvertHTMLBreaksToText(YString& text);
