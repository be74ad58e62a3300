#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YStream;

// The printable form of a byte block: base64 with '-' in place of '/', usually behind a "$". It
// carries buffer values in XML attributes and whole trees through text channels (the clipboard).

// The base64 text of the stream's bytes from the current position (from the start with `rewind`),
// behind a "$" with `withDollar`. Bytes are read 192 at a time; no line breaks are written.
YString EncodeBinaryText(YStream& stream, bool rewind, bool withDollar);

// Writes the bytes of a binary text to the stream and returns their number. In dollar mode a text
// starting with "$" is base64 and any other text pairs of hexadecimal digits (a trailing odd unit
// ignored; a unit that is no digit raises "Invalid character to be converted to a number.");
// otherwise the whole text is base64. Base64 decoding skips LF, ends at '=' and stops at any other
// unit outside the alphabet, keeping only the complete groups before it.
std::int32_t DecodeBinaryText(YStream& stream, const YString& text, bool dollarMode);
