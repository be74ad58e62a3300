#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// UTF-16 texts between the framework and a VST 3 host.

// Writes the text into a host's UTF-16 field of fieldUnits units, cut to fieldUnits - 1 units and
// terminated.
void WriteVST3Text(char16_t* field, std::int32_t fieldUnits, const YString& text);
// The host's zero-terminated text, read at most maxUnits units far.
YString ReadVST3Text(const char16_t* text, std::int32_t maxUnits);
