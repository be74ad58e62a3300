#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// Writes a text into a host's 8-bit field as at most maxCharacters bytes and a terminating zero:
// units above 255 lose their accent, as the framework's 8-bit copy does. The field must have room
// for maxCharacters + 1 bytes.
void WriteHostText(char* field, const YString& text, std::int32_t maxCharacters);
