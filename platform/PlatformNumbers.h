#pragma once

namespace platform {

// strtod in the "C" locale, whatever locale the host process has set: leading white space, sign,
// digits with '.', exponent, "inf" and "nan". 0 when no number starts the text.
double ParseDoubleC(const char* text);

}  // namespace platform
