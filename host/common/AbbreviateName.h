#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// Shortens a parameter name to at most maximum characters for hosts with small name fields: a name
// that fits is kept; otherwise its words (split at units up to 32) lose the blanks, start with a
// capital, and are cut to a common length, the longest that fits ("Band 1 Frequency" at 12 gives
// "Band1Frequen"); when even one character per word is too much, the initials are cut to fit.
YString AbbreviateName(const YString& text, std::int32_t maximum);
