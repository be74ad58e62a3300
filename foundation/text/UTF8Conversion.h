#pragma once

#include <cstdint>

#include "foundation/memory/YBuffer.h"
#include "foundation/text/YString.h"

// UTF-8 as plain functions over whole texts, which the streams write and read with; the codec
// (YUTF8Codec) holds the line reader and writer of the same form.

// The encoder; the result owns its bytes. With `terminate` one zero byte follows. Outside the
// strict form U+10FE01..U+10FEFF are written as the single bytes 0x01..0xFF.
YBuffer ConvertToUTF8(const YString& text, bool terminate, bool strict = false);

// The decoder over size bytes. What Decode gives ends at a zero byte and drops U+FEFF, as befits a
// file; `exact` decodes every byte, zeros and U+FEFF included, so a counted text that the encoder
// wrote comes back unit for unit.
YString DecodeUTF8(const std::uint8_t* data, std::int64_t size, bool exact);

// Strict UTF-8: no overlong forms, surrogates, code points above U+10FFFF or cut-off sequences.
bool IsValidUTF8(const std::uint8_t* data, std::int64_t size);
