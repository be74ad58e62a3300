#pragma once

#include "foundation/text/YString.h"

// A number the user typed: blanks, an optional sign, then digits (or a decimal separator and a
// digit), "," accepted as the separator. False, leaving value alone, for a text that starts with
// no number ("", "abc") or whose number is not finite ("1e400").
bool ReadTypedNumber(const YString& text, double& value);
