#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YStream;

// Copies up to `count` bytes in blocks of at most 64 KiB, each block written as soon as it was
// read; stops after a short block. Returns the number of bytes read.
std::int64_t CopyStream(YStream& source, YStream& target, std::int64_t count);

// Reads one line of 8-bit text (each byte one character U+0000..U+00FF), however long. False only
// when the data had ended before the line.
bool ReadTextLine(YStream& stream, YString& line);
// As ReadTextLine, but raises "Could not load a line from stream." where that returns false.
YString ReadTextLineRequired(YStream& stream);

// The rest of the stream (all of it with `rewind`) as 8-bit text: 0 bytes become LF, then the
// control characters other than TAB and LF are removed (so CR goes too).
YString& ReadStreamText(YStream& stream, YString& text, bool rewind);
// The rest of the stream (all of it with `rewind`) as upper-case hexadecimal, two digits a byte.
YString& ReadStreamHex(YStream& stream, YString& text, bool rewind);
